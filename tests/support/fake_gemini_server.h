#pragma once

// A stand-in for the Gemini service on 127.0.0.1, for tests of the real HTTP client.
// It records every request and answers from a script: queued responses first, then a handler.

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace fake_gemini {

// One request as the server received it.
struct RecordedRequest {
    std::string method;
    std::string target;  // as on the request line: percent-encoding and query kept
    std::string path;    // decoded, without the query
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    // Header names compare without regard to case. header() gives the first value, or "" when absent.
    std::string header(std::string_view name) const;
    std::size_t header_count(std::string_view name) const;

    // The body parsed as JSON; throws nlohmann::json::parse_error when it is not JSON.
    nlohmann::json json_body() const;
};

enum class Fault {
    none,
    drop_connection,  // sends the status line and headers, half the body, then closes the connection
    never_answer,     // holds the request until the server stops
};

struct ScriptedResponse {
    int status = 200;
    std::string body;
    std::string content_type = "application/json";
    std::chrono::milliseconds delay{0};  // waited before answering; cut short when the server stops
    Fault fault = Fault::none;
    // Sent in this order, each in its own write and `pause` after the one before, instead of `body`;
    // the response then ends normally, whether or not the last piece finished an event.
    std::vector<std::string> chunks;
    std::chrono::milliseconds pause{0};
};

// A request for a streamed answer (streamGenerateContent) gets a success answer scripted with a
// `body` as one event holding that body, the way the service streams an answer of one piece.

// One data event of an event stream, its lines ended by `line_end`.
std::string sse_event(const nlohmann::json& data, std::string_view line_end = "\n");
// The event of one piece of a streamed answer; the last one carries the finish reason and the usage.
nlohmann::json answer_piece(const std::string& text);
nlohmann::json last_answer_piece(const std::string& text, long long total_tokens = 0);
// A streamed answer of these pieces of text, one event per chunk, `pause` between two.
ScriptedResponse streamed_answer(const std::vector<std::string>& pieces, std::chrono::milliseconds pause,
                                 long long total_tokens = 0);
// An event stream made of these bytes, cut into chunks of `chunk_size` bytes.
ScriptedResponse event_stream(const std::string& stream, std::size_t chunk_size,
                              std::chrono::milliseconds pause = std::chrono::milliseconds(0));

// A 200 answer with one candidate holding one text part.
ScriptedResponse text_answer(const std::string& text);
// Any JSON body with any status.
ScriptedResponse json_answer(const nlohmann::json& body, int status = 200);
// An error body as the service writes it; a non-empty `reason` adds an ErrorInfo detail with that reason.
ScriptedResponse error_answer(int status, const std::string& message, const std::string& status_name,
                              const std::string& reason = "");
// Any bytes with any status and content type.
ScriptedResponse raw_answer(int status, std::string body, std::string content_type = "text/plain");
ScriptedResponse dropped_connection();
// One page of the model list; every model can generate content. An empty token marks the last page.
ScriptedResponse model_list_page(const std::vector<std::string>& names, const std::string& next_page_token = "");
ScriptedResponse never_answer();

class FakeGeminiServer {
public:
    // Called on server threads, possibly several at once.
    using Handler = std::function<ScriptedResponse(const RecordedRequest&)>;

    // Listens on 127.0.0.1 on a free port when constructed; throws std::runtime_error when it cannot.
    FakeGeminiServer();
    ~FakeGeminiServer();
    FakeGeminiServer(const FakeGeminiServer&) = delete;
    FakeGeminiServer& operator=(const FakeGeminiServer&) = delete;

    // "http://127.0.0.1:<port>", without a trailing slash.
    std::string base_url() const;

    // Queued responses answer the next requests in arrival order. With the queue empty the handler
    // answers; the default handler gives text_answer("OK").
    void enqueue(ScriptedResponse response);
    void set_handler(Handler handler);
    void set_default_response(ScriptedResponse response);

    // Requests that generate nothing (countTokens, GET models and models/{model}) are kept apart: they
    // neither take queued responses nor appear in requests(). Their own handler answers them, by default
    // with a count of a quarter of the text's bytes, a limit of 1048576 and no list of models (404).
    void set_info_handler(Handler handler);
    std::vector<RecordedRequest> info_requests() const;

    // Requests are recorded as soon as they have arrived, before any delay.
    std::vector<RecordedRequest> requests() const;
    std::size_t request_count() const;
    // True once at least `count` requests have arrived; false when `timeout` passes first.
    bool wait_for_requests(std::size_t count, std::chrono::milliseconds timeout) const;

    // Releases held and delayed requests, dropping their connections as drop_connection does, stops
    // listening and waits for the server's threads. Safe to call more than once; the destructor calls it.
    void stop();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace fake_gemini
