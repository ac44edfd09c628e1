#pragma once

#include <chrono>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "ai_engine/service_settings.h"
#include "document_processor/document_stats.h"
#include "support/fake_gemini_server.h"

// The real client talking to a fake service on 127.0.0.1.
class EngineTest : public testing::Test {
protected:
    static void SetUpTestSuite() { ai_engine::initialize(); }

    void SetUp() override { ai_engine::set_service_settings(settings()); }
    void TearDown() override { ai_engine::set_service_settings({}); }

    // Generous, so that a busy machine never turns an answer into a time-out.
    ai_engine::ServiceSettings settings() const
    {
        ai_engine::ServiceSettings settings;
        settings.base_url = server.base_url();
        settings.connect_timeout = std::chrono::seconds(10);
        settings.probe_timeout = std::chrono::seconds(10);
        settings.request_timeout = std::chrono::seconds(10);
        return settings;
    }

    // Short enough that a test of a time-out ends quickly.
    void use_short_timeouts() const
    {
        ai_engine::ServiceSettings shortened = settings();
        shortened.probe_timeout = std::chrono::milliseconds(300);
        shortened.request_timeout = std::chrono::milliseconds(300);
        ai_engine::set_service_settings(shortened);
    }

    fake_gemini::FakeGeminiServer server;
};

// A record with the only two fields the overviews read.
inline document_processor::DocumentStats document(std::string filename, std::string text)
{
    document_processor::DocumentStats record;
    record.filename = std::move(filename);
    record.text = std::move(text);
    return record;
}

// An address where nothing listens. Its port holds no "400", which the key probe would read as a rejected key.
inline std::string closed_base_url()
{
    std::string url;
    do {
        url = fake_gemini::FakeGeminiServer().base_url();
    } while (url.find("400") != std::string::npos);
    return url;
}
