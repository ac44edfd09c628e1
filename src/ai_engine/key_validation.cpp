#include <algorithm>
#include <set>

#include "ai_engine/ai_engine.h"
#include "ai_engine/gemini_client.h"
#include "ai_engine/model_catalog.h"
#include "ai_engine/prompts.h"
#include "ai_engine/result_texts.h"

namespace ai_engine {

namespace {

GenerateResult probe(const std::string& api_key, const std::string& model)
{
    GenerationSettings settings;
    // Thinking models use these few tokens up before writing: an answer without text is the usual success.
    settings.max_output_tokens = 5;
    return get_client(api_key).generate_content(model, "Test", settings, RequestKind::key_probe);
}

bool is_retired_model(const GenerateResult& outcome)
{
    const auto* error = std::get_if<ServiceError>(&outcome);
    return error && error->code == 404;
}

// A server that keeps handing out new page tokens must not keep the check busy for ever.
constexpr int max_model_pages = 50;

}  // namespace

KeyCheckResult validate_api_key(const std::string& api_key)
{
    if (api_key.empty()) {
        return {false, std::string(prompts::empty_key)};
    }
    // The probe names a fixed model, so it tests the key and not the model the user chose.
    return key_check_result(probe(api_key, std::string(default_probe_model)));
}

std::optional<std::vector<std::string>> list_models(const std::string& api_key)
{
    if (api_key.empty()) {
        return std::nullopt;
    }
    const GeminiClient client = get_client(api_key);
    std::vector<std::string> names;
    std::set<std::string> tokens_seen;
    std::string token;
    for (int page = 0; page < max_model_pages; ++page) {
        const auto outcome = client.list_models_page(token);
        const auto* exchange = std::get_if<Exchange>(&outcome);
        if (!exchange || exchange->status != 200) {
            return std::nullopt;
        }
        auto parsed = parse_model_page(exchange->body);
        if (!parsed) {
            return std::nullopt;
        }
        names.insert(names.end(), parsed->generation_models.begin(), parsed->generation_models.end());
        if (parsed->next_page_token.empty()) {
            return names;
        }
        if (!tokens_seen.insert(parsed->next_page_token).second) {
            return std::nullopt;
        }
        token = std::move(parsed->next_page_token);
    }
    return std::nullopt;
}

KeyCheckOutcome check_api_key(const std::string& api_key, const std::optional<std::vector<std::string>>& served_models)
{
    KeyCheckOutcome check;
    if (api_key.empty()) {
        check.result = validate_api_key(api_key);
        return check;
    }
    std::string model(default_probe_model);
    if (served_models && std::find(served_models->begin(), served_models->end(), model) == served_models->end()) {
        const std::string replacement = replacement_model(*served_models);
        if (!replacement.empty()) {
            model = replacement;
        }
    }
    GenerateResult outcome = probe(api_key, model);
    check.probes_sent = 1;
    // A retired model says nothing about the key: try once more with a flash model the service still serves.
    if (is_retired_model(outcome)) {
        check.served_models = list_models(api_key);
        if (check.served_models) {
            const std::string other = other_flash_model(*check.served_models, model);
            if (!other.empty()) {
                outcome = probe(api_key, other);
                check.probes_sent = 2;
            }
        }
    }
    check.result = key_check_result(outcome);
    return check;
}

}  // namespace ai_engine
