#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "document_processor/document_stats.h"

namespace document_processor {

// The one error of the extractors; what() is the Italian message that names the file.
class ExtractionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Stands between two documents' texts in a corpus.
inline constexpr std::string_view corpus_separator = "\n\n=========================================\n\n";

// Extracts every supported document of the list, in order, and joins their texts into a corpus.
// Throws the first document's ExtractionError; nothing is returned then.
std::pair<std::string, std::vector<DocumentStats>> process_documents(const std::vector<std::string>& file_paths);

// The records process_documents gives, each with its text, without the corpus: for a caller that
// writes the texts out with corpus_separator between them, and so never holds every text twice.
std::vector<DocumentStats> read_documents(const std::vector<std::string>& file_paths);

std::pair<std::string, DocumentStats> extract_pdf_text(const std::string& filepath);
std::pair<std::string, DocumentStats> extract_docx_text(const std::string& filepath);
std::pair<std::string, DocumentStats> extract_excel_text(const std::string& filepath);

}  // namespace document_processor
