#pragma once

#include <string>

#include "document_processor/document_stats.h"

namespace document_processor {

// The extractors behind extract_*_text, giving the record alone (its `text` is the delimited
// text), so that a corpus is built without a second copy of every text. Each throws
// ExtractionError.
DocumentStats read_pdf_document(const std::string& filepath);
DocumentStats read_docx_document(const std::string& filepath);
DocumentStats read_excel_document(const std::string& filepath);

}  // namespace document_processor
