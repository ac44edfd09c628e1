// Whether the window stays responsive while a 250 KB table answer is exported as a web page and as
// a PDF (the longest UI-thread gap from the click to the closing message), and when a 10 MB answer
// arrives: the longest UI-thread gap while it reaches an analysis pane, while it reaches the chat,
// and while a short answer follows it into the chat, each against the same measure on the idle
// window, and rendered against the raw (plain) view. With 0 megabytes, only the exports.
//   answer_bench [MEGABYTES]
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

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

// Adds whole lines until the size reaches `bytes`, so the text overshoots by less than one line,
// and a target of 0 leaves just the heading. The size counts bytes, not characters: accented
// letters such as "è" take two each in UTF-8.
std::string long_answer(std::size_t bytes)
{
    std::string text = "# Risposta molto lunga\n";
    for (int line = 0; text.size() < bytes; ++line) {
        text += "- Riga " + std::to_string(line)
                + ": raccomandazione di classe IIa, livello di evidenza B; è così già dall'edizione precedente.\n";
    }
    return text;
}

// Both in ms. The total starts before the action; the gap covers the event loop that runs after
// it.
struct Run {
    double gap_ms;
    double total_ms;
};

template <typename Start>
Run measure(VeltarisApp& window, Start start, const char* done_status)
{
    find_widget<QLabel>(window, "status_label")->clear();
    QElapsedTimer total;
    total.start();
    start();
    const double gap = longest_gap(
        [&] { return find_widget<QLabel>(window, "status_label")->text() == QLatin1String(done_status); });
    return {gap, static_cast<double>(total.elapsed())};
}

void print(const char* what, const Run& run, double idle_gap, const Run* plain = nullptr)
{
    std::printf("%-50s longest gap %8.1f ms (%6.1f x idle)   total %7.0f ms", what, run.gap_ms, run.gap_ms / idle_gap,
                run.total_ms);
    if (plain != nullptr) {
        std::printf("   (gap %.2f x, total %.2f x plain)", run.gap_ms / plain->gap_ms, run.total_ms / plain->total_ms);
    }
    std::printf("\n");
}

// The median over three exports of the longest UI-thread gap, and of the whole export's time.
void measure_export(ServedBenchWindow& served, const char* suffix, double idle_gap)
{
    const QString answer = table_answer(250 * 1024);
    std::vector<double> gaps;
    std::vector<double> totals;
    for (int run = 0; run < 3; ++run) {
        const QString path = QString::fromStdString((served.directory.path() / "esportato.").string()) + suffix;
        served.desktop.files_to_save.push_back(path);
        const std::size_t messages = served.desktop.messages.size();
        QElapsedTimer total;
        total.start();
        QTimer::singleShot(0, &served.window, [&] {
            served.window.export_results(answer, QStringLiteral("esportato.md"), QStringLiteral("Trial"), true);
        });
        gaps.push_back(longest_gap([&] { return served.desktop.messages.size() > messages; }));
        totals.push_back(static_cast<double>(total.elapsed()));
    }
    std::sort(gaps.begin(), gaps.end());
    std::sort(totals.begin(), totals.end());
    std::printf("export of a 250 KB table answer as %-4s longest gap %8.1f ms (%6.1f x idle)   total %7.0f ms\n",
                suffix, gaps[1], gaps[1] / idle_gap, totals[1]);
}

}  // namespace

int main(int argc, char** argv)
{
    BenchApplication application(argc, argv);
    ai_engine::initialize();
    const std::size_t megabytes = argc > 1 ? static_cast<std::size_t>(std::atoi(argv[1])) : 10;
    const std::string answer = long_answer(megabytes * 1024 * 1024);

    ServedBenchWindow served;
    VeltarisApp& window = served.window;
    fake_gemini::FakeGeminiServer& server = served.server;

    const double idle_gap = longest_gap([] { return true; }, 2000);
    std::printf("%zu MB answer; longest UI-thread gap while idle %.1f ms\n", megabytes, idle_gap);
    for (const char* suffix : {"html", "pdf"}) {
        measure_export(served, suffix, idle_gap);
    }
    if (megabytes == 0) {
        return 0;
    }

    // Each twice: in the raw view, which shows the plain text as the panes did before answers were
    // rendered, and rendered.
    const auto show_raw = [&](TextPane* pane, bool raw) {
        window.update_textbox(pane, QStringLiteral("-"));
        find_widget<QCheckBox>(window, (pane->objectName() + QStringLiteral("_raw_view")).toLatin1().constData())
            ->setChecked(raw);
    };
    const auto analyse = [&] { find_widget<QPushButton>(window, "gen_trials_btn")->click(); };
    show_raw(find_widget<TextPane>(window, "trials_textbox"), true);
    server.enqueue(fake_gemini::text_answer(answer));
    const Run plain_pane = measure(window, analyse, "Analisi trial completata.");
    print("into an analysis pane, raw view (plain)", plain_pane, idle_gap);
    show_raw(find_widget<TextPane>(window, "trials_textbox"), false);
    server.enqueue(fake_gemini::text_answer(answer));
    const Run rendered_pane = measure(window, analyse, "Analisi trial completata.");
    print("into an analysis pane, rendered", rendered_pane, idle_gap, &plain_pane);

    const auto ask = [&] {
        find_widget<QLineEdit>(window, "question_entry")->setText(QStringLiteral("Quale dose?"));
        QTest::keyClick(find_widget<QLineEdit>(window, "question_entry"), Qt::Key_Return);
    };
    Run plain_long{};
    Run plain_short{};
    for (const bool raw : {true, false}) {
        served.desktop.yes_no_answers.push_back(true);
        window.clear_chat();
        find_widget<QCheckBox>(window, "chat_history_raw_view")->setChecked(raw);
        server.enqueue(fake_gemini::text_answer(answer));
        const Run long_answer_run = measure(window, ask, "Risposta Q&A generata.");
        server.enqueue(fake_gemini::text_answer("Risposta breve."));
        const Run short_answer_run = measure(window, ask, "Risposta Q&A generata.");
        if (raw) {
            plain_long = long_answer_run;
            plain_short = short_answer_run;
            print("into the chat, raw view (plain)", long_answer_run, idle_gap);
            print("a short answer after it, raw view (plain)", short_answer_run, idle_gap);
        } else {
            print("into the chat, rendered", long_answer_run, idle_gap, &plain_long);
            print("a short answer after it, rendered", short_answer_run, idle_gap, &plain_short);
        }
    }
    return 0;
}
