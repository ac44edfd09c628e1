#include "ai_engine/gemini_client.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <new>
#include <string_view>
#include <utility>

#include <curl/curl.h>
#include <nlohmann/json.hpp>

#include "ai_engine/event_stream.h"
#include "ai_engine/placeholders.h"
#include "ai_engine/prompts.h"

namespace ai_engine {

namespace {

using nlohmann::ordered_json;

// Loopback must never be sent to a proxy named in the environment; the real service still may be.
constexpr const char* never_proxied = "localhost,127.0.0.1,::1";

// The ranges are spelled out for ASCII, so the result does not depend on the locale as isalnum
// would.
bool is_unreserved(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.'
           || c == '_' || c == '~';
}

// The model name comes from a file the user can edit: encoded, a '/', '?' or '#' in it cannot
// change which resource the request names.
std::string percent_encode_path_segment(std::string_view text)
{
    static constexpr char hex_digits[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char ch : text) {
        // Without the cast, a byte from 0x80 up is negative where char is signed, and its shifted
        // value would index before the start of hex_digits.
        const auto c = static_cast<unsigned char>(ch);
        if (is_unreserved(c)) {
            encoded.push_back(ch);
        } else {
            // Each byte is written as two hex digits, high half first: '/' is 0x2F and gives
            // "%2F", while a two-byte character such as C3 A9 becomes "%C3%A9".
            encoded.push_back('%');
            encoded.push_back(hex_digits[c >> 4]);
            encoded.push_back(hex_digits[c & 0x0F]);
        }
    }
    return encoded;
}

// A line break in the key would let it write further header lines.
bool has_control_character(std::string_view text)
{
    // Tab and DEL count as well, while bytes from 0x80 up pass. The cast matters here too: a
    // negative char would compare as less than 0x20 and wrongly count as a control character.
    return std::any_of(text.begin(), text.end(), [](char ch) {
        const auto c = static_cast<unsigned char>(ch);
        return c < 0x20 || c == 0x7F;
    });
}

// Builds the JSON for generateContent, streamGenerateContent and countTokens alike. Keys are
// written in the order they are inserted here, because ordered_json does not sort them.
std::string request_body(const std::string& contents, const GenerationSettings& settings)
{
    ordered_json part;
    part["text"] = contents;
    ordered_json content;
    content["role"] = "user";
    content["parts"] = ordered_json::array({part});

    ordered_json body;
    body["contents"] = ordered_json::array({content});
    if (settings.system_instruction) {
        ordered_json instruction_part;
        instruction_part["text"] = *settings.system_instruction;
        // Indexing a missing key creates it, so this one assignment makes both the
        // systemInstruction object and its list of parts.
        body["systemInstruction"]["parts"] = ordered_json::array({instruction_part});
    }
    ordered_json config = ordered_json::object();
    if (settings.temperature) {
        config["temperature"] = *settings.temperature;
    }
    if (settings.max_output_tokens) {
        config["maxOutputTokens"] = *settings.max_output_tokens;
    }
    if (settings.response_mime_type) {
        config["responseMimeType"] = *settings.response_mime_type;
    }
    // With no setting given the key is left out altogether, so default settings, as count_tokens
    // passes them, yield a body holding only "contents".
    if (!config.empty()) {
        body["generationConfig"] = std::move(config);
    }
    // A corpus may hold malformed UTF-8 from a damaged document: send U+FFFD rather than fail.
    return body.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

// The bytes held never exceed the limit, which receive relies on when it subtracts one from the
// other. The flag records why a transfer was refused, since libcurl reports one and the same code
// for too many bytes and for failed memory.
struct ReceivedBody {
    std::string bytes;
    std::size_t limit = 0;
    bool over_limit = false;
};

// Returning less than offered makes libcurl abort the transfer with CURLE_WRITE_ERROR.
std::size_t receive(char* data, std::size_t size, std::size_t count, void* target)
{
    auto& body = *static_cast<ReceivedBody*>(target);
    const std::size_t length = size * count;
    // Comparing with the room left avoids a sum that could overflow. With a limit of 100 and 90
    // bytes held, a chunk of 10 is taken and one of 11 is refused whole.
    if (length > body.limit - body.bytes.size()) {
        body.over_limit = true;
        return 0;
    }
    // An exception must not travel through libcurl's C code, so it ends here. The flag stays
    // false, and transfer_failure then reports lack of memory rather than an answer that is too
    // large.
    try {
        body.bytes.append(data, length);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return length;
}

struct CurlEasyCleanup {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};

struct CurlSlistFree {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

using CurlHandle = std::unique_ptr<CURL, CurlEasyCleanup>;
using HeaderList = std::unique_ptr<curl_slist, CurlSlistFree>;

// Empty when a line cannot be added.
HeaderList request_headers(const std::string& api_key)
{
    // The list stays a raw pointer while it grows, because an append may return a new head.
    // Ownership passes to HeaderList only once all the lines are in.
    curl_slist* list = nullptr;
    for (const std::string& line : {std::string("Content-Type: application/json"), "x-goog-api-key: " + api_key,
                                    // A large corpus would otherwise wait for a "100 Continue" first.
                                    std::string("Expect:")}) {
        // libcurl copies the text, so the temporary strings may go after the loop. "Expect:" with
        // nothing after the colon tells libcurl to leave that header out.
        curl_slist* extended = curl_slist_append(list, line.c_str());
        // A failed append returns null and leaves the earlier list as it was, so that list has to
        // be freed here or it would leak.
        if (!extended) {
            curl_slist_free_all(list);
            return nullptr;
        }
        list = extended;
    }
    return HeaderList(list);
}

// Sets options until one fails; the first failure is kept.
class OptionSetter {
public:
    // Borrows the handle, which must outlive the setter.
    explicit OptionSetter(CURL* handle) : handle_(handle) {}

    // The value reaches a variadic C function with the type it has here, so callers must pass
    // exactly what the option reads: 1L and not 1 for a long, a curl_off_t for the _LARGE sizes.
    template <typename Value>
    OptionSetter& set(CURLoption option, Value value)
    {
        if (status_ == CURLE_OK) {
            status_ = curl_easy_setopt(handle_, option, value);
        }
        return *this;
    }

    CURLcode status() const { return status_; }

private:
    CURL* handle_;
    CURLcode status_ = CURLE_OK;
};

// What every exchange with the service sets the same way.
void set_exchange_options(OptionSetter& options, char* error_text, const std::string& url, curl_slist* headers,
                          std::chrono::milliseconds connect_timeout, std::chrono::milliseconds overall_timeout)
{
    // libcurl copies the URL and the other strings but keeps only the pointers to the error buffer
    // and the header list, so the caller must hold both until the transfer is over. The overall
    // time-out includes the time spent connecting. NOSIGNAL stops libcurl from using signals for
    // time-outs, which would disturb a program with several threads.
    options.set(CURLOPT_ERRORBUFFER, error_text)
        .set(CURLOPT_URL, url.c_str())
        .set(CURLOPT_PROTOCOLS_STR, "https,http")
        .set(CURLOPT_NOPROXY, never_proxied)
        .set(CURLOPT_NOSIGNAL, 1L)
        .set(CURLOPT_HTTPHEADER, headers)
        .set(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connect_timeout.count()))
        .set(CURLOPT_TIMEOUT_MS, static_cast<long>(overall_timeout.count()));
}

// The common network failures get fixed texts: libcurl's own texts carry ports, byte counts and
// milliseconds, and the key probe would read a "400" among them as a rejected key.
std::string transfer_failure(CURLcode code, const char* error_text, const ReceivedBody& received)
{
    switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
        return std::string(prompts::timed_out);
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return std::string(prompts::host_not_found);
    case CURLE_COULDNT_CONNECT:
        return std::string(prompts::connection_refused);
    case CURLE_PARTIAL_FILE:
    case CURLE_GOT_NOTHING:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
        return std::string(prompts::connection_broken);
    case CURLE_PEER_FAILED_VERIFICATION:
        return std::string(prompts::certificate_not_verified);
    case CURLE_SSL_CONNECT_ERROR:
        return std::string(prompts::secure_connection_failed);
    // Arises when a write callback took fewer bytes than offered; over_limit tells which of its
    // two reasons applied.
    case CURLE_WRITE_ERROR:
        return std::string(received.over_limit ? prompts::answer_too_large : prompts::out_of_memory);
    case CURLE_OUT_OF_MEMORY:
        return std::string(prompts::out_of_memory);
    default:
        // libcurl does not fill the buffer for every error, so an empty one falls back to the
        // general text for the code.
        return error_text[0] != '\0' ? std::string(error_text) : std::string(curl_easy_strerror(code));
    }
}

}  // namespace

GeminiClient::GeminiClient(std::string api_key, ServiceSettings settings)
    : api_key_(std::move(api_key)),
      settings_(std::move(settings))
{}

// One exchange with the service: a POST of `body` when given, else a GET. Never throws.
std::variant<Exchange, OtherFailure> GeminiClient::exchange(const std::string& path, const std::string* body,
                                                            std::chrono::milliseconds overall_timeout) const
{
    // Checked before the key is put into a header line, so a key with a line break never reaches
    // libcurl.
    if (has_control_character(api_key_)) {
        return OtherFailure{std::string(prompts::key_has_control_characters)};
    }
    try {
        const CurlHandle handle(curl_easy_init());
        const HeaderList headers = request_headers(api_key_);
        if (!handle || !headers) {
            return OtherFailure{std::string(prompts::client_not_created)};
        }
        const std::string url = settings_.base_url + path;
        ReceivedBody received{{}, settings_.max_answer_bytes, false};
        // Starts as an empty string because transfer_failure looks at its first character even
        // when libcurl wrote nothing.
        char error_text[CURL_ERROR_SIZE] = "";

        OptionSetter options(handle.get());
        set_exchange_options(options, error_text, url, headers.get(), settings_.connect_timeout, overall_timeout);
        options.set(CURLOPT_WRITEFUNCTION, &receive).set(CURLOPT_WRITEDATA, &received);
        // The explicit size spares libcurl from measuring the body up to a terminating zero.
        // POSTFIELDS also makes the request a POST and keeps just the pointer, so `body` must live
        // until the transfer has ended.
        if (body) {
            options.set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body->size()))
                .set(CURLOPT_POSTFIELDS, body->data());
        } else {
            options.set(CURLOPT_HTTPGET, 1L);
        }
        // A request with only some of its options in place is not sent.
        if (options.status() != CURLE_OK) {
            return OtherFailure{curl_easy_strerror(options.status())};
        }

        const CURLcode outcome = curl_easy_perform(handle.get());
        if (outcome != CURLE_OK) {
            return OtherFailure{transfer_failure(outcome, error_text, received)};
        }
        long status = 0;
        curl_easy_getinfo(handle.get(), CURLINFO_RESPONSE_CODE, &status);
        // A 404 or 500 also arrives here as an Exchange, since libcurl counts it as a completed
        // transfer. Judging the status is left to the caller.
        return Exchange{status, std::move(received.bytes)};
    } catch (const std::bad_alloc&) {
        return OtherFailure{std::string(prompts::out_of_memory)};
    }
}

GenerateResult GeminiClient::generate_content(const std::string& model, const std::string& contents,
                                              const GenerationSettings& settings, RequestKind kind) const
{
    try {
        const std::string body = request_body(contents, settings);
        const auto overall_timeout = kind == RequestKind::key_probe ? settings_.probe_timeout
                                                                    : settings_.request_timeout;
        auto outcome = exchange("/v1beta/models/" + percent_encode_path_segment(model) + ":generateContent", &body,
                                overall_timeout);
        if (auto* failure = std::get_if<OtherFailure>(&outcome)) {
            return std::move(*failure);
        }
        const Exchange& answer = std::get<Exchange>(outcome);
        return interpret_response(answer.status, answer.body);
    } catch (const std::bad_alloc&) {
        return OtherFailure{std::string(prompts::out_of_memory)};
    }
}

std::variant<Exchange, OtherFailure> GeminiClient::list_models_page(const std::string& page_token) const
{
    std::string path = "/v1beta/models?pageSize=1000";
    if (!page_token.empty()) {
        // Encoding keeps the token inside its own parameter: "a&b=" is sent as "a%26b%3D" and
        // cannot start another one.
        path += "&pageToken=" + percent_encode_path_segment(page_token);
    }
    // The page comes back unparsed; list_models reads it and asks again with the next token until
    // none is left.
    return exchange(path, nullptr, settings_.probe_timeout);
}

namespace {

// What the transfer of a streamed answer gathers as its bytes arrive.
struct StreamReception {
    // The parser's callback holds `this`, so a reception must stay where it was built: a copied or
    // moved one would still feed the old object. It also borrows the curl handle and the caller's
    // stream, which must both outlive it.
    CURL* handle;
    const AnswerStream& stream;
    EventStreamParser parser;
    ReceivedBody error_body;  // the whole body, when the status is not a success
    std::size_t received = 0;
    std::size_t limit = 0;
    bool over_limit = false;
    bool status_known = false;
    bool success_status = false;
    StreamResult result;
    bool finished = false;  // an event carried a finish (or block) reason

    StreamReception(CURL* curl, const AnswerStream& watcher, std::size_t max_bytes)
        : handle(curl),
          stream(watcher),
          parser([this](std::string_view data) { take_event(data); }),
          error_body{{}, max_bytes, false},
          limit(max_bytes)
    {}

    void take_event(std::string_view data)
    {
        // The first failure is kept. Later events are dropped, though the transfer itself runs on
        // to its end.
        if (result.failure) {
            return;
        }
        GenerateResult piece = interpret_stream_event(data);
        if (auto* failure = std::get_if<ServiceError>(&piece)) {
            result.failure = std::move(*failure);
            return;
        }
        if (auto* failure = std::get_if<OtherFailure>(&piece)) {
            result.failure = std::move(*failure);
            return;
        }
        Answer& part = std::get<Answer>(piece);
        // Text stays without a value until some event carries a text part, which keeps "no text
        // part" distinct from a part holding "". An empty part thus sets the value but is not
        // passed to on_piece.
        if (part.text) {
            if (!result.answer.text) {
                result.answer.text.emplace();
            }
            result.answer.text->append(*part.text);
            if (!part.text->empty() && stream.on_piece) {
                stream.on_piece(*part.text);
            }
        }
        if (!part.reason.empty()) {
            result.answer.reason = part.reason;
            finished = true;
        }
        // Counts replace one another and are not added: events reporting 12 and then 40 leave 40.
        if (part.total_tokens) {
            result.answer.total_tokens = part.total_tokens;
        }
    }
};

// Only a success status brings an event stream; any other brings one body, read whole at the end.
std::size_t receive_stream(char* data, std::size_t size, std::size_t count, void* target)
{
    auto& reception = *static_cast<StreamReception*>(target);
    const std::size_t length = size * count;
    // The status line comes before any body byte, so the first chunk can settle how all the
    // following ones are treated.
    if (!reception.status_known) {
        long status = 0;
        curl_easy_getinfo(reception.handle, CURLINFO_RESPONSE_CODE, &status);
        reception.status_known = true;
        reception.success_status = status >= 200 && status < 300;
    }
    if (!reception.success_status) {
        return receive(data, size, count, &reception.error_body);
    }
    // Counts the raw stream, event framing included, and not just the answer's text. `received`
    // never passes the limit, so the subtraction cannot wrap.
    if (length > reception.limit - reception.received) {
        reception.over_limit = true;
        return 0;
    }
    reception.received += length;
    try {
        reception.parser.feed(std::string_view(data, length));
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return length;
}

// libcurl calls this at least about once a second, also while no byte arrives.
int check_for_stop(void* stop_flag, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    const auto* stop = static_cast<const std::atomic<bool>*>(stop_flag);
    // A value other than 0 makes libcurl end the transfer with CURLE_ABORTED_BY_CALLBACK. Without
    // a flag the transfer is never stopped from here.
    return stop && stop->load() ? 1 : 0;
}

}  // namespace

StreamResult GeminiClient::stream_content(const std::string& model, const std::string& contents,
                                          const GenerationSettings& settings, const AnswerStream& stream) const
{
    // Declared outside the try block so that the handler for failed memory can return it too.
    StreamResult failed;
    if (has_control_character(api_key_)) {
        failed.failure = OtherFailure{std::string(prompts::key_has_control_characters)};
        return failed;
    }
    try {
        const CurlHandle handle(curl_easy_init());
        const HeaderList headers = request_headers(api_key_);
        if (!handle || !headers) {
            failed.failure = OtherFailure{std::string(prompts::client_not_created)};
            return failed;
        }
        const std::string url = settings_.base_url + "/v1beta/models/" + percent_encode_path_segment(model)
                                + ":streamGenerateContent?alt=sse";
        const std::string body = request_body(contents, settings);
        // Built only once the handle is known to exist, and kept in this scope for the whole
        // transfer because libcurl is given its address.
        StreamReception reception(handle.get(), stream, settings_.max_answer_bytes);
        char error_text[CURL_ERROR_SIZE] = "";

        OptionSetter options(handle.get());
        set_exchange_options(options, error_text, url, headers.get(), settings_.connect_timeout,
                             settings_.request_timeout);
        // The progress callback runs only with NOPROGRESS set to 0, and the stop flag depends on
        // it. The const_cast merely satisfies the option's pointer type; check_for_stop restores
        // const and just reads.
        options.set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()))
            .set(CURLOPT_POSTFIELDS, body.data())
            .set(CURLOPT_WRITEFUNCTION, &receive_stream)
            .set(CURLOPT_WRITEDATA, &reception)
            .set(CURLOPT_XFERINFOFUNCTION, &check_for_stop)
            .set(CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(stream.stop))
            .set(CURLOPT_NOPROGRESS, 0L);
        if (options.status() != CURLE_OK) {
            failed.failure = OtherFailure{curl_easy_strerror(options.status())};
            return failed;
        }

        const CURLcode outcome = curl_easy_perform(handle.get());
        StreamResult& result = reception.result;
        // A stop is not a failure: the text joined so far stays in the answer.
        if (outcome == CURLE_ABORTED_BY_CALLBACK) {
            result.stopped = true;
            return std::move(result);
        }
        if (outcome != CURLE_OK) {
            // An error the service reported in the stream says more than the broken transfer after it.
            if (!result.failure) {
                ReceivedBody sizes{{}, 0, reception.over_limit || reception.error_body.over_limit};
                result.failure = OtherFailure{transfer_failure(outcome, error_text, sizes)};
            }
            return std::move(result);
        }
        // Asked again rather than taken from the reception, because an answer with an empty body
        // never calls receive_stream and leaves its status unknown.
        long status = 0;
        curl_easy_getinfo(handle.get(), CURLINFO_RESPONSE_CODE, &status);
        if (status < 200 || status >= 300) {
            // interpret_response yields an Answer only for a 2xx status, so one of the two
            // branches below sets the failure.
            GenerateResult answer = interpret_response(status, reception.error_body.bytes);
            if (auto* error = std::get_if<ServiceError>(&answer)) {
                result.failure = std::move(*error);
            } else if (auto* other = std::get_if<OtherFailure>(&answer)) {
                result.failure = std::move(*other);
            }
        } else if (!result.failure && !reception.finished) {
            // The service ends every answer with a finish reason; a stream without one was cut short.
            result.failure = OtherFailure{std::string(prompts::connection_broken)};
        }
        // `result` refers to a member of the reception, so without std::move the return would copy
        // the whole answer.
        return std::move(result);
    } catch (const std::bad_alloc&) {
        failed.failure = OtherFailure{std::string(prompts::out_of_memory)};
        return failed;
    }
}

namespace {

// A count the service gave as a whole number of at least `minimum`, else nothing.
std::optional<long long> count_member(const std::variant<Exchange, OtherFailure>& outcome, const char* name,
                                      long long minimum)
{
    const auto* exchange = std::get_if<Exchange>(&outcome);
    if (!exchange || exchange->status != 200) {
        return std::nullopt;
    }
    // With exceptions turned off, malformed JSON gives a discarded value, which is not an object
    // and so ends in "nothing" just below.
    const auto root = nlohmann::json::parse(exchange->body, nullptr, false);
    if (!root.is_object()) {
        return std::nullopt;
    }
    const auto member = root.find(name);
    // A number written as 12.0 is a floating-point value in JSON parsing and is refused; only 12
    // counts as an integer.
    if (member == root.end() || !member->is_number_integer() || member->get<long long>() < minimum) {
        return std::nullopt;
    }
    return member->get<long long>();
}

}  // namespace

std::optional<long long> GeminiClient::count_tokens(const std::string& model, const std::string& contents) const
{
    try {
        const std::string body = request_body(contents, GenerationSettings{});
        return count_member(exchange("/v1beta/models/" + percent_encode_path_segment(model) + ":countTokens", &body,
                                     settings_.request_timeout),
                            "totalTokens", 0);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

std::optional<long long> GeminiClient::input_token_limit(const std::string& model) const
{
    return count_member(
        exchange("/v1beta/models/" + percent_encode_path_segment(model), nullptr, settings_.probe_timeout),
        "inputTokenLimit", 1);
}

// The client holds its own settings, so one used for several calls, as in list_models, works with
// the same ones throughout.
GeminiClient get_client(const std::string& api_key) { return GeminiClient(api_key, service_settings()); }

}  // namespace ai_engine
