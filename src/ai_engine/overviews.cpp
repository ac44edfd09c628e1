#include <cstddef>
#include <string_view>

#include "ai_engine/ai_engine.h"
#include "ai_engine/gemini_client.h"
#include "ai_engine/placeholders.h"
#include "ai_engine/prompts.h"
#include "common/utf8.h"

namespace ai_engine {

namespace {

using document_processor::DocumentStats;
using nlohmann::ordered_json;

// Only the beginning of each document is sent, so the request grows with the number of documents, not their length.
constexpr std::size_t document_start_length = 15000;

std::string document_blocks(const std::vector<DocumentStats>& records, std::string_view block_template)
{
    if (records.empty()) {
        return std::string(prompts::no_files);
    }
    std::string blocks;
    for (const DocumentStats& record : records) {
        if (!blocks.empty()) {
            blocks += "\n\n";
        }
        blocks += fill_placeholders(block_template, {{"filename", record.filename},
                                                     {"text_start", utf8::prefix(record.text, document_start_length)}});
        blocks += '\n';
    }
    return blocks;
}

std::string file_names(const std::vector<DocumentStats>& records)
{
    if (records.empty()) {
        return std::string(prompts::no_file_names);
    }
    std::string names;
    for (const DocumentStats& record : records) {
        if (!names.empty()) {
            names += ", ";
        }
        names += record.filename;
    }
    return names;
}

// The whole text must be one JSON value: a fenced or otherwise wrapped answer is no overview.
std::optional<ordered_json> parse_overview(const std::string& text)
{
    // The parser would skip a byte-order mark silently; it is not JSON.
    if (text.starts_with("\xEF\xBB\xBF")) {
        return std::nullopt;
    }
    ordered_json value = ordered_json::parse(text, nullptr, false);
    if (value.is_discarded() || value.is_null()) {
        return std::nullopt;
    }
    return value;
}

std::optional<ordered_json> request_overview(const std::string& api_key, const std::string& model_name,
                                             const std::vector<DocumentStats>& records,
                                             std::string_view block_template, std::string_view instruction,
                                             std::string_view prompt_template)
{
    GenerationSettings settings;
    settings.system_instruction = std::string(instruction);
    settings.temperature = 0.2;
    settings.response_mime_type = "application/json";
    const std::string prompt =
        fill_placeholders(prompt_template, {{"file_names", file_names(records)},
                                            {"document_blocks", document_blocks(records, block_template)}});
    const GenerateResult outcome =
        get_client(api_key).generate_content(model_name, prompt, settings, RequestKind::corpus_request);
    const auto* answer = std::get_if<Answer>(&outcome);
    if (!answer || !answer->text) {
        return std::nullopt;
    }
    return parse_overview(*answer->text);
}

}  // namespace

std::optional<ordered_json> generate_guidelines_summary_and_title(const std::string& api_key,
                                                                  const std::string& model_name,
                                                                  const std::vector<DocumentStats>& lg_stats)
{
    return request_overview(api_key, model_name, lg_stats, prompts::guideline_block,
                            prompts::guidelines_overview_instruction, prompts::guidelines_overview_prompt);
}

std::optional<ordered_json> generate_other_docs_summary(const std::string& api_key, const std::string& model_name,
                                                        const std::vector<DocumentStats>& other_stats)
{
    return request_overview(api_key, model_name, other_stats, prompts::other_document_block,
                            prompts::other_overview_instruction, prompts::other_overview_prompt);
}

}  // namespace ai_engine
