#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ai_engine/answer_stream.h"

#include "document_processor/document_stats.h"

namespace ai_engine {

struct KeyCheckResult {
    bool is_valid = false;
    std::string message;                   // empty when the key works
    ResultKind kind = ResultKind::answer;  // of the probe's outcome; an answer when the key works
};

// None of these throws; every failure becomes the returned text or an empty result.
KeyCheckResult validate_api_key(const std::string& api_key);

// The names (without "models/") of the models the key can ask to generate content, every page of
// the list followed; nothing when the list cannot be had. Generates nothing.
std::optional<std::vector<std::string>> list_models(const std::string& api_key);

// The key check of the save flow: the probe of validate_api_key, naming a served flash model instead
// when the service no longer serves the usual one (known from `served_models`, or learnt from a 404).
struct KeyCheckOutcome {
    KeyCheckResult result;
    int probes_sent = 0;
    // The list when the check had to ask for it.
    std::optional<std::vector<std::string>> served_models;
};
KeyCheckOutcome check_api_key(const std::string& api_key, const std::optional<std::vector<std::string>>& served_models);

std::string generate_trials_summary(const std::string& api_key, const std::string& model_name,
                                    const std::string& corpus, bool only_drugs);
std::string generate_recommendations_summary(const std::string& api_key, const std::string& model_name,
                                             const std::string& corpus, bool only_drugs);
std::string generate_cross_document_summary(const std::string& api_key, const std::string& model_name,
                                            const std::string& corpus, bool only_drugs);
std::string generate_other_docs_references(const std::string& api_key, const std::string& model_name,
                                           const std::string& other_corpus, const std::string& topic_title,
                                           bool only_drugs);
std::string ask_custom_question(const std::string& api_key, const std::string& model_name, const std::string& corpus,
                                const std::string& question, bool only_drugs);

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
TextOutcome ask_custom_question(const std::string& api_key, const std::string& model_name, const std::string& corpus,
                                const std::string& question, bool only_drugs, const AnswerStream& stream);

// One of the analyses that need the whole guideline set, for a run over parts of it.
enum class PartedAnalysis { trials, recommendations, cross_document };

// The request of `analysis` over one part of the corpus: the same as the whole analysis's.
TextOutcome analyse_part(const std::string& api_key, const std::string& model_name, PartedAnalysis analysis,
                         const std::string& corpus_part, bool only_drugs, const AnswerStream& stream);
// Joins the answers of the parts into one answer in the analysis's format, under its instruction.
TextOutcome merge_partial_answers(const std::string& api_key, const std::string& model_name, PartedAnalysis analysis,
                                  const std::vector<std::string>& partial_answers, bool only_drugs,
                                  const AnswerStream& stream);

// Neither generates content: they fall outside the generate-content quota. Nothing when the service
// gave no usable answer.
std::optional<long long> count_tokens(const std::string& api_key, const std::string& model_name,
                                      const std::string& text);
std::optional<long long> get_input_token_limit(const std::string& api_key, const std::string& model_name);

}  // namespace ai_engine
