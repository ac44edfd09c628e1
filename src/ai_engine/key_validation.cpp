#include "ai_engine/ai_engine.h"
#include "ai_engine/gemini_client.h"
#include "ai_engine/prompts.h"
#include "ai_engine/result_texts.h"

namespace ai_engine {

KeyCheckResult validate_api_key(const std::string& api_key)
{
    if (api_key.empty()) {
        return {false, std::string(prompts::empty_key)};
    }
    GenerationSettings settings;
    // Thinking models use these few tokens up before writing: an answer without text is the usual success.
    settings.max_output_tokens = 5;
    // The probe names a fixed model, so it tests the key and not the model the user chose.
    return key_check_result(
        get_client(api_key).generate_content("gemini-2.5-flash", "Test", settings, RequestKind::key_probe));
}

}  // namespace ai_engine
