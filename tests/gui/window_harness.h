#pragma once

#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "app/veltaris_app.h"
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
        window = std::make_unique<VeltarisApp>(desktop, store);
    }
};
