// Whether the window stays responsive when a 10 MB answer arrives: the longest UI-thread gap while
// it reaches an analysis pane, while it reaches the chat, and while a short answer follows it
// into the chat, each against the same measure on the idle window.
//   answer_bench [MEGABYTES]
#include <cstdio>
#include <string>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "ai_engine/service_settings.h"
#include "app/theme.h"
#include "app/veltaris_app.h"
#include "fake_credential_store.h"
#include "fake_desktop.h"
#include "support/fake_gemini_server.h"
#include "temporary_directory.h"
#include "ui_gap.h"

namespace {

std::string long_answer(std::size_t bytes)
{
    std::string text = "# Risposta molto lunga\n";
    for (int line = 0; text.size() < bytes; ++line) {
        text += "- Riga " + std::to_string(line)
                + ": raccomandazione di classe IIa, livello di evidenza B; è così già dall'edizione precedente.\n";
    }
    return text;
}

struct Run {
    double gap_ms;
    double total_ms;
};

template <typename Start>
Run measure(VeltarisApp& window, Start start, const char* done_status)
{
    window.status_label->clear();
    QElapsedTimer total;
    total.start();
    start();
    const double gap = longest_gap([&] { return window.status_label->text() == QLatin1String(done_status); });
    return {gap, static_cast<double>(total.elapsed())};
}

void print(const char* what, const Run& run, double idle_gap)
{
    std::printf("%-40s longest gap %8.1f ms (%6.1f x idle)   total %7.0f ms\n", what, run.gap_ms,
                run.gap_ms / idle_gap, run.total_ms);
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    theme::apply(application);
    ai_engine::initialize();
    const std::size_t megabytes = argc > 1 ? static_cast<std::size_t>(std::atoi(argv[1])) : 10;
    const std::string answer = long_answer(megabytes * 1024 * 1024);

    TemporaryDirectory directory;
    ScopedWorkingDirectory working_directory(directory.path());
    fake_gemini::FakeGeminiServer server;
    ai_engine::ServiceSettings settings;
    settings.base_url = server.base_url();
    ai_engine::set_service_settings(settings);
    FakeCredentialStore store;
    FakeDesktop desktop;
    VeltarisApp window(desktop, store);
    window.resize(1200, 800);
    window.show();
    QCoreApplication::processEvents();
    window.api_key_entry->setText(QStringLiteral("AIzaBench"));
    window.corpus_text = "--- Linee Guida ---\nTesto";

    const double idle_gap = longest_gap([] { return true; }, 2000);
    std::printf("%zu MB answer; longest UI-thread gap while idle %.1f ms\n", megabytes, idle_gap);

    server.enqueue(fake_gemini::text_answer(answer));
    const auto analyse = [&] { window.gen_trials_btn->click(); };
    print("into an analysis pane", measure(window, analyse, "Analisi trial completata."), idle_gap);

    const auto ask = [&] {
        window.question_entry->setText(QStringLiteral("Quale dose?"));
        QTest::keyClick(window.question_entry, Qt::Key_Return);
    };
    server.enqueue(fake_gemini::text_answer(answer));
    print("into the chat", measure(window, ask, "Risposta Q&A generata."), idle_gap);
    server.enqueue(fake_gemini::text_answer("Risposta breve."));
    print("a short answer after it in the chat", measure(window, ask, "Risposta Q&A generata."), idle_gap);
    return 0;
}
