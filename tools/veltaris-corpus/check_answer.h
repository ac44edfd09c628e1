#pragma once

#include <string>
#include <vector>

#include "document_processor/document_processor.h"

// --check-answer: the citations of an answer (UTF-8 Markdown) and the claims they support,
// checked against the documents as the program extracts them, printed as one JSON object.
// Returns the exit status.
int check_answer(const std::string& answer_path, const std::vector<std::string>& document_paths,
                 const document_processor::ExtractionOptions& options);
