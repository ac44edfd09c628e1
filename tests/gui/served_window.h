#pragma once

#include <QLineEdit>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <utility>

#include "ai_engine/service_settings.h"
#include "document_files.h"
#include "support/fake_gemini_server.h"
#include "user_input.h"
#include "window_harness.h"
#include "window_widgets.h"

// The engine talking to a fresh fake Gemini service while this object lives.
// Call ai_engine::initialize() once per test program before the first one is made.
struct FakeService {
    fake_gemini::FakeGeminiServer server;

    FakeService()
    {
        ai_engine::ServiceSettings settings;
        settings.base_url = server.base_url();
        // Generous, so that a busy machine never turns an answer into a time-out.
        settings.connect_timeout = std::chrono::seconds(10);
        settings.probe_timeout = std::chrono::seconds(10);
        settings.request_timeout = std::chrono::seconds(10);
        ai_engine::set_service_settings(settings);
    }
    ~FakeService() { ai_engine::set_service_settings({}); }
    FakeService(const FakeService&) = delete;
    FakeService& operator=(const FakeService&) = delete;
};

// A real window (see WindowHarness) whose requests go to a fresh fake service. Tests wait for every
// request they start to complete before it goes, so no answer is posted to a window that is gone.
struct ServedWindow {
    FakeService service;
    WindowHarness harness;

    template <typename... HarnessArguments>
    explicit ServedWindow(HarnessArguments&&... arguments) : harness(std::forward<HarnessArguments>(arguments)...)
    {}

    VeltarisApp& window() { return *harness.window; }
    fake_gemini::FakeGeminiServer& server() { return service.server; }
    FakeDesktop& desktop() { return harness.desktop; }
};

// Everything every analysis run needs, given as a user gives it: documents of both sets (two
// guidelines, the other set read first so that the title comes from the guidelines' names) and
// then a key, so that loading asks the service nothing. False when a set could not be loaded.
inline bool make_ready_for_runs(ServedWindow& served)
{
    VeltarisApp& window = served.window();
    const std::string dir = served.harness.directory.path().string();
    if (!load_documents(window, "other_scroll_frame",
                        {QString::fromStdString(write_pdf(dir, "altro_b.pdf", "Testo degli altri documenti"))})
        || !load_documents(
            window, "files_scroll_frame",
            {QString::fromStdString(write_pdf(dir, "ipertensione_arteriosa.pdf", "Testo delle linee guida")),
             QString::fromStdString(write_pdf(dir, "scompenso_cardiaco.pdf", "Seconda linea guida"))})) {
        return false;
    }
    type_into(find_widget<QLineEdit>(window, "api_key_entry"), QStringLiteral("AIzaTest"));
    return true;
}

// The prompt a text request sent.
inline std::string prompt_of(const fake_gemini::RecordedRequest& request)
{
    return request.json_body()["contents"][0]["parts"][0]["text"].get<std::string>();
}

// Holds the server's answers to chosen requests until the test opens it, so that answers arrive
// in the order the test needs. Waiting is bounded, so a failing test cannot hang the server.
class Gate {
public:
    void open()
    {
        const std::lock_guard lock(mutex_);
        open_ = true;
        opened_.notify_all();
    }

    void wait()
    {
        std::unique_lock lock(mutex_);
        opened_.wait_for(lock, std::chrono::seconds(20), [this] { return open_; });
    }

private:
    std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = false;
};
