#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "passages/page_index.h"

namespace passages {

// The corpus of the pages given (indices into `pages`, in document order): each document's pages one
// after another, the documents joined by the corpus separator.
std::string corpus_of(const std::vector<Page>& pages, const std::vector<std::size_t>& chosen);

// What fits a request: the first page of every document (where its title and date are), then the
// pages that best match `query`, while the corpus of them all, estimated as the engine estimates a
// corpus, stays within `token_budget`. A page too large for what is left is passed over for the next.
struct PageChoice {
    std::vector<std::size_t> pages;  // indices into the index's pages, in document order
    std::string corpus;
};
PageChoice choose_pages(const PageIndex& index, std::string_view query, long long token_budget);

// "{file} pagg. {list}; {file} pagg. {list}" for the chosen pages, the numbers of each file folded
// into ranges ("1-3, 7").
std::string chosen_pages_list(const std::vector<Page>& pages, const std::vector<std::size_t>& chosen,
                              const std::vector<std::string>& filenames);

// Whole numbers in increasing order, runs written as ranges: "1-3, 7, 9-10".
std::string folded_ranges(const std::vector<int>& numbers);

}  // namespace passages
