// When an answer that the service streams in 50 pieces over 10 seconds first shows in an analysis
// pane and in the chat, against when the whole of it is there; how often the pane was redrawn, and
// the longest UI-thread gap meanwhile. Then how long the stop button takes to end such an answer
// and unlock the window, mid-stream and while the service is still silent.
//   stream_bench [PIECES] [SECONDS]
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/widgets/text_pane.h"
#include "app/frame/theme.h"
#include "app/frame/veltaris_app.h"
#include "support/fake_gemini_server.h"
#include "served_bench_window.h"
#include "ui_gap.h"

namespace {

struct Run {
    double first_text_ms = -1;
    double whole_ms = 0;
    int redraws = 0;
    double gap_ms = 0;
};

template <typename Start, typename HasText>
Run measure(VeltarisApp& window, TextPane* pane, Start start, HasText has_text, const char* done_status)
{
    Run run;
    window.status_label->clear();
    // Every redraw of a growing answer sets a longer text; the loop below sees each of them.
    qsizetype shown = pane->text().size();
    QElapsedTimer clock;
    clock.start();
    start();
    run.gap_ms = longest_gap([&] {
        if (pane->text().size() != shown) {
            shown = pane->text().size();
            ++run.redraws;
        }
        if (run.first_text_ms < 0 && has_text()) {
            run.first_text_ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        }
        return window.status_label->text() == QLatin1String(done_status);
    });
    run.whole_ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    return run;
}

void print(const char* what, const Run& run)
{
    std::printf("%-22s first text %7.0f ms   whole answer %7.0f ms   pane redraws %3d   longest UI gap %5.1f ms\n",
                what, run.first_text_ms, run.whole_ms, run.redraws, run.gap_ms);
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
    const int pieces = argc > 1 ? std::atoi(argv[1]) : 50;
    const int seconds = argc > 2 ? std::atoi(argv[2]) : 10;
    const auto interval = std::chrono::milliseconds(seconds * 1000 / pieces);

    std::vector<std::string> texts;
    for (int i = 0; i < pieces; ++i) {
        texts.push_back("- Punto " + std::to_string(i + 1)
                        + ": raccomandazione di classe IIa, livello di evidenza B [Linee.pdf, Pag. 12].\n");
    }
    auto streamed = [&] {
        fake_gemini::ScriptedResponse response = fake_gemini::streamed_answer(texts, interval, 1000);
        response.delay = interval;  // the first piece, too, comes one interval after the request
        return response;
    };

    ServedBenchWindow served;
    VeltarisApp& window = served.window;
    fake_gemini::FakeGeminiServer& server = served.server;
    std::printf("%d pieces, one every %lld ms\n", pieces, static_cast<long long>(interval.count()));

    server.enqueue(streamed());
    const Run analysis = measure(
        window, window.trials_textbox, [&] { window.gen_trials_btn->click(); },
        [&] { return window.trials_textbox->text().startsWith(QStringLiteral("- Punto")); },
        "Analisi trial completata.");
    print("analysis pane", analysis);

    server.enqueue(streamed());
    const Run chat = measure(
        window, window.chat_history,
        [&] {
            window.question_entry->setText(QStringLiteral("Quale dose?"));
            QTest::keyClick(window.question_entry, Qt::Key_Return);
        },
        [&] { return window.chat_history->text().contains(QStringLiteral("[IA]: - Punto 1:")); },
        "Risposta Q&A generata.");
    print("chat", chat);

    for (const bool mid_stream : {true, false}) {
        fake_gemini::ScriptedResponse response = streamed();
        if (!mid_stream) {
            response.delay = std::chrono::hours(1);
        }
        server.enqueue(response);
        const std::size_t requests_before = server.request_count();
        window.gen_trials_btn->click();
        QElapsedTimer clock;
        longest_gap([&] {
            return mid_stream ? window.trials_textbox->text().startsWith(QStringLiteral("- Punto"))
                              : server.request_count() > requests_before;
        });
        clock.start();
        window.stop_btn->click();
        longest_gap([&] { return window.gen_trials_btn->isEnabled(); });
        std::printf("%-22s stop to unlocked window %5.0f ms, pane: \"...%s\"\n",
                    mid_stream ? "stop mid-stream" : "stop before any piece", static_cast<double>(clock.elapsed()),
                    qPrintable(window.trials_textbox->text().right(33)));
    }
    return 0;
}
