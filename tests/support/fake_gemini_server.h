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
};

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

    // Reads of the model catalogue (GET requests) generate nothing and may come in the background at any
    // time: their own handler answers them (by default 404 NOT_FOUND) and they are recorded apart, so they
    // never take a response queued for a generate request.
    void set_catalogue_handler(Handler handler);
    std::vector<RecordedRequest> catalogue_requests() const;

    // Requests are recorded as soon as they have arrived, before any delay.
    std::vector<RecordedRequest> requests() const;  // all but the catalogue reads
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
