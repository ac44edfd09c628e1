// What one redraw of a growing answer costs the UI thread (median of 20 redraws, each 400
// characters longer, near the end of table answers of 20, 60 and 250 KB and of one table of 250 KB
// in an analysis pane, and of a 20 KB answer in a chat that holds 20 earlier answers).
// Then when an answer that the service streams in 50 pieces over 10 seconds first shows in an
// analysis pane and in the chat, against when the whole of it is there; how often the pane was
// redrawn, and the longest UI-thread gap meanwhile. Then how long the stop button takes to end
// such an answer and unlock the window, mid-stream and while the service is still silent.
//   stream_bench [PIECES] [SECONDS] [KILOBYTES OF THE ONE TABLE, 0 for none]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "app/widgets/text_pane.h"
#include "app/frame/theme.h"
#include "app/frame/veltaris_app.h"
#include "support/fake_gemini_server.h"
#include "served_bench_window.h"
#include "table_answer.h"
#include "ui_gap.h"
#include "window_widgets.h"
#include "bench_application.h"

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
    find_widget<QLabel>(window, "status_label")->clear();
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
        return find_widget<QLabel>(window, "status_label")->text() == QLatin1String(done_status);
    });
    run.whole_ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    return run;
}

// The median UI-thread time of the last 20 redraws of an answer growing by 400 characters, each
// shown and then painted.
template <typename PiecesOf>
double median_redraw_ms(VeltarisApp& window, TextPane* pane, const QString& answer, PiecesOf pieces_of)
{
    constexpr int redraws = 20;
    constexpr qsizetype step = 400;
    window.show_text_so_far(pane, pieces_of(answer.left(answer.size() - redraws * step)));
    QCoreApplication::processEvents();
    std::vector<double> times;
    for (int redraw = redraws - 1; redraw >= 0; --redraw) {
        QElapsedTimer clock;
        clock.start();
        window.show_text_so_far(pane, pieces_of(answer.left(answer.size() - redraw * step)));
        QCoreApplication::processEvents();
        times.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
    }
    std::nth_element(times.begin(), times.begin() + redraws / 2, times.end());
    return times[redraws / 2];
}

void measure_redraws(VeltarisApp& window, int table_kilobytes)
{
    find_widget<QTabWidget>(window, "tabview")->setCurrentIndex(2);
    for (const int kilobytes : {20, 60, 250}) {
        const QString answer = table_answer(kilobytes * 1024);
        const double ms = median_redraw_ms(window, find_widget<TextPane>(window, "trials_textbox"), answer,
                                           [](const QString& so_far) {
                                               return std::vector<TextPiece>{{so_far, true}};
                                           });
        std::printf("redraw of a %3d KB table answer in a pane      median %7.1f ms\n", kilobytes, ms);
    }
    if (table_kilobytes > 0) {
        const double ms = median_redraw_ms(window, find_widget<TextPane>(window, "trials_textbox"),
                                           long_table_answer(table_kilobytes * 1024), [](const QString& so_far) {
                                               return std::vector<TextPiece>{{so_far, true}};
                                           });
        std::printf("redraw of one table of %3d KB in a pane         median %7.1f ms\n", table_kilobytes, ms);
    }
    find_widget<QTabWidget>(window, "tabview")->setCurrentIndex(5);
    // The chat as its log gives it to the pane: the program's lines between the answers.
    std::vector<TextPiece> earlier{{QStringLiteral("Clinical Veltaris Chat\n"), false}};
    const QString earlier_answer = table_answer(5 * 1024);
    for (int question = 1; question <= 20; ++question) {
        earlier.back().text += QStringLiteral("\n[Utente]: Domanda %1?\n\n[IA]: ").arg(question);
        earlier.push_back({earlier_answer, true});
        earlier.push_back({QStringLiteral("\n%1\n").arg(QString(50, u'-')), false});
    }
    earlier.back().text += QStringLiteral("\n[Utente]: Ultima domanda?\n\n[IA]: ");
    const double ms = median_redraw_ms(window, find_widget<TextPane>(window, "chat_history"), table_answer(20 * 1024),
                                       [&](const QString& so_far) {
                                           std::vector<TextPiece> pieces = earlier;
                                           pieces.push_back({so_far, true});
                                           pieces.push_back({QStringLiteral("\n"), false});
                                           return pieces;
                                       });
    std::printf("redraw of a 20 KB answer after 20 in the chat   median %7.1f ms\n", ms);
}

void print(const char* what, const Run& run)
{
    std::printf("%-22s first text %7.0f ms   whole answer %7.0f ms   pane redraws %3d   longest UI gap %5.1f ms\n",
                what, run.first_text_ms, run.whole_ms, run.redraws, run.gap_ms);
}

}  // namespace

int main(int argc, char** argv)
{
    BenchApplication application(argc, argv);
    ai_engine::initialize();
    const int pieces = argc > 1 ? std::atoi(argv[1]) : 50;
    const int seconds = argc > 2 ? std::atoi(argv[2]) : 10;
    const int table_kilobytes = argc > 3 ? std::atoi(argv[3]) : 250;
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
    measure_redraws(window, table_kilobytes);
    std::printf("%d pieces, one every %lld ms\n", pieces, static_cast<long long>(interval.count()));

    server.enqueue(streamed());
    const Run analysis = measure(
        window, find_widget<TextPane>(window, "trials_textbox"),
        [&] { find_widget<QPushButton>(window, "gen_trials_btn")->click(); },
        [&] { return find_widget<TextPane>(window, "trials_textbox")->text().startsWith(QStringLiteral("- Punto")); },
        "Analisi trial completata.");
    print("analysis pane", analysis);

    server.enqueue(streamed());
    const Run chat = measure(
        window, find_widget<TextPane>(window, "chat_history"),
        [&] {
            find_widget<QLineEdit>(window, "question_entry")->setText(QStringLiteral("Quale dose?"));
            QTest::keyClick(find_widget<QLineEdit>(window, "question_entry"), Qt::Key_Return);
        },
        [&] {
            return find_widget<TextPane>(window, "chat_history")->text().contains(QStringLiteral("[IA]: - Punto 1:"));
        },
        "Risposta Q&A generata.");
    print("chat", chat);

    for (const bool mid_stream : {true, false}) {
        fake_gemini::ScriptedResponse response = streamed();
        if (!mid_stream) {
            response.delay = std::chrono::hours(1);
        }
        server.enqueue(response);
        const std::size_t requests_before = server.request_count();
        find_widget<QPushButton>(window, "gen_trials_btn")->click();
        QElapsedTimer clock;
        longest_gap([&] {
            return mid_stream
                       ? find_widget<TextPane>(window, "trials_textbox")->text().startsWith(QStringLiteral("- Punto"))
                       : server.request_count() > requests_before;
        });
        clock.start();
        find_widget<QPushButton>(window, "stop_btn")->click();
        longest_gap([&] { return find_widget<QPushButton>(window, "gen_trials_btn")->isEnabled(); });
        std::printf("%-22s stop to unlocked window %5.0f ms, pane: \"...%s\"\n",
                    mid_stream ? "stop mid-stream" : "stop before any piece", static_cast<double>(clock.elapsed()),
                    qPrintable(find_widget<TextPane>(window, "trials_textbox")->text().right(33)));
    }
    return 0;
}
