/*
 * Passes token questions to the client for the given key; running out of memory becomes an empty
 * optional, while other exceptions reach the caller.
 */
#include <new>

#include "ai_engine/ai_engine.h"
#include "ai_engine/gemini_client.h"

namespace ai_engine {

std::optional<long long> count_tokens(const std::string& api_key, const std::string& model_name,
                                      const std::string& text)
{
    try {
        return get_client(api_key).count_tokens(model_name, text);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

std::optional<long long> get_input_token_limit(const std::string& api_key, const std::string& model_name)
{
    try {
        return get_client(api_key).input_token_limit(model_name);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

}  // namespace ai_engine
