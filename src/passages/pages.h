#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "document_processor/document_stats.h"

namespace passages {

// One piece of a document that can be sent alone: a PDF page, a Word section, a block of at most
// `rows_per_sheet_block` rows of a worksheet. Its text carries the delimiter lines that name the file,
// so an answer drawn from it can still cite the right place.
struct Page {
    std::size_t document = 0;  // index of the document in its set
    int number = 0;            // 1-based position among the document's pages
    std::string text;
};

inline constexpr int rows_per_sheet_block = 200;
// A Word section longer than this (in characters) is cut between paragraphs into several pages, each
// headed by the section's heading line again.
inline constexpr std::size_t longest_section = 12'000;

// The pages of one document, in order. A text whose delimiters cannot be told apart is one page.
std::vector<Page> split_document(const document_processor::DocumentStats& document, std::size_t index);

// The pages of a set, document after document.
std::vector<Page> split_documents(const std::vector<document_processor::DocumentStats>& documents);

}  // namespace passages
