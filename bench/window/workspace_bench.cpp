// Reopening a saved workspace of 20 PDFs of 100 pages and a 20-page scanned PDF: from the start of a
// new process, and from the window's construction in this one, to the window usable with every
// document read and the overviews shown, against the first loading of the same documents in the
// same run. Then the scanned PDF alone, read a second
// time through the document cache against its first reading, and the sizes of the workspace
// database and of the cache for that example.
//   workspace_bench [DOCUMENTS] [PAGES] [SCANNED_PAGES]
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QStringList>

#include "app/frame/texts.h"
#include "app/frame/theme.h"
#include "app/frame/veltaris_app.h"
#include "app/widgets/scrollable_frame.h"
#include "fake_credential_store.h"
#include "fake_desktop.h"
#include "fixtures.h"
#include "scanned_documents.h"
#include "temporary_directory.h"
#include "workspace_store/document_cache.h"
#include "workspace_store/storage_paths.h"
#include "window_probe.h"
#include "shown_overviews.h"
#include "window_widgets.h"
#include "bench_application.h"

namespace {

std::string page_text(int document, int page)
{
    std::string content = "BT /F1 10 Tf 50 800 Td 12 TL ";
    for (int line = 0; line < 50; ++line) {
        content += "(Documento " + std::to_string(document) + " pagina " + std::to_string(page) + " riga "
                   + std::to_string(line) + ": raccomandazione di classe I, livello di evidenza A.) Tj T* ";
    }
    return content + "ET";
}

std::uintmax_t size_with_log(const std::filesystem::path& file)
{
    std::uintmax_t total = 0;
    for (const char* suffix : {"", "-wal"}) {
        std::error_code missing;
        const auto size = std::filesystem::file_size(file.string() + suffix, missing);
        total += missing ? 0 : size;
    }
    return total;
}

// Waits, serving the window's events, until it is usable with a row for every document read.
void wait_until_ready(VeltarisApp& window, std::size_t documents)
{
    while (window.controls_locked()
           || find_widget<ScrollableFrame>(window, "files_scroll_frame")->rows().size() != documents) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

std::int64_t monotonic_ns()
{
    struct timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// The process started by the benchmark to reopen the workspace as a user's start does: prints the
// system's monotonic time when the window is usable, and whether the overviews are shown.
int reopen_in_this_process(int argc, char** argv, std::size_t documents)
{
    BenchApplication application(argc, argv);
    FakeCredentialStore store;
    FakeDesktop desktop;
    VeltarisApp window(desktop, store);
    window.show();
    wait_until_ready(window, documents);
    const std::int64_t ready = monotonic_ns();
    const bool overviews = shown_guidelines_overview(window) != QString::fromUtf8(texts::no_guidelines_loaded)
                           && shown_guidelines_overview(window) != QString::fromUtf8(texts::guidelines_summary_pending);
    std::printf("%lld %d\n", static_cast<long long>(ready), overviews ? 1 : 0);
    std::fflush(stdout);
    std::_Exit(0);
}

// Runs this program again to reopen the workspace; the milliseconds from just before its start to
// its window usable, or a negative number when that did not work.
double reopen_in_new_process(const char* program, std::size_t documents, bool& overviews)
{
    const std::string command = std::string("'") + program + "' --reopen " + std::to_string(documents);
    const std::int64_t started = monotonic_ns();
    FILE* child = ::popen(command.c_str(), "r");
    if (child == nullptr) {
        return -1;
    }
    long long ready = 0;
    int shown = 0;
    const int fields = std::fscanf(child, "%lld %d", &ready, &shown);
    if (::pclose(child) != 0 || fields != 2) {
        return -1;
    }
    overviews = shown == 1;
    return static_cast<double>(ready - started) / 1e6;
}

}  // namespace

int main(int argc, char** argv)
{
    BenchApplication::run_offscreen_unless_chosen();
    if (argc == 3 && std::string(argv[1]) == "--reopen") {
        return reopen_in_this_process(argc, argv, static_cast<std::size_t>(std::atoll(argv[2])));
    }
    TemporaryDirectory directory;
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString((directory.path() / "data").string()));
    qputenv("XDG_CACHE_HOME", QByteArray::fromStdString((directory.path() / "cache").string()));
    BenchApplication application(argc, argv);
    const int documents = argc > 1 ? std::atoi(argv[1]) : 20;
    const int pages = argc > 2 ? std::atoi(argv[2]) : 100;
    const int scanned_pages = argc > 3 ? std::atoi(argv[3]) : 20;

    ScopedWorkingDirectory working_directory(directory.path());
    std::vector<std::string> paths;
    for (int document = 0; document < documents; ++document) {
        std::vector<std::string> contents;
        for (int page = 0; page < pages; ++page) {
            contents.push_back(page_text(document, page));
        }
        paths.push_back((directory.path() / ("linea_guida_" + std::to_string(document) + ".pdf")).string());
        fixtures::write_file(paths.back(), fixtures::pdf(contents));
    }
    const std::string scanned = (directory.path() / "scansione.pdf").string();
    fixtures::write_file(scanned, fixtures::scanned_guideline_pdf(scanned_pages));
    paths.push_back(scanned);

    FakeCredentialStore store;
    FakeDesktop desktop;
    double first_ms = 0;
    {
        VeltarisApp window(desktop, store);
        window.show();
        QCoreApplication::processEvents();
        QElapsedTimer first;
        first.start();
        QStringList chosen;
        for (const std::string& path : paths) {
            chosen << QString::fromStdString(path);
        }
        desktop.files_to_open.push_back(chosen);
        find_widget<QPushButton>(window, "upload_btn")->click();
        wait_until_ready(window, paths.size());
        first_ms = static_cast<double>(first.elapsed());
        window.save_workspace_now();
    }
    // Before this process opens the workspace again, which would leave it read-only for the other.
    bool process_overviews = false;
    const QByteArray program = QCoreApplication::applicationFilePath().toLocal8Bit();
    const double process_ms = reopen_in_new_process(program.constData(), paths.size(), process_overviews);

    // The CPU time of every thread of the process, so that a busy machine can be told from our own work.
    const std::clock_t reopen_cpu = std::clock();
    QElapsedTimer reopen;
    reopen.start();
    VeltarisApp window(desktop, store);
    window.show();
    wait_until_ready(window, paths.size());
    const double reopen_ms = static_cast<double>(reopen.elapsed());
    const double reopen_cpu_ms = 1000.0 * static_cast<double>(std::clock() - reopen_cpu) / CLOCKS_PER_SEC;
    const bool overviews = shown_guidelines_overview(window) != QString::fromUtf8(texts::no_guidelines_loaded)
                           && shown_guidelines_overview(window) != QString::fromUtf8(texts::guidelines_summary_pending);

    // The scanned PDF alone, through a cache of its own: first read, then from the cache.
    workspace_store::CacheUse alone{directory.path() / "alone" / "documenti.sqlite"};
    QElapsedTimer scan;
    scan.start();
    const auto fresh = workspace_store::read_documents(alone, {scanned}, {});
    const double scan_first_ms = static_cast<double>(scan.restart());
    const auto cached = workspace_store::read_documents(alone, {scanned}, {});
    const double scan_second_ms = static_cast<double>(scan.elapsed());

    std::printf("%d PDFs x %d pages + a %d-page scan (%zu corpus bytes)\n", documents, pages, scanned_pages,
                WindowProbe(window).corpus_text().size());
    std::printf("first loading                          %8.0f ms\n", first_ms);
    std::printf("reopening from a new process's start%s %8.0f ms\n",
                process_overviews ? ", overviews shown" : " (NO OVERVIEWS)", process_ms);
    std::printf("reopening, window usable%s %8.0f ms\n", overviews ? " with overviews " : " (NO OVERVIEWS) ",
                reopen_ms);
    std::printf("reopening, CPU time of all threads     %8.0f ms\n", reopen_cpu_ms);
    std::printf("ratio reopening / first loading        %8.4f (new process %.4f)\n", reopen_ms / first_ms,
                process_ms / first_ms);
    std::printf("scanned PDF, first reading             %8.0f ms\n", scan_first_ms);
    std::printf("scanned PDF, second reading            %8.1f ms (same text: %s)\n", scan_second_ms,
                cached.front().text == fresh.front().text ? "yes" : "NO");
    std::printf("ratio second / first                   %8.4f\n", scan_second_ms / scan_first_ms);
    std::printf("workspace database                     %8.1f KiB\n",
                static_cast<double>(size_with_log(workspace_store::workspace_database_file())) / 1024);
    std::printf("document cache                         %8.1f MiB (corpus %.1f MiB)\n",
                static_cast<double>(size_with_log(workspace_store::document_cache_file())) / 1048576,
                static_cast<double>(WindowProbe(window).corpus_text().size()) / 1048576);
    return 0;
}
