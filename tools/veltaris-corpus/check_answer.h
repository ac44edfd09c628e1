#pragma once

#include <optional>
#include <string>
#include <vector>

#include "document_processor/document_processor.h"

// --check-answer: the citations of an answer (UTF-8 Markdown) and the claims they support,
// checked against the documents as the program extracts them, printed as one JSON object.

// The answer's bytes, or nothing after saying on standard error that it cannot be read. Read before
// the documents, so that a wrong answer path costs no extraction.
std::optional<std::string> read_answer(const std::string& answer_path);

// Prints the check of the answer against the records' texts; returns the exit status.
int print_answer_check(const std::string& answer, const std::vector<document_processor::DocumentStats>& records);
