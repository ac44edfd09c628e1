#pragma once

#include <atomic>
#include <string>

#include "document_processor/document_stats.h"

namespace document_processor {

// The DOCX and XLSX extractors behind extract_*_text (PDFs are read page range by page range, in
// extraction_pipeline), giving the record alone (its `text` is the delimited
// text), so that a corpus is built without a second copy of every text. Each throws
// ExtractionError.
// When `stop` is given it is looked at before every paragraph or row: once it is set, the reading
// ends with ExtractionStopped.
DocumentStats read_docx_document(const std::string& filepath, const std::atomic<bool>* stop = nullptr);
DocumentStats read_excel_document(const std::string& filepath, const std::atomic<bool>* stop = nullptr);

}  // namespace document_processor
