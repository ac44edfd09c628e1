#pragma once

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSize>
#include <QString>

#include "ai_engine/service_settings.h"
#include "bench_window.h"
#include "fixtures.h"
#include "support/fake_gemini_server.h"
#include "temporary_directory.h"
#include "window_widgets.h"

// A benchmark window, in a directory of its own, whose requests go to a fake service with the
// engine's own time limits; a small guideline is loaded and a key typed, so an analysis or a
// question can run.
struct ServedBenchWindow {
    TemporaryDirectory directory;
    fake_gemini::FakeGeminiServer server;
    // Set before the window is made, so that whatever it asks goes to the fake service.
    struct UsesServer {
        explicit UsesServer(const fake_gemini::FakeGeminiServer& fake)
        {
            ai_engine::ServiceSettings settings;
            settings.base_url = fake.base_url();
            ai_engine::set_service_settings(settings);
        }
    } uses_server{server};
    BenchWindow bench{directory.path(), QSize(1200, 800)};
    VeltarisApp& window = bench.window;
    FakeDesktop& desktop = bench.desktop;

    ServedBenchWindow()
    {
        // Loaded before the key is given, so that loading asks the service nothing.
        const std::string guideline = (directory.path() / "linee_guida.pdf").string();
        fixtures::write_file(guideline, fixtures::pdf({"BT /F1 12 Tf 72 720 Td (Testo) Tj ET"}));
        desktop.files_to_open.push_back({QString::fromStdString(guideline)});
        find_widget<QPushButton>(window, "upload_btn")->click();
        while (!find_widget<QPushButton>(window, "upload_btn")->isEnabled()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        find_widget<QLineEdit>(window, "api_key_entry")->setText(QStringLiteral("AIzaBench"));
    }
};
