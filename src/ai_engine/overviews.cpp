#include <cstddef>
#include <new>
#include <string_view>

#include "ai_engine/ai_engine.h"
#include "ai_engine/overviews.h"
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

// The pieces made from the records, joined by `separator`; `if_none` when there are no records.
template <typename MakePiece>
std::string join_records(const std::vector<DocumentStats>& records, std::string_view separator,
                         std::string_view if_none, MakePiece make_piece)
{
    if (records.empty()) {
        return std::string(if_none);
    }
    std::string joined;
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (i > 0) {
            joined += separator;
        }
        joined += make_piece(records[i]);
    }
    return joined;
}

std::string document_blocks(const std::vector<DocumentStats>& records, std::string_view block_template)
{
    // Each block ends with its own line break, so with the separator two blank lines stand between
    // documents.
    return join_records(records, "\n\n", prompts::no_files, [block_template](const DocumentStats& record) {
        // A document that happens to contain "{file_names}" keeps it literally: the value is not
        // searched here, nor again when the joined blocks go into the prompt.
        return fill_placeholders(block_template, {{"filename", record.filename},
                                                  {"text_start", utf8::prefix(record.text, document_start_length)}})
               + '\n';
    });
}

std::string file_names(const std::vector<DocumentStats>& records)
{
    return join_records(records, ", ", prompts::no_file_names,
                        [](const DocumentStats& record) { return record.filename; });
}

// The whole text must be one JSON value: a fenced or otherwise wrapped answer is no overview.
std::optional<ordered_json> parse_overview(const std::string& text)
{
    // The parser would skip a byte-order mark silently; it is not JSON.
    if (text.starts_with("\xEF\xBB\xBF")) {
        return std::nullopt;
    }
    // Invalid JSON gives a discarded value instead of an exception. Any value except null passes,
    // arrays and plain strings included, so the keys are not checked here.
    ordered_json value = ordered_json::parse(text, nullptr, false);
    if (value.is_discarded() || value.is_null()) {
        return std::nullopt;
    }
    return value;
}

std::optional<ordered_json> request_overview(const std::string& api_key, const std::string& model_name,
                                             const std::vector<DocumentStats>& records, std::string_view block_template,
                                             std::string_view instruction, std::string_view prompt_template)
{
    try {
        GenerationSettings settings;
        settings.system_instruction = std::string(instruction);
        settings.temperature = 0.2;
        settings.response_mime_type = "application/json";
        const std::string prompt = fill_placeholders(
            prompt_template,
            {{"file_names", file_names(records)}, {"document_blocks", document_blocks(records, block_template)}});
        const GenerateResult outcome = get_client(api_key).generate_content(model_name, prompt, settings,
                                                                            RequestKind::corpus_request);
        const auto* answer = std::get_if<Answer>(&outcome);
        if (!answer || !answer->text) {
            return std::nullopt;
        }
        return parse_overview(*answer->text);
    } catch (const std::bad_alloc&) {
        // Thousands of documents, or an answer too large to parse.
        return std::nullopt;
    }
}

}  // namespace

// An empty list still sends a request, with the "none" texts in place of names and blocks. The
// prompt asks for the keys topic_title and lg_details.
std::optional<ordered_json> generate_guidelines_summary_and_title(const std::string& api_key,
                                                                  const std::string& model_name,
                                                                  const std::vector<DocumentStats>& lg_stats)
{
    return request_overview(api_key, model_name, lg_stats, prompts::guideline_block,
                            prompts::guidelines_overview_instruction, prompts::guidelines_overview_prompt);
}

// Differs from the guideline request only in its texts; the prompt asks for the single key
// other_details.
std::optional<ordered_json> generate_other_docs_summary(const std::string& api_key, const std::string& model_name,
                                                        const std::vector<DocumentStats>& other_stats)
{
    return request_overview(api_key, model_name, other_stats, prompts::other_document_block,
                            prompts::other_overview_instruction, prompts::other_overview_prompt);
}

}  // namespace ai_engine
