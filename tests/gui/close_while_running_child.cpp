// A window closed while one kind of background work runs, in a process of its own: the test that
// starts this program reads its exit status and its standard error, where a sanitizer reports.
//
//   close_while_running_child WORK ENDING
//
// WORK: processing_with_ocr, streamed_answer, topic_detection, parts_waiting_for_limits, export.
// ENDING: "program" closes the window and ends the process as the program does, without running
// destructors; "deleted" closes and destroys the window as the tests do, lets the work end after it,
// then ends normally, so that LeakSanitizer looks at what is left.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "app/frame/background.h"
#include "app/frame/theme.h"
#include "app/widgets/text_pane.h"
#include "document_files.h"
#include "scanned_documents.h"
#include "served_window.h"
#include "window_widgets.h"

namespace {

using namespace std::chrono_literals;

// The exit statuses of a child that could not do what it was asked.
constexpr int usage_error = 2;
constexpr int work_never_ran = 3;
constexpr int workers_never_ended = 4;

// Lets the events run until `done` holds; false once `limit` has passed.
bool run_until(const std::function<bool()>& done, std::chrono::milliseconds limit)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > limit.count()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

// A guideline of 40 pages of about a thousand characters, read before: over a budget of 12,000 tokens.
// A guideline of 40 pages of about a thousand characters each.
std::string long_guideline_pdf()
{
    std::vector<std::string> pages;
    for (int page = 1; page <= 40; ++page) {
        std::string content = "BT /F1 10 Tf 72 760 Td 12 TL";
        for (int line = 0; line < 25; ++line) {
            content += " (Testo di prova della pagina " + std::to_string(page) + " riga " + std::to_string(line)
                       + ") '";
        }
        pages.push_back(content + " ET");
    }
    return fixtures::pdf(pages);
}

const std::string topic_answer = R"({"topic_title": "Scompenso cardiaco", "lg_details": "Dettagli"})";

// Starts the work and lets it run until it is surely under way; false when it never got there.
bool start_work(const std::string& work, ServedWindow& served)
{
    VeltarisApp& window = served.window();
    const std::string dir = served.harness.directory.path().string();
    if (work == "processing_with_ocr") {
        const std::string scan = dir + "/scansione.pdf";
        fixtures::write_file(scan, fixtures::scanned_guideline_pdf(2));
        set_ticked(find_widget<QCheckBox>(window, "ocr_checkbox"), true);
        drop_files(find_widget<ScrollableFrame>(window, "files_scroll_frame"), {QString::fromStdString(scan)});
        return run_until(
            [&] {
                return find_widget<QLabel>(window, "status_label")->text().startsWith(QStringLiteral("Lettura OCR"));
            },
            120s);
    }
    if (work == "streamed_answer") {
        if (!make_ready_for_runs(served)) {
            return false;
        }
        served.server().enqueue(fake_gemini::streamed_answer({"Uno, ", "due."}, 2s));
        QTest::mouseClick(find_widget<QPushButton>(window, "gen_trials_btn"), Qt::LeftButton);
        return run_until(
            [&] { return find_widget<TextPane>(window, "trials_textbox")->text() == QStringLiteral("Uno, "); }, 60s);
    }
    if (work == "topic_detection") {
        type_into(find_widget<QLineEdit>(window, "api_key_entry"), QStringLiteral("AIzaTest"));
        fake_gemini::ScriptedResponse late = fake_gemini::text_answer(topic_answer);
        late.delay = 2s;
        served.server().enqueue(late);
        drop_files(find_widget<ScrollableFrame>(window, "files_scroll_frame"),
                   {QString::fromStdString(write_pdf(dir, "a.pdf", "Linea guida A"))});
        return run_until([&] { return served.server().request_count() == 1; }, 60s);
    }
    if (work == "parts_waiting_for_limits") {
        const std::string guideline = dir + "/a.pdf";
        fixtures::write_file(guideline, long_guideline_pdf());
        if (!load_documents(window, "files_scroll_frame", {QString::fromStdString(guideline)})) {
            return false;
        }
        type_into(find_widget<QLineEdit>(window, "api_key_entry"), QStringLiteral("AIzaTest"));
        // The first part's answer uses 12,000 tokens: the second part does not fit in this minute's 14,000.
        served.server().enqueue(fake_gemini::streamed_answer({"Parte uno"}, 0ms, 12'000));
        QTest::mouseClick(find_widget<QPushButton>(window, "gen_trials_btn"), Qt::LeftButton);
        return run_until(
            [&] {
                return find_widget<TextPane>(window, "trials_textbox")
                    ->text()
                    .contains(QStringLiteral("In attesa dei limiti"));
            },
            60s);
    }
    if (work == "export") {
        QString answer;
        for (int row = 0; row < 4000; ++row) {
            answer += QStringLiteral("- **Riga %1**: ramipril 5 mg, [a.pdf, Pagina %1]\n").arg(row);
        }
        window.show_answer(find_widget<TextPane>(window, "trials_textbox"), answer, true);
        window.enable_all_controls();
        served.desktop().files_to_save.push_back(QString::fromStdString(dir + "/esportazione.pdf"));
        QTest::mouseClick(find_widget<QPushButton>(window, "export_trials_btn"), Qt::LeftButton);
        return running_workers > 0;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        return usage_error;
    }
    const std::string work = argv[1];
    const std::string ending = argv[2];
    if (ending != "program" && ending != "deleted") {
        return usage_error;
    }
    ai_engine::initialize();
    QApplication application(argc, argv);
    theme::apply(application);
    const std::string config =
        work == "parts_waiting_for_limits"
            ? R"({"request_token_budget": 12000, "per_minute_token_limits": {"gemini-2.5-flash": 14000}})"
            : "{}";
    auto served = std::make_unique<ServedWindow>(config);
    served->window().show();
    if (!start_work(work, *served)) {
        return work_never_ran;
    }

    if (ending == "program") {
        QTimer::singleShot(0, &served->window(), &QWidget::close);
        const int status = QApplication::exec();
        std::fflush(nullptr);
        std::_Exit(status);
    }

    served->window().close();
    served->harness.window.reset();
    if (!run_until([] { return running_workers == 0; }, 180s)) {
        return workers_never_ended;
    }
    // What the workers posted reaches the event loop, as in a program that goes on after the window;
    // a finished export thread deletes itself there too.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    served.reset();
    return EXIT_SUCCESS;
}
