#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ai_engine/answer_stream.h"

#include "document_processor/document_stats.h"

namespace ai_engine {

struct KeyCheckResult {
    bool is_valid = false;
    std::string message;  // empty when the key works
};

// None of these throws; every failure becomes the returned text or an empty result.
KeyCheckResult validate_api_key(const std::string& api_key);

std::string generate_trials_summary(const std::string& api_key, const std::string& model_name,
                                    const std::string& corpus, bool only_drugs);
std::string generate_recommendations_summary(const std::string& api_key, const std::string& model_name,
                                             const std::string& corpus, bool only_drugs);
std::string generate_cross_document_summary(const std::string& api_key, const std::string& model_name,
                                            const std::string& corpus, bool only_drugs);
std::string generate_other_docs_references(const std::string& api_key, const std::string& model_name,
                                           const std::string& other_corpus, const std::string& topic_title,
                                           bool only_drugs);
std::string ask_custom_question(const std::string& api_key, const std::string& model_name,
                                const std::string& corpus, const std::string& question, bool only_drugs);

// The same five requests, their answers streamed: pieces reach `stream` as they arrive, and the
// caller can stop them.
TextOutcome generate_trials_summary(const std::string& api_key, const std::string& model_name,
                                    const std::string& corpus, bool only_drugs, const AnswerStream& stream);
TextOutcome generate_recommendations_summary(const std::string& api_key, const std::string& model_name,
                                             const std::string& corpus, bool only_drugs, const AnswerStream& stream);
TextOutcome generate_cross_document_summary(const std::string& api_key, const std::string& model_name,
                                            const std::string& corpus, bool only_drugs, const AnswerStream& stream);
TextOutcome generate_other_docs_references(const std::string& api_key, const std::string& model_name,
                                           const std::string& other_corpus, const std::string& topic_title,
                                           bool only_drugs, const AnswerStream& stream);
TextOutcome ask_custom_question(const std::string& api_key, const std::string& model_name,
                                const std::string& corpus, const std::string& question, bool only_drugs,
                                const AnswerStream& stream);

// Neither generates content: they fall outside the generate-content quota. Nothing when the service
// gave no usable answer.
std::optional<long long> count_tokens(const std::string& api_key, const std::string& model_name,
                                      const std::string& text);
std::optional<long long> get_input_token_limit(const std::string& api_key, const std::string& model_name);

std::optional<nlohmann::ordered_json> generate_guidelines_summary_and_title(
    const std::string& api_key, const std::string& model_name,
    const std::vector<document_processor::DocumentStats>& lg_stats);
std::optional<nlohmann::ordered_json> generate_other_docs_summary(
    const std::string& api_key, const std::string& model_name,
    const std::vector<document_processor::DocumentStats>& other_stats);

}  // namespace ai_engine
