#pragma once

#include <QCoreApplication>
#include <QLineEdit>

#include "ai_engine/service_settings.h"
#include "app/frame/veltaris_app.h"
#include "fake_credential_store.h"
#include "fake_desktop.h"
#include "support/fake_gemini_server.h"
#include "temporary_directory.h"
#include "window_widgets.h"
#include "window_probe.h"

// A shown window, in a directory of its own, whose requests go to a fake service with the engine's
// own time limits; it has a key and a small guideline corpus, so an analysis or a question can run.
struct ServedBenchWindow {
    TemporaryDirectory directory;
    ScopedWorkingDirectory working_directory {directory.path()};
    fake_gemini::FakeGeminiServer server;
    // Set before the window is made, so that whatever it asks goes to the fake service.
    struct UsesServer {
        explicit UsesServer(const fake_gemini::FakeGeminiServer& fake)
        {
            ai_engine::ServiceSettings settings;
            settings.base_url = fake.base_url();
            ai_engine::set_service_settings(settings);
        }
    } uses_server {server};
    FakeCredentialStore store;
    FakeDesktop desktop;
    VeltarisApp window {desktop, store};

    ServedBenchWindow()
    {
        window.resize(1200, 800);
        window.show();
        QCoreApplication::processEvents();
        find_widget<QLineEdit>(window, "api_key_entry")->setText(QStringLiteral("AIzaBench"));
        WindowProbe(window).corpus_text() = "--- Linee Guida ---\nTesto";
    }

};
