// Whether the window stays responsive while a large document set is extracted: the longest gap
// between the ticks of a 5 ms timer on the UI thread, during the processing and, as the peer,
// while the window idles for as long.
//   bench_loading [DOCUMENTS] [PAGES]
#include <cstdio>
#include <string>
#include <vector>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QStringList>

#include "app/frame/theme.h"
#include "app/frame/veltaris_app.h"
#include "fixtures.h"
#include "temporary_directory.h"
#include "ui_gap.h"
#include "window_widgets.h"
#include "window_probe.h"
#include "bench_application.h"
#include "bench_window.h"

namespace {

// One PDF text object of 50 lines, 12 units apart from height 800 down. Document, page and line
// numbers keep the lines distinct, so no two pages have the same text.
std::string page_text(int document, int page)
{
    std::string content = "BT /F1 10 Tf 50 800 Td 12 TL ";
    for (int line = 0; line < 50; ++line) {
        content += "(Documento " + std::to_string(document) + " pagina " + std::to_string(page) + " riga "
                   + std::to_string(line) + ": raccomandazione di classe I, livello di evidenza A.) Tj T* ";
    }
    return content + "ET";
}

}  // namespace

int main(int argc, char** argv)
{
    BenchApplication application(argc, argv);
    const int documents = argc > 1 ? std::atoi(argv[1]) : 20;
    const int pages = argc > 2 ? std::atoi(argv[2]) : 100;

    TemporaryDirectory directory;
    std::vector<std::string> paths;
    for (int document = 0; document < documents; ++document) {
        std::vector<std::string> contents;
        for (int page = 0; page < pages; ++page) {
            contents.push_back(page_text(document, page));
        }
        paths.push_back((directory.path() / ("linea_guida_" + std::to_string(document) + ".pdf")).string());
        fixtures::write_file(paths.back(), fixtures::pdf(contents));
    }

    BenchWindow bench(directory.path());
    VeltarisApp& window = bench.window;

    QElapsedTimer total;
    total.start();
    QStringList chosen;
    for (const std::string& path : paths) {
        chosen << QString::fromStdString(path);
    }
    bench.desktop.files_to_open.push_back(chosen);
    find_widget<QPushButton>(window, "upload_btn")->click();
    const double busy_gap = longest_gap(
        [&] { return find_widget<QLabel>(window, "status_label")->text().startsWith("Caricati"); });
    const double busy_ms = static_cast<double>(total.elapsed());
    const double idle_gap = longest_gap([] { return true; }, busy_ms);

    std::printf("%d PDFs x %d pages extracted in %.0f ms (%zu corpus bytes)\n", documents, pages, busy_ms,
                WindowProbe(window).corpus_text().size());
    std::printf("longest UI-thread gap while processing %8.1f ms\n", busy_gap);
    std::printf("longest UI-thread gap while idle       %8.1f ms\n", idle_gap);
    std::printf("ratio processing / idle                %8.2f\n", busy_gap / idle_gap);
    return 0;
}
