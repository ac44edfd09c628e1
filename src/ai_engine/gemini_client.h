#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "ai_engine/answer_stream.h"
#include "ai_engine/gemini_response.h"
#include "ai_engine/service_settings.h"

namespace ai_engine {

// The generation settings of one request; a setting left empty is not sent.
struct GenerationSettings {
    std::optional<std::string> system_instruction;
    std::optional<double> temperature;
    std::optional<int> max_output_tokens;
    std::optional<std::string> response_mime_type;
};

// Chooses the overall time-out: the key probe is short, a request carrying a whole corpus can take minutes.
enum class RequestKind { key_probe, corpus_request };

// The status and body of an exchange that completed, whatever its status.
struct Exchange {
    long status = 0;
    std::string body;
};

// How a streamed answer ended: the pieces that arrived, joined, and what ended it when it was not
// the service's finish reason.
struct StreamResult {
    Answer answer;
    std::optional<std::variant<ServiceError, OtherFailure>> failure;
    bool stopped = false;
};

// A Gemini client bound to one key; it makes one blocking HTTP request per call and keeps nothing between calls.
class GeminiClient {
public:
    GeminiClient(std::string api_key, ServiceSettings settings);

    // Never throws: every failure comes back as a ServiceError or an OtherFailure.
    GenerateResult generate_content(const std::string& model, const std::string& contents,
                                    const GenerationSettings& settings, RequestKind kind) const;

    // One page of the list of models the key can use (`page_token` empty for the first). Never throws.
    std::variant<Exchange, OtherFailure> list_models_page(const std::string& page_token) const;

    // The same request as generate_content with a corpus, sent to streamGenerateContent: the answer's
    // pieces reach `stream` as they arrive. Never throws.
    StreamResult stream_content(const std::string& model, const std::string& contents,
                                const GenerationSettings& settings, const AnswerStream& stream) const;

    // The tokens of `contents` by the model's own count (countTokens); nothing when the count failed.
    std::optional<long long> count_tokens(const std::string& model, const std::string& contents) const;
    // The model's inputTokenLimit (GET models/{model}); nothing when the service did not give it.
    std::optional<long long> input_token_limit(const std::string& model) const;

private:
    std::variant<Exchange, OtherFailure> exchange(const std::string& path, const std::string* body,
                                                  std::chrono::milliseconds overall_timeout) const;

    std::string api_key_;
    ServiceSettings settings_;
};

// A new client for the key, with the service settings of this moment.
GeminiClient get_client(const std::string& api_key);

}  // namespace ai_engine
