#pragma once

#include <filesystem>

#include <QCoreApplication>
#include <QSize>

#include "app/frame/veltaris_app.h"
#include "fake_credential_store.h"
#include "fake_desktop.h"
#include "temporary_directory.h"

// The window a benchmark measures: shown, working in `directory`, on a scripted desktop and an
// in-memory credential store, so that no run reaches the user's files or keyring. Without a size it
// keeps the one the window gives itself.
struct BenchWindow {
    ScopedWorkingDirectory working_directory;
    FakeCredentialStore store;
    FakeDesktop desktop;
    VeltarisApp window{desktop, store};

    explicit BenchWindow(const std::filesystem::path& directory, QSize size = QSize()) : working_directory(directory)
    {
        if (size.isValid()) {
            window.resize(size);
        }
        window.show();
        QCoreApplication::processEvents();
    }
    BenchWindow(const BenchWindow&) = delete;
    BenchWindow& operator=(const BenchWindow&) = delete;
};
