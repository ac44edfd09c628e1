#pragma once

// Services on 127.0.0.1 that fail below HTTP, where the fake Gemini server cannot: a port that
// refuses connections, a server whose certificate nobody vouches for, and one that resets the
// connection in the middle of an answer.

#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace fake_gemini {

// A port that is taken but never listened on: every connection to it is refused, and nothing
// else can start listening there while this object lives.
class RefusingPort {
public:
    // Throws std::runtime_error when no port can be taken.
    RefusingPort();
    ~RefusingPort();
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;

    // "http://127.0.0.1:<port>".
    std::string base_url() const;

private:
    int port_ = 0;  // before the socket, whose making sets it
    int socket_ = -1;
};

// HTTPS with a certificate for 127.0.0.1 that the server signed itself, made when it starts.
// A client that verifies certificates must refuse it before sending any request.
class SelfSignedServer {
public:
    // Throws std::runtime_error when the certificate cannot be made or the port not bound.
    SelfSignedServer();
    ~SelfSignedServer();
    SelfSignedServer(const SelfSignedServer&) = delete;
    SelfSignedServer& operator=(const SelfSignedServer&) = delete;

    // "https://127.0.0.1:<port>".
    std::string base_url() const;
    // The requests that got through the handshake.
    int request_count() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Reads each request whole, sends the status line, headers and the first part of a body it
// announced as longer, then resets the connection (TCP RST) instead of closing it.
class ResettingServer {
public:
    // Throws std::runtime_error when it cannot listen.
    ResettingServer();
    ~ResettingServer();
    ResettingServer(const ResettingServer&) = delete;
    ResettingServer& operator=(const ResettingServer&) = delete;

    // "http://127.0.0.1:<port>".
    std::string base_url() const;
    int request_count() const { return requests_; }

private:
    void serve();

    int port_ = 0;  // before the socket, whose making sets it
    int listening_socket_ = -1;
    std::atomic<bool> stopping_{false};
    std::atomic<int> requests_{0};
    std::thread thread_;
};

}  // namespace fake_gemini
