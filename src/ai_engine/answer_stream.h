#pragma once

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace ai_engine {

// Lets the caller of a text request watch its answer grow and end it early.
struct AnswerStream {
    // Called on the request's thread with each new piece of the answer's text, in order.
    std::function<void(std::string_view piece)> on_piece;
    // Set from any thread to end the transfer; the request then returns within about a second.
    const std::atomic<bool>* stop = nullptr;
};

// What a text request hands back to a caller that streams it.
struct TextOutcome {
    std::string text;  // the result text: the answer, or what arrived and why it ended
    bool stopped = false;  // the caller's stop ended it
    std::optional<long long> total_tokens;  // the tokens the service reported as used, when it did
    // The input tokens per minute the key may send, when the service refused the request for that quota.
    std::optional<long long> per_minute_input_limit;
};

}  // namespace ai_engine
