#include <new>

#include "ai_engine/ai_engine.h"
#include "ai_engine/gemini_client.h"
#include "ai_engine/placeholders.h"
#include "ai_engine/prompts.h"
#include "ai_engine/streamed_text.h"

namespace ai_engine {

namespace {

// What sets one text request apart from the others.
struct TextRequest {
    // These views own nothing, so the text behind them must outlive the records, which last as
    // long as the program.
    std::string_view instruction;
    // Goes between the instruction and the addition, and is used only together with the latter.
    std::string_view drugs_only_separator;
    std::string_view drugs_only_addition;
    std::string_view prompt;
    double temperature;
    // Handed to streamed_result_text with the result, so each request can word its failures in its
    // own way.
    std::string_view failure_prefix;
};

// The low temperature keeps the answer close to the likeliest wording, with little variation
// between runs.
const TextRequest trials{.instruction = prompts::analysis_instruction,
                         .drugs_only_separator = " ",
                         .drugs_only_addition = prompts::analysis_drugs_only,
                         .prompt = prompts::trials_prompt,
                         .temperature = 0.1,
                         .failure_prefix = prompts::summary_failure_prefix};
// Differs from trials in the prompt alone; a change to the shared instruction or failure prefix
// reaches both.
const TextRequest recommendations{.instruction = prompts::analysis_instruction,
                                  .drugs_only_separator = " ",
                                  .drugs_only_addition = prompts::analysis_drugs_only,
                                  .prompt = prompts::recommendations_prompt,
                                  .temperature = 0.1,
                                  .failure_prefix = prompts::summary_failure_prefix};
const TextRequest cross_document{.instruction = prompts::cross_document_instruction,
                                 .drugs_only_separator = " ",
                                 .drugs_only_addition = prompts::cross_document_drugs_only,
                                 .prompt = prompts::cross_document_prompt,
                                 .temperature = 0.1,
                                 .failure_prefix = prompts::cross_document_failure_prefix};
const TextRequest other_references{.instruction = prompts::other_references_instruction,
                                   .drugs_only_separator = " ",
                                   .drugs_only_addition = prompts::other_references_drugs_only,
                                   .prompt = prompts::other_references_prompt,
                                   .temperature = 0.1,
                                   .failure_prefix = prompts::other_references_failure_prefix};
// The one record that puts its drugs-only addition on a new line and the one with a higher
// temperature, 0.2 against 0.1.
const TextRequest custom_question{.instruction = prompts::question_instruction,
                                  .drugs_only_separator = "\n",
                                  .drugs_only_addition = prompts::question_drugs_only,
                                  .prompt = prompts::question_prompt,
                                  .temperature = 0.2,
                                  .failure_prefix = prompts::question_failure_prefix};

// Without only_drugs the instruction goes out unchanged, with no separator left at its end; with
// it, the result is instruction, separator, addition.
std::string system_instruction(const TextRequest& request, bool only_drugs)
{
    std::string text(request.instruction);
    if (only_drugs) {
        text.append(request.drugs_only_separator).append(request.drugs_only_addition);
    }
    return text;
}

// The placeholder list is only a handle on an array made in the public function's call, which
// lives until that call returns. It is therefore good for the whole request but must not be stored
// beyond it.
StreamResult send(const std::string& api_key, const std::string& model_name, const TextRequest& request,
                  bool only_drugs, std::initializer_list<Placeholder> values, const AnswerStream& stream)
{
    // Settings, prompt and transfer all sit inside the try, so running out of memory in any of
    // them ends as a failed result instead of an exception.
    try {
        GenerationSettings settings;
        settings.system_instruction = system_instruction(request, only_drugs);
        settings.temperature = request.temperature;
        const std::string prompt = fill_placeholders(request.prompt, values);
        return get_client(api_key).stream_content(model_name, prompt, settings, stream);
    } catch (const std::bad_alloc&) {
        // A corpus too large to copy into a prompt.
        StreamResult failed;
        // Stored as an ordinary failure, so it is worded by the same code as a failed transfer and
        // the caller needs no special case.
        failed.failure = OtherFailure{std::string(prompts::out_of_memory)};
        return failed;
    }
}

TextOutcome run_text_request(const std::string& api_key, const std::string& model_name, const TextRequest& request,
                             bool only_drugs, std::initializer_list<Placeholder> values, const AnswerStream& stream)
{
    return streamed_result_text(send(api_key, model_name, request, only_drugs, values, stream), request.failure_prefix,
                                model_name);
}

}  // namespace

// The last argument selects the streaming overload; without it this function would call itself for
// ever. An empty AnswerStream has no piece handler and no stop flag, so the caller waits for the
// end and keeps only the text, losing the token count.
std::string generate_trials_summary(const std::string& api_key, const std::string& model_name,
                                    const std::string& corpus, bool only_drugs)
{
    return generate_trials_summary(api_key, model_name, corpus, only_drugs, AnswerStream{}).text;
}

std::string generate_recommendations_summary(const std::string& api_key, const std::string& model_name,
                                             const std::string& corpus, bool only_drugs)
{
    return generate_recommendations_summary(api_key, model_name, corpus, only_drugs, AnswerStream{}).text;
}

std::string generate_cross_document_summary(const std::string& api_key, const std::string& model_name,
                                            const std::string& corpus, bool only_drugs)
{
    return generate_cross_document_summary(api_key, model_name, corpus, only_drugs, AnswerStream{}).text;
}

// The corpus comes before the title here and in the streaming overload; both are strings, so
// swapping them would still compile.
std::string generate_other_docs_references(const std::string& api_key, const std::string& model_name,
                                           const std::string& other_corpus, const std::string& topic_title,
                                           bool only_drugs)
{
    return generate_other_docs_references(api_key, model_name, other_corpus, topic_title, only_drugs, AnswerStream{})
        .text;
}

std::string ask_custom_question(const std::string& api_key, const std::string& model_name, const std::string& corpus,
                                const std::string& question, bool only_drugs)
{
    return ask_custom_question(api_key, model_name, corpus, question, only_drugs, AnswerStream{}).text;
}

// The corpus is the only value this prompt takes; the drugs-only choice changes the system
// instruction, not the prompt.
TextOutcome generate_trials_summary(const std::string& api_key, const std::string& model_name,
                                    const std::string& corpus, bool only_drugs, const AnswerStream& stream)
{
    return run_text_request(api_key, model_name, trials, only_drugs, {{"corpus", corpus}}, stream);
}

TextOutcome generate_recommendations_summary(const std::string& api_key, const std::string& model_name,
                                             const std::string& corpus, bool only_drugs, const AnswerStream& stream)
{
    return run_text_request(api_key, model_name, recommendations, only_drugs, {{"corpus", corpus}}, stream);
}

TextOutcome generate_cross_document_summary(const std::string& api_key, const std::string& model_name,
                                            const std::string& corpus, bool only_drugs, const AnswerStream& stream)
{
    return run_text_request(api_key, model_name, cross_document, only_drugs, {{"corpus", corpus}}, stream);
}

// The corpus of the other documents fills the same placeholder name, corpus, as in the other
// requests, next to the title.
TextOutcome generate_other_docs_references(const std::string& api_key, const std::string& model_name,
                                           const std::string& other_corpus, const std::string& topic_title,
                                           bool only_drugs, const AnswerStream& stream)
{
    return run_text_request(api_key, model_name, other_references, only_drugs,
                            {{"topic_title", topic_title}, {"corpus", other_corpus}}, stream);
}

// The question goes into the prompt, not the system instruction, which is therefore the same for
// every question.
TextOutcome ask_custom_question(const std::string& api_key, const std::string& model_name, const std::string& corpus,
                                const std::string& question, bool only_drugs, const AnswerStream& stream)
{
    return run_text_request(api_key, model_name, custom_question, only_drugs,
                            {{"question", question}, {"corpus", corpus}}, stream);
}

namespace {

const TextRequest& request_of(PartedAnalysis analysis)
{
    switch (analysis) {
    case PartedAnalysis::trials:
        return trials;
    case PartedAnalysis::recommendations:
        return recommendations;
    case PartedAnalysis::cross_document:
        break;
    }
    return cross_document;
}

}  // namespace

TextOutcome analyse_part(const std::string& api_key, const std::string& model_name, PartedAnalysis analysis,
                         const std::string& corpus_part, bool only_drugs, const AnswerStream& stream)
{
    return run_text_request(api_key, model_name, request_of(analysis), only_drugs, {{"corpus", corpus_part}}, stream);
}

TextOutcome merge_partial_answers(const std::string& api_key, const std::string& model_name, PartedAnalysis analysis,
                                  const std::vector<std::string>& partial_answers, bool only_drugs,
                                  const AnswerStream& stream)
{
    const TextRequest& analysis_request = request_of(analysis);
    std::string answers;
    for (std::size_t at = 0; at < partial_answers.size(); ++at) {
        if (at > 0) {
            answers += "\n";
        }
        answers += fill_placeholders(prompts::merge_partial_answer, {{"number", std::to_string(at + 1)},
                                                                     {"count", std::to_string(partial_answers.size())},
                                                                     {"answer", partial_answers[at]}});
    }
    TextRequest merge = analysis_request;
    merge.prompt = prompts::merge_prompt;
    return run_text_request(
        api_key, model_name, merge, only_drugs,
        {{"analysis_request",
          fill_placeholders(analysis_request.prompt, {{"corpus", std::string(prompts::merge_omitted_corpus)}})},
         {"partial_answers", answers}},
        stream);
}

}  // namespace ai_engine
