/*
 * Makes loopback endpoints that fail a client at the TCP or TLS level. Two of them start from the
 * same helper, which binds a socket to a free port and reports its number: one stops there, the
 * other listens and lets a thread read a request, send part of an answer and reset the connection.
 * The third makes a key and a certificate when constructed, gives them to a cpp-httplib HTTPS
 * server and runs that on its own thread. The threads share atomics with their owners for counting
 * and stopping, and destructors join them before the sockets and servers go.
 */
#include "support/faulty_servers.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <stdexcept>
#include <string_view>

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace fake_gemini {

namespace {

struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertificateFree {
    void operator()(X509* certificate) const { X509_free(certificate); }
};
struct ExtensionFree {
    void operator()(X509_EXTENSION* extension) const { X509_EXTENSION_free(extension); }
};

// The two belong together: the certificate carries the public half of this key and is signed with
// it.
struct Credentials {
    std::unique_ptr<EVP_PKEY, KeyFree> key;
    std::unique_ptr<X509, CertificateFree> certificate;
};

// Valid for 127.0.0.1 and for today: the only thing wrong with it is who signed it.
Credentials self_signed_credentials()
{
    Credentials made;
    made.key.reset(EVP_EC_gen("P-256"));
    made.certificate.reset(X509_new());
    if (!made.key || !made.certificate) {
        throw std::runtime_error("self-signed server: cannot make a key or a certificate");
    }
    X509* certificate = made.certificate.get();
    // The field counts from zero, so 2 means X.509 version 3, which the extension added below
    // needs.
    X509_set_version(certificate, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
    // Starts an hour in the past, so a clock running slightly behind still finds the certificate
    // valid.
    X509_gmtime_adj(X509_getm_notBefore(certificate), -3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate), 24 * 3600);
    X509_set_pubkey(certificate, made.key.get());
    X509_NAME* name = X509_get_subject_name(certificate);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1,
                               0);
    // Issuer and subject are the same name, as a self-signed certificate requires.
    X509_set_issuer_name(certificate, name);
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    // Clients match an IP address in the URL against this entry; without it a refusal could come
    // from the address and not from the signer. X509_add_ext stores a copy, so this pointer still
    // frees its own extension.
    const std::unique_ptr<X509_EXTENSION, ExtensionFree> alternative_name(
        X509V3_EXT_conf_nid(nullptr, &context, NID_subject_alt_name, "IP:127.0.0.1"));
    // Signing comes last because the signature covers the fields and the extension, and a later
    // change would invalidate it. X509_sign returns the signature's size, or 0 on failure, hence
    // the different test.
    if (!alternative_name || X509_add_ext(certificate, alternative_name.get(), -1) != 1
        || X509_sign(certificate, made.key.get(), EVP_sha256()) == 0) {
        throw std::runtime_error("self-signed server: cannot sign the certificate");
    }
    return made;
}

// Also true when the peer has closed the connection, as recv then returns at once. A timeout and a
// poll error both give false.
bool wait_readable(int socket, std::chrono::milliseconds timeout)
{
    pollfd watched{socket, POLLIN, 0};
    return ::poll(&watched, 1, static_cast<int>(timeout.count())) > 0;
}

std::size_t content_length(std::string_view head)
{
    std::string lower(head);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // The leading line break ties the match to the start of a line, so X-Content-Length is not
    // taken for it. The searched text is 17 characters long; std::stoul skips the space after it
    // and stops at the first non-digit.
    const auto field = lower.find("\r\ncontent-length:");
    return field == std::string::npos ? 0 : std::stoul(lower.substr(field + 17));
}

// Reads one request: the head, then as many body bytes as it announces. Gives up after a
// quiet second, so a client that sends less cannot hold the server.
void read_request(int connection)
{
    std::string received;
    // The largest possible value means that the length is not known yet and keeps the loop
    // reading.
    std::size_t wanted = std::string::npos;
    char buffer[65536];
    while (received.size() < wanted && wait_readable(connection, std::chrono::seconds(1))) {
        const ssize_t count = ::recv(connection, buffer, sizeof buffer, 0);
        if (count <= 0) {
            return;
        }
        received.append(buffer, static_cast<std::size_t>(count));
        const auto head_end = received.find("\r\n\r\n");
        if (wanted == std::string::npos && head_end != std::string::npos) {
            // With the blank line at 100 and 20 body bytes announced, this gives 100 + 4 + 20 =
            // 124. Body bytes that came along with the head are already in `received` and count
            // towards it.
            wanted = head_end + 4 + content_length(std::string_view(received).substr(0, head_end));
        }
    }
}

// A TCP socket bound to a free port of 127.0.0.1; `port` receives the port.
int bound_loopback_socket(int& port)
{
    const int bound = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The port in the zeroed address is 0, which lets the kernel choose one; getsockname then
    // reads the choice back into the same structure.
    if (bound < 0 || ::bind(bound, reinterpret_cast<sockaddr*>(&address), length) != 0
        || ::getsockname(bound, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (bound >= 0) {
            ::close(bound);
        }
        throw std::runtime_error("cannot bind a socket to 127.0.0.1");
    }
    port = ntohs(address.sin_port);
    return bound;
}

}  // namespace

// The helper writes port_ through a reference. Were port_ declared after socket_, its own
// initializer would set it back to 0.
RefusingPort::RefusingPort() : socket_(bound_loopback_socket(port_)) {}

RefusingPort::~RefusingPort() { ::close(socket_); }

std::string RefusingPort::base_url() const { return "http://127.0.0.1:" + std::to_string(port_); }

// The server is built from the pointers in `credentials`, so that member must stay declared before
// it.
struct SelfSignedServer::Impl {
    Credentials credentials = self_signed_credentials();
    httplib::SSLServer server{credentials.certificate.get(), credentials.key.get()};
    std::thread listener;
    std::atomic<bool> listener_ended{false};
    std::atomic<int> requests{0};
    int port = -1;
};

SelfSignedServer::SelfSignedServer() : impl_(std::make_unique<Impl>())
{
    Impl& impl = *impl_;
    if (!impl.server.is_valid()) {
        throw std::runtime_error("self-signed server: the TLS context was refused");
    }
    // The reference to Impl stays good because the destructor joins the listener before freeing
    // it. The handler runs after the TLS handshake, so a client that rejects the certificate
    // leaves the count at 0.
    const httplib::Server::Handler count = [&impl](const httplib::Request&, httplib::Response& response) {
        ++impl.requests;
        response.set_content(R"({"candidates":[{"content":{"parts":[{"text":"OK"}]}}]})", "application/json");
    };
    impl.server.Get(".*", count).Post(".*", count);
    impl.server.set_keep_alive_max_count(1);
    impl.server.set_read_timeout(2, 0);
    impl.port = impl.server.bind_to_any_port("127.0.0.1");
    if (impl.port < 0) {
        throw std::runtime_error("self-signed server: cannot bind to 127.0.0.1");
    }
    // Started after the last check that throws: unwinding with a joinable std::thread would
    // terminate the process.
    impl.listener = std::thread([&impl] {
        impl.server.listen_after_bind();
        // Set even when listening fails at once, so the wait below ends in that case too.
        impl.listener_ended = true;
    });
    // stop() before the server runs would leave listen_after_bind() running for ever.
    while (!impl.server.is_running() && !impl.listener_ended) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

SelfSignedServer::~SelfSignedServer()
{
    impl_->server.stop();
    if (impl_->listener.joinable()) {
        impl_->listener.join();
    }
}

std::string SelfSignedServer::base_url() const { return "https://127.0.0.1:" + std::to_string(impl_->port); }

int SelfSignedServer::request_count() const { return impl_->requests; }

ResettingServer::ResettingServer() : listening_socket_(bound_loopback_socket(port_))
{
    // The destructor does not run when the constructor throws, so the socket is closed here.
    if (::listen(listening_socket_, SOMAXCONN) != 0) {
        ::close(listening_socket_);
        throw std::runtime_error("resetting server: cannot listen on 127.0.0.1");
    }
    thread_ = std::thread([this] { serve(); });
}

ResettingServer::~ResettingServer()
{
    // The join must come before the close, since the thread uses the socket until it ends. An idle
    // thread sees the flag within about 20 ms; a connection in progress is finished first.
    stopping_ = true;
    thread_.join();
    ::close(listening_socket_);
}

std::string ResettingServer::base_url() const { return "http://127.0.0.1:" + std::to_string(port_); }

void ResettingServer::serve()
{
    // Far fewer than the announced 4096 bytes follow, so the client is still waiting for the rest
    // when the reset comes.
    static constexpr std::string_view partial_answer =
        "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 4096\r\n\r\n"
        R"({"candidates":[{"content":{"parts":[{"text":"Una risposta che si interrompe)";
    while (!stopping_) {
        if (!wait_readable(listening_socket_, std::chrono::milliseconds(20))) {
            continue;
        }
        const int connection = ::accept(listening_socket_, nullptr, nullptr);
        if (connection < 0) {
            continue;
        }
        read_request(connection);
        // Counted before the answer goes out, so a client that has seen the failure finds its
        // request in the count.
        ++requests_;
        ::send(connection, partial_answer.data(), partial_answer.size(), MSG_NOSIGNAL);
        // Lets the client take in the first part, so the reset falls in the middle of the answer.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // Lingering switched on with a time of zero makes close() drop the connection with a reset
        // instead of the normal ending.
        const linger reset_on_close{1, 0};
        ::setsockopt(connection, SOL_SOCKET, SO_LINGER, &reset_on_close, sizeof reset_on_close);
        ::close(connection);
    }
}

}  // namespace fake_gemini
