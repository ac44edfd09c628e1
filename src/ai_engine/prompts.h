#pragma once

// Every text the engine sends to the model or returns to the window. `{name}` marks where
// fill_placeholders inserts a value.

#include <string_view>

namespace ai_engine::prompts {

// Key probe.
extern const std::string_view empty_key;
extern const std::string_view key_quota_exhausted;
extern const std::string_view invalid_key;
extern const std::string_view connection_or_validation_error;  // {message}

// Shared by the key probe and the text requests.
extern const std::string_view service_error;  // {code}, {message}

// Text requests.
extern const std::string_view analysis_quota_exhausted;
extern const std::string_view no_text;
extern const std::string_view no_text_with_reason;  // {reason}
extern const std::string_view summary_failure_prefix;
extern const std::string_view cross_document_failure_prefix;
extern const std::string_view other_references_failure_prefix;
extern const std::string_view question_failure_prefix;
extern const std::string_view model_retired;       // {model}; follows the service error text
extern const std::string_view stopped_after_part;  // follows what arrived, after a blank line
extern const std::string_view stopped_before_answer;

extern const std::string_view analysis_instruction;  // trials and recommendations
extern const std::string_view analysis_drugs_only;
extern const std::string_view trials_prompt;           // {corpus}
extern const std::string_view recommendations_prompt;  // {corpus}

extern const std::string_view cross_document_instruction;
extern const std::string_view cross_document_drugs_only;
extern const std::string_view cross_document_prompt;  // {corpus}

extern const std::string_view other_references_instruction;
extern const std::string_view other_references_drugs_only;
extern const std::string_view other_references_prompt;  // {topic_title} twice, {corpus}

extern const std::string_view question_instruction;
extern const std::string_view question_drugs_only;
extern const std::string_view question_prompt;  // {question}, {corpus}

// Joining the answers of an analysis run over parts of the corpus, under the analysis's own instruction.
extern const std::string_view merge_prompt;          // {analysis_request}, {partial_answers}
extern const std::string_view merge_omitted_corpus;  // stands for the corpus in {analysis_request}
extern const std::string_view merge_partial_answer;  // {number}, {count}, {answer}

// JSON overviews.
extern const std::string_view no_files;
extern const std::string_view no_file_names;
extern const std::string_view guideline_block;       // {filename} twice, {text_start}
extern const std::string_view other_document_block;  // {filename} twice, {text_start}
extern const std::string_view guidelines_overview_instruction;
extern const std::string_view guidelines_overview_prompt;  // {file_names}, {document_blocks}
extern const std::string_view other_overview_instruction;
extern const std::string_view other_overview_prompt;  // {file_names}, {document_blocks}

// Failures of the client itself; they follow an Italian prefix, hence the lower-case start.
// They hold no digits of their own: the key probe reads "400" anywhere in such a text as a rejected key.
extern const std::string_view key_has_control_characters;
extern const std::string_view client_not_created;
extern const std::string_view timed_out;
extern const std::string_view host_not_found;
extern const std::string_view connection_refused;
extern const std::string_view connection_broken;
extern const std::string_view certificate_not_verified;
extern const std::string_view secure_connection_failed;
extern const std::string_view answer_too_large;
extern const std::string_view out_of_memory;
extern const std::string_view answer_not_an_object;
extern const std::string_view answer_not_utf8;
extern const std::string_view error_in_answer;          // {message}: an error body without an error status
extern const std::string_view answer_unexpected_field;  // {field}
extern const std::string_view unexpected_status;        // {status}
extern const std::string_view no_service_message;

}  // namespace ai_engine::prompts
