#pragma once

#include <chrono>
#include <cstddef>
#include <string>

namespace ai_engine {

// Where and how long the client talks to the service. The program keeps the defaults;
// tests point the client at a local server and shorten the time-outs.
struct ServiceSettings {
    std::string base_url = "https://generativelanguage.googleapis.com";
    std::chrono::milliseconds connect_timeout{20'000};
    std::chrono::milliseconds probe_timeout{60'000};     // the key probe
    std::chrono::milliseconds request_timeout{600'000};  // analyses, questions, overviews
    // A larger answer body is refused, so a hostile or broken server cannot exhaust memory.
    std::size_t max_answer_bytes = std::size_t{64} * 1024 * 1024;
};

// Process-wide set-up of the HTTP library; call once at program start, before any thread.
void initialize();

void set_service_settings(const ServiceSettings& settings);
ServiceSettings service_settings();

}  // namespace ai_engine
