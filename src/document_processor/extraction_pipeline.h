#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "document_processor/document_processor.h"

namespace document_processor {

enum class DocumentKind { pdf, docx, xlsx };

struct DocumentJob {
    const std::string* path;
    DocumentKind kind;
    std::size_t set_index;
};

// Reads the documents on one pool of workers and returns their records in the order of the jobs.
// Throws the first failure in job order (an ExtractionError as a DocumentSetError naming its
// job's set), or ExtractionStopped.
std::vector<DocumentStats> read_jobs(const std::vector<DocumentJob>& jobs, const ExtractionOptions& options);

}  // namespace document_processor
