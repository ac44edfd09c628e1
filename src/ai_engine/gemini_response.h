#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace ai_engine {

// The model's answer. `text` is empty (no value) when the service sent no text part at all,
// which differs from a text part holding "". `reason` is the candidate's finish reason or,
// for a blocked prompt, the block reason; empty when the service gave neither.
struct Answer {
    std::optional<std::string> text;
    std::string reason;
    std::optional<long long> total_tokens;  // usageMetadata.totalTokenCount, when given as a count
};

// The service answered with an error status.
struct ServiceError {
    int code = 0;           // the HTTP status
    std::string message;    // the service's message, or a stand-in when it gave none
    std::string full_text;  // the status and the whole error body as received
};

// Anything else: no connection, time-out, an unreadable answer, a request that could not be made.
struct OtherFailure {
    std::string message;
};

using GenerateResult = std::variant<Answer, ServiceError, OtherFailure>;

// Turns the status and body of a completed exchange into a result. Accepts any bytes and never throws.
GenerateResult interpret_response(long http_status, std::string_view body);

// Turns the data of one event of a streamed answer into its piece of the answer (or the error it
// reports). Accepts any bytes and never throws.
GenerateResult interpret_stream_event(std::string_view data);

}  // namespace ai_engine
