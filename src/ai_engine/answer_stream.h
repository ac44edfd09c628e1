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

// What a text request's result is. The caller decides by it, never by the text's words: an answer
// may well begin like one of the engine's error sentences.
enum class ResultKind {
    answer,             // the model's whole answer
    no_text,            // the service answered, without any text (a blocked prompt, a finish reason)
    quota_refusal,      // the service refused for an exhausted quota
    service_error,      // the service answered with another error status
    transport_failure,  // no usable answer: no connection, a time-out, an unreadable answer, no memory
    stopped,            // the caller's stop ended it
};

// What a text request hands back to a caller that streams it.
struct TextOutcome {
    std::string text;  // the result text: the answer, or what arrived and why it ended
    ResultKind kind = ResultKind::answer;
    int service_code = 0;  // the HTTP status of a quota refusal or a service error
    // Some of the answer arrived before a stop or a failure ended it; `text` opens with it.
    bool answer_arrived = false;
    std::optional<long long> total_tokens;  // the tokens the service reported as used, when it did
    // The input tokens per minute the key may send, when the service refused the request for that quota.
    std::optional<long long> per_minute_input_limit;

    // Whether `text` holds the model's words, whole or as far as they arrived.
    bool holds_answer() const { return kind == ResultKind::answer || answer_arrived; }
};

}  // namespace ai_engine
