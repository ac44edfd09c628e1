#include "ai_engine/ai_engine.h"
#include "ai_engine/gemini_client.h"
#include "ai_engine/placeholders.h"
#include "ai_engine/prompts.h"
#include "ai_engine/result_texts.h"

namespace ai_engine {

namespace {

constexpr double analysis_temperature = 0.1;
constexpr double question_temperature = 0.2;

struct Instruction {
    std::string_view text;
    std::string_view drugs_only_separator;
    std::string_view drugs_only_addition;
};

const Instruction summary_instruction{prompts::analysis_instruction, " ", prompts::analysis_drugs_only};
const Instruction cross_document_instruction{prompts::cross_document_instruction, " ",
                                             prompts::cross_document_drugs_only};
const Instruction other_references_instruction{prompts::other_references_instruction, " ",
                                               prompts::other_references_drugs_only};
const Instruction question_instruction{prompts::question_instruction, "\n", prompts::question_drugs_only};

std::string system_instruction(const Instruction& instruction, bool only_drugs)
{
    std::string text(instruction.text);
    if (only_drugs) {
        text.append(instruction.drugs_only_separator).append(instruction.drugs_only_addition);
    }
    return text;
}

std::string run_text_request(const std::string& api_key, const std::string& model_name,
                             const Instruction& instruction, bool only_drugs, const std::string& prompt,
                             double temperature, std::string_view failure_prefix)
{
    GenerationSettings settings;
    settings.system_instruction = system_instruction(instruction, only_drugs);
    settings.temperature = temperature;
    return analysis_result_text(
        get_client(api_key).generate_content(model_name, prompt, settings, RequestKind::corpus_request),
        failure_prefix);
}

}  // namespace

std::string generate_trials_summary(const std::string& api_key, const std::string& model_name,
                                    const std::string& corpus, bool only_drugs)
{
    return run_text_request(api_key, model_name, summary_instruction, only_drugs,
                            fill_placeholders(prompts::trials_prompt, {{"corpus", corpus}}), analysis_temperature,
                            prompts::summary_failure_prefix);
}

std::string generate_recommendations_summary(const std::string& api_key, const std::string& model_name,
                                             const std::string& corpus, bool only_drugs)
{
    return run_text_request(api_key, model_name, summary_instruction, only_drugs,
                            fill_placeholders(prompts::recommendations_prompt, {{"corpus", corpus}}),
                            analysis_temperature, prompts::summary_failure_prefix);
}

std::string generate_cross_document_summary(const std::string& api_key, const std::string& model_name,
                                            const std::string& corpus, bool only_drugs)
{
    return run_text_request(api_key, model_name, cross_document_instruction, only_drugs,
                            fill_placeholders(prompts::cross_document_prompt, {{"corpus", corpus}}),
                            analysis_temperature, prompts::cross_document_failure_prefix);
}

std::string generate_other_docs_references(const std::string& api_key, const std::string& model_name,
                                           const std::string& other_corpus, const std::string& topic_title,
                                           bool only_drugs)
{
    return run_text_request(
        api_key, model_name, other_references_instruction, only_drugs,
        fill_placeholders(prompts::other_references_prompt, {{"topic_title", topic_title}, {"corpus", other_corpus}}),
        analysis_temperature, prompts::other_references_failure_prefix);
}

std::string ask_custom_question(const std::string& api_key, const std::string& model_name,
                                const std::string& corpus, const std::string& question, bool only_drugs)
{
    return run_text_request(
        api_key, model_name, question_instruction, only_drugs,
        fill_placeholders(prompts::question_prompt, {{"question", question}, {"corpus", corpus}}),
        question_temperature, prompts::question_failure_prefix);
}

}  // namespace ai_engine
