#pragma once

#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include <QByteArray>

#include "ai_engine/service_settings.h"
#include "app/frame/veltaris_app.h"
#include "config_manager/config_manager.h"
#include "fake_credential_store.h"
#include "fake_desktop.h"
#include "temporary_directory.h"

// A real window in a fresh working directory, with a scripted desktop and an in-memory credential store.
struct WindowHarness {
    TemporaryDirectory directory;
    ScopedWorkingDirectory working_directory{directory.path()};
    FakeCredentialStore store;
    FakeDesktop desktop;
    std::unique_ptr<VeltarisApp> window;

    explicit WindowHarness(const std::optional<std::string>& config_file = std::nullopt,
                           const std::optional<std::string>& stored_key = std::nullopt)
    {
        if (config_file) {
            std::ofstream(config_manager::CONFIG_FILE, std::ios::binary) << *config_file;
        }
        store.stored = stored_key;
        // Saved workspaces and the document cache live in this test's directory, never the user's.
        qputenv("XDG_DATA_HOME", QByteArray::fromStdString((directory.path() / "data").string()));
        qputenv("XDG_CACHE_HOME", QByteArray::fromStdString((directory.path() / "cache").string()));
        // A window with a stored key asks for the served models at once: never let a test reach the real service.
        if (ai_engine::service_settings().base_url == ai_engine::ServiceSettings().base_url) {
            ai_engine::ServiceSettings nowhere;
            nowhere.base_url = "http://127.0.0.1:9";
            ai_engine::set_service_settings(nowhere);
        }
        window = std::make_unique<VeltarisApp>(desktop, store);
    }
};
