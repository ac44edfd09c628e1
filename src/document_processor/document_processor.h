#pragma once

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "document_processor/document_stats.h"

namespace document_processor {

// The one error of the extractors; what() is the Italian message that names the file.
class ExtractionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Extracts every supported document of the list, in order, and joins their texts into a corpus.
// Throws the first document's ExtractionError; nothing is returned then.
std::pair<std::string, std::vector<DocumentStats>> process_documents(const std::vector<std::string>& file_paths);

std::pair<std::string, DocumentStats> extract_pdf_text(const std::string& filepath);
std::pair<std::string, DocumentStats> extract_docx_text(const std::string& filepath);
std::pair<std::string, DocumentStats> extract_excel_text(const std::string& filepath);

}  // namespace document_processor
