#include "support/fake_gemini_server.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <thread>

#include <httplib.h>
#include <sys/socket.h>

namespace fake_gemini {

namespace {

// Header names are case-insensitive in HTTP. Only ASCII letters are folded, independent of the
// locale, and names of different length compare unequal because both ends are passed to
// std::equal.
bool same_name(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

// The server library files the peer's addresses among the headers; the client never sent them.
bool is_added_by_server(std::string_view name)
{
    return name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" || name == "LOCAL_PORT";
}

// Copies what the tests need, since the library's request object lasts only as long as the
// handling of the request. A repeated header keeps one entry per occurrence, which header_count()
// relies on.
RecordedRequest record(const httplib::Request& request)
{
    RecordedRequest recorded;
    recorded.method = request.method;
    // The target still holds the query string; the path does not.
    recorded.target = request.target;
    recorded.path = request.path;
    for (const auto& [name, value] : request.headers) {
        if (!is_added_by_server(name)) {
            recorded.headers.emplace_back(name, value);
        }
    }
    recorded.body = request.body;
    return recorded;
}

// Declares one byte more than it ever sends, so the client always sees the connection end too early.
void answer_then_drop(const ScriptedResponse& scripted, httplib::Response& response)
{
    // The provider runs after this function has returned, so it needs shared ownership of the
    // body.
    auto body = std::make_shared<std::string>(scripted.body);
    response.status = scripted.status;
    // A 9-byte body is announced as 10 bytes and only 4 are sent; returning false then makes the
    // library close the connection. An empty body is announced as 1 byte, so it also ends too
    // early.
    response.set_content_provider(body->size() + 1, scripted.content_type,
                                  [body](std::size_t, std::size_t, httplib::DataSink& sink) {
                                      sink.write(body->data(), body->size() / 2);
                                      return false;
                                  });
}

// Decides which requests bypass the queue: paths ending in :countTokens, and GETs under the models
// path. The size check comes first because the unsigned subtraction would wrap on a shorter path.
bool asks_for_information(const httplib::Request& request)
{
    constexpr std::string_view count = ":countTokens";
    const std::string& path = request.path;
    return (path.size() >= count.size() && path.compare(path.size() - count.size(), count.size(), count) == 0)
           || (request.method == "GET" && path.starts_with("/v1beta/models"));
}

ScriptedResponse default_information(const RecordedRequest& request)
{
    // The list of models is unknown unless a test serves one: a window then keeps its menu.
    if (request.method == "GET" && request.path == "/v1beta/models") {
        return error_answer(404, "Requested entity was not found.", "NOT_FOUND");
    }
    // The path is longer than the bare models path here, as that case has returned above, so
    // substr() cannot start past the end.
    if (request.method == "GET") {
        const std::string model = request.path.substr(std::string_view("/v1beta/models/").size());
        return json_answer({{"name", "models/" + model}, {"inputTokenLimit", 1048576}, {"outputTokenLimit", 65536}});
    }
    // Parsing without exceptions turns a malformed body into a discarded value, which is no
    // object, so the count comes out as 0.
    const auto body = nlohmann::json::parse(request.body, nullptr, false);
    std::size_t bytes = 0;
    if (body.is_object() && body.contains("contents")) {
        for (const auto& content : body["contents"]) {
            for (const auto& part : content.value("parts", nlohmann::json::array())) {
                bytes += part.value("text", std::string()).size();
            }
        }
    }
    // Estimates one token per four bytes of UTF-8 text, rounded down: 10 bytes give 2. Bytes are
    // summed over all parts before dividing.
    return json_answer({{"totalTokens", bytes / 4}});
}

bool asks_for_stream(const httplib::Request& request)
{
    return request.path.find(":streamGenerateContent") != std::string::npos;
}

// The service streams a one-piece answer as one event; every line of the body is a data line.
ScriptedResponse as_one_event(ScriptedResponse scripted)
{
    // A body of "a", newline, "b" becomes "data: a" and "data: b" on two lines, followed by the
    // blank line that ends the event. On the last line end is npos, and substr() clamps the huge
    // length to what is left.
    std::string event;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = scripted.body.find('\n', start);
        event += "data: " + scripted.body.substr(start, end - start) + "\n";
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    scripted.body = event + "\n";
    scripted.content_type = "text/event-stream";
    return scripted;
}

}  // namespace

// Gives the first match. An absent header and one with an empty value both yield an empty string;
// header_count() tells them apart.
std::string RecordedRequest::header(std::string_view name) const
{
    const auto found = std::find_if(headers.begin(), headers.end(),
                                    [name](const auto& header) { return same_name(header.first, name); });
    return found == headers.end() ? std::string() : found->second;
}

std::size_t RecordedRequest::header_count(std::string_view name) const
{
    return static_cast<std::size_t>(std::count_if(
        headers.begin(), headers.end(), [name](const auto& header) { return same_name(header.first, name); }));
}

// Throws when the body is not JSON, which fails the test that expected it.
nlohmann::json RecordedRequest::json_body() const { return nlohmann::json::parse(body); }

// A complete answer in one piece: finishReason is set, unlike in answer_piece(), where more may
// follow.
ScriptedResponse text_answer(const std::string& text)
{
    nlohmann::json part;
    part["text"] = text;
    nlohmann::json candidate;
    candidate["content"]["role"] = "model";
    // array() is spelled out because a braced list holding a single JSON value can be taken as a
    // copy of that value.
    candidate["content"]["parts"] = nlohmann::json::array({part});
    candidate["finishReason"] = "STOP";
    candidate["index"] = 0;
    nlohmann::json body;
    body["candidates"] = nlohmann::json::array({candidate});
    return json_answer(body);
}

// dump() writes a single line, so as_one_event() turns such a body into one data line. It throws
// on text that is not valid UTF-8.
ScriptedResponse json_answer(const nlohmann::json& body, int status)
{
    ScriptedResponse response;
    response.status = status;
    response.body = body.dump();
    return response;
}

// The HTTP status is repeated as the code in the body, so the two agree. An empty reason leaves
// out the details array altogether.
ScriptedResponse error_answer(int status, const std::string& message, const std::string& status_name,
                              const std::string& reason)
{
    nlohmann::json error;
    error["code"] = status;
    error["message"] = message;
    error["status"] = status_name;
    if (!reason.empty()) {
        nlohmann::json info;
        info["@type"] = "type.googleapis.com/google.rpc.ErrorInfo";
        info["reason"] = reason;
        info["domain"] = "googleapis.com";
        error["details"] = nlohmann::json::array({info});
    }
    nlohmann::json body;
    body["error"] = error;
    return json_answer(body, status);
}

// The body is not checked, so it can be malformed. For a streaming request with a 2xx status,
// handle() still wraps it as an event, whatever the content type; event_stream() sends exact
// stream bytes instead.
ScriptedResponse raw_answer(int status, std::string body, std::string content_type)
{
    ScriptedResponse response;
    response.status = status;
    response.body = std::move(body);
    response.content_type = std::move(content_type);
    return response;
}

// Serve this through set_info_handler(): the list request does not draw from the queue. The last
// page has no nextPageToken field, which is different from an empty one.
ScriptedResponse model_list_page(const std::vector<std::string>& names, const std::string& next_page_token)
{
    nlohmann::json models = nlohmann::json::array();
    for (const std::string& name : names) {
        models.push_back({{"name", "models/" + name},
                          {"displayName", name},
                          {"inputTokenLimit", 1048576},
                          {"supportedGenerationMethods", {"generateContent", "countTokens"}}});
    }
    nlohmann::json body;
    body["models"] = models;
    if (!next_page_token.empty()) {
        body["nextPageToken"] = next_page_token;
    }
    return json_answer(body);
}

// The text only supplies bytes to cut in half; answer_then_drop() sends the first half.
ScriptedResponse dropped_connection()
{
    ScriptedResponse response = text_answer("This answer is cut off.");
    response.fault = Fault::drop_connection;
    return response;
}

// The request holds its worker thread until stop() is called, then the connection is dropped.
ScriptedResponse never_answer()
{
    ScriptedResponse response;
    response.fault = Fault::never_answer;
    return response;
}

// The first line end closes the data line and the second makes the blank line that ends the event.
// The parameter lets a test use other line ends, such as CR LF.
std::string sse_event(const nlohmann::json& data, std::string_view line_end)
{
    return "data: " + data.dump() + std::string(line_end) + std::string(line_end);
}

nlohmann::json answer_piece(const std::string& text)
{
    nlohmann::json part;
    part["text"] = text;
    nlohmann::json candidate;
    candidate["content"]["role"] = "model";
    candidate["content"]["parts"] = nlohmann::json::array({part});
    candidate["index"] = 0;
    nlohmann::json piece;
    piece["candidates"] = nlohmann::json::array({candidate});
    return piece;
}

nlohmann::json last_answer_piece(const std::string& text, long long total_tokens)
{
    nlohmann::json piece = answer_piece(text);
    piece["candidates"][0]["finishReason"] = "STOP";
    // The candidates get the remainder so the parts add up to the total: 7 splits into 3 and 4.
    piece["usageMetadata"] = {{"promptTokenCount", total_tokens / 2},
                              {"candidatesTokenCount", total_tokens - total_tokens / 2},
                              {"totalTokenCount", total_tokens}};
    return piece;
}

ScriptedResponse streamed_answer(const std::vector<std::string>& pieces, std::chrono::milliseconds pause,
                                 long long total_tokens)
{
    ScriptedResponse response;
    response.content_type = "text/event-stream";
    response.pause = pause;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const bool last = i + 1 == pieces.size();
        response.chunks.push_back(
            sse_event(last ? last_answer_piece(pieces[i], total_tokens) : answer_piece(pieces[i])));
    }
    return response;
}

// Cuts the bytes without regard to events, lines or UTF-8 characters: 10 bytes in chunks of 4 give
// 4, 4 and 2. chunk_size must be at least 1, because the loop advances by it.
ScriptedResponse event_stream(const std::string& stream, std::size_t chunk_size, std::chrono::milliseconds pause)
{
    ScriptedResponse response;
    response.content_type = "text/event-stream";
    response.pause = pause;
    for (std::size_t start = 0; start < stream.size(); start += chunk_size) {
        response.chunks.push_back(stream.substr(start, chunk_size));
    }
    return response;
}

struct FakeGeminiServer::Impl {
    httplib::Server server;
    std::thread listener;
    // Atomic because the constructor polls it without the mutex while the listener thread sets it.
    std::atomic<bool> listener_ended{false};
    socket_t listening_socket = INVALID_SOCKET;
    int port = -1;

    mutable std::mutex mutex;
    // Signalled when a request arrives and when the server stops.
    mutable std::condition_variable changed;
    std::deque<ScriptedResponse> queue;
    Handler handler = [](const RecordedRequest&) { return text_answer("OK"); };
    Handler info_handler = &default_information;
    std::vector<RecordedRequest> recorded;
    // Kept apart from recorded, so token counts and model lookups do not disturb request_count()
    // or wait_for_requests().
    std::vector<RecordedRequest> info_recorded;
    bool stopping = false;

    // Recording and taking from the queue happen under one lock, so the order of records matches
    // the order in which responses are handed out. The request is recorded before any delay, so a
    // test can wait for its arrival while the answer is still pending.
    ScriptedResponse next_response(const RecordedRequest& request)
    {
        Handler current;
        {
            std::lock_guard lock(mutex);
            recorded.push_back(request);
            changed.notify_all();
            if (!queue.empty()) {
                ScriptedResponse scripted = std::move(queue.front());
                queue.pop_front();
                return scripted;
            }
            // Copied so that it runs without the lock: a handler may then call the server's own
            // methods without deadlock, and a slow one does not hold up other requests.
            current = handler;
        }
        return current(request);
    }

    // False when the server stopped before the wait was over.
    bool wait_before_answering(const ScriptedResponse& scripted)
    {
        std::unique_lock lock(mutex);
        if (scripted.fault == Fault::never_answer) {
            // New requests signal changed too; the predicate sends this wait back to sleep unless
            // the server is stopping.
            changed.wait(lock, [this] { return stopping; });
            return false;
        }
        // wait_for() returns the predicate's value, so true means stopping and is negated. A zero
        // delay returns at once.
        return !changed.wait_for(lock, scripted.delay, [this] { return stopping; });
    }

    // False when the server stopped before the pause was over.
    bool pause_between_chunks(std::chrono::milliseconds pause)
    {
        std::unique_lock lock(mutex);
        return !changed.wait_for(lock, pause, [this] { return stopping; });
    }

    // Each chunk in its own write; a client that went away ends the stream.
    void stream_chunks(const ScriptedResponse& scripted, httplib::Response& response)
    {
        response.status = scripted.status;
        // Shared with the provider, which runs after handle() has returned and its response is
        // gone.
        auto chunks = std::make_shared<std::vector<std::string>>(scripted.chunks);
        response.set_chunked_content_provider(
            scripted.content_type, [this, chunks, pause = scripted.pause](std::size_t, httplib::DataSink& sink) {
                for (std::size_t i = 0; i < chunks->size(); ++i) {
                    const std::string& chunk = (*chunks)[i];
                    // No pause comes before the first chunk, so three chunks with a 50 ms pause
                    // take at least 100 ms.
                    if ((i > 0 && !pause_between_chunks(pause)) || !sink.write(chunk.data(), chunk.size())) {
                        return false;
                    }
                }
                // Writes the closing chunk. The early return above skips it, so the client sees an
                // unfinished body.
                sink.done();
                return true;
            });
    }

    // Neither takes from the queue nor signals changed, so a window's background lookups cannot
    // use up a response meant for a test.
    ScriptedResponse information(const RecordedRequest& request)
    {
        Handler current;
        {
            std::lock_guard lock(mutex);
            info_recorded.push_back(request);
            current = info_handler;
        }
        return current(request);
    }

    void handle(const httplib::Request& request, httplib::Response& response)
    {
        ScriptedResponse scripted = asks_for_information(request) ? information(record(request))
                                                                  : next_response(record(request));
        if (asks_for_stream(request) && scripted.chunks.empty() && scripted.status >= 200 && scripted.status < 300) {
            scripted = as_one_event(std::move(scripted));
        }
        const bool stopped = !wait_before_answering(scripted);
        if (stopped || scripted.fault == Fault::drop_connection) {
            answer_then_drop(scripted, response);
            return;
        }
        if (!scripted.chunks.empty()) {
            stream_chunks(scripted, response);
            return;
        }
        response.status = scripted.status;
        response.set_content(scripted.body, scripted.content_type);
    }
};

FakeGeminiServer::FakeGeminiServer() : impl_(std::make_unique<Impl>())
{
    Impl& impl = *impl_;
    // Captures the Impl by reference; it lives on the heap, and stop() joins the listener before
    // it is destroyed.
    const httplib::Server::Handler handler = [&impl](const httplib::Request& request, httplib::Response& response) {
        impl.handle(request, response);
    };
    const std::string any_path = ".*";
    impl.server.Get(any_path, handler)
        .Post(any_path, handler)
        .Put(any_path, handler)
        .Patch(any_path, handler)
        .Delete(any_path, handler)
        .Options(any_path, handler);
    // One request per connection and a short read time-out, so that stopping never waits on an idle client.
    impl.server.set_keep_alive_max_count(1);
    impl.server.set_read_timeout(2, 0);
    // A delayed, streaming or unanswered request occupies a worker, so sixteen can be held at once
    // and a further one waits. The library takes ownership of the pool.
    impl.server.new_task_queue = [] { return new httplib::ThreadPool(16); };

    // This callback replaces the library's default options, so they are applied by hand. It is
    // also where the listening socket's handle is obtained for the listen() call below.
    impl.server.set_socket_options([&impl](socket_t socket) {
        httplib::default_socket_options(socket);
        impl.listening_socket = socket;
    });
    // The system picks a free port, so several servers can run side by side. Binding on this
    // thread makes the port known before the constructor returns.
    impl.port = impl.server.bind_to_any_port("127.0.0.1");
    if (impl.port < 0) {
        throw std::runtime_error("fake Gemini server: cannot bind to 127.0.0.1");
    }
    // The library listens with a backlog of 5; a sixth client connecting at the same moment
    // would wait a second for its connection request to be retried.
    ::listen(impl.listening_socket, SOMAXCONN);
    impl.listener = std::thread([&impl] {
        impl.server.listen_after_bind();
        // Set once listening returns, even after a failure, so the loop below cannot wait for a
        // server that will not run.
        impl.listener_ended = true;
    });
    // stop() before the server runs would leave listen_after_bind() running for ever.
    while (!impl.server.is_running() && !impl.listener_ended) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!impl.server.is_running()) {
        // The destructor does not run when the constructor throws, and destroying a thread that is
        // still joinable would terminate the program.
        impl.listener.join();
        throw std::runtime_error("fake Gemini server: cannot listen on 127.0.0.1");
    }
}

FakeGeminiServer::~FakeGeminiServer() { stop(); }

std::string FakeGeminiServer::base_url() const { return "http://127.0.0.1:" + std::to_string(impl_->port); }

// Each queued response is used once, in order, and takes precedence over the handler.
void FakeGeminiServer::enqueue(ScriptedResponse response)
{
    const std::lock_guard lock(impl_->mutex);
    impl_->queue.push_back(std::move(response));
}

void FakeGeminiServer::set_handler(Handler handler)
{
    const std::lock_guard lock(impl_->mutex);
    impl_->handler = std::move(handler);
}

// The lambda returns a copy, so the same response can be served any number of times.
void FakeGeminiServer::set_default_response(ScriptedResponse response)
{
    set_handler([response = std::move(response)](const RecordedRequest&) { return response; });
}

// Replaces default_information() entirely, so the new handler has to deal with token counts as
// well as model lookups.
void FakeGeminiServer::set_info_handler(Handler handler)
{
    const std::lock_guard lock(impl_->mutex);
    impl_->info_handler = std::move(handler);
}

std::vector<RecordedRequest> FakeGeminiServer::info_requests() const
{
    const std::lock_guard lock(impl_->mutex);
    return impl_->info_recorded;
}

// Returns a copy taken under the lock; requests that arrive later do not change it.
std::vector<RecordedRequest> FakeGeminiServer::requests() const
{
    const std::lock_guard lock(impl_->mutex);
    return impl_->recorded;
}

std::size_t FakeGeminiServer::request_count() const
{
    const std::lock_guard lock(impl_->mutex);
    return impl_->recorded.size();
}

// True as soon as at least count requests are recorded, even if they came before the call; false
// on time-out. Information requests do not count, and stop() does not cut the wait short.
bool FakeGeminiServer::wait_for_requests(std::size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(impl_->mutex);
    return impl_->changed.wait_for(lock, timeout, [&] { return impl_->recorded.size() >= count; });
}

// The flag is set and signalled first, because workers may be asleep in a delay, a pause or an
// unanswered request, and the listener cannot finish while they are. The inner scope frees the
// mutex they need to wake up.
void FakeGeminiServer::stop()
{
    {
        const std::lock_guard lock(impl_->mutex);
        impl_->stopping = true;
    }
    impl_->changed.notify_all();
    impl_->server.stop();
    // False on a second call, such as the destructor's after an explicit stop().
    if (impl_->listener.joinable()) {
        impl_->listener.join();
    }
}

}  // namespace fake_gemini
