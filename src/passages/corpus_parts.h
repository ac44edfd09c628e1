#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "passages/pages.h"

namespace passages {

// A piece of a set's corpus sent in a request of its own.
struct CorpusPart {
    std::vector<std::size_t> pages;  // indices into the set's pages, in document order
    std::string corpus;
};

// The set cut into parts whose corpus each stays within `token_budget` (estimated as the engine
// estimates): whole documents, several to a part while they fit; a document too large for one part
// goes in runs of its pages, in order. A single page larger than the budget makes a part of its own.
std::vector<CorpusPart> split_into_parts(const std::vector<Page>& pages, long long token_budget);

}  // namespace passages
