// Two hundred documents of mixed formats in one set, 20,000 pages in all, loaded through the
// window: whether every document arrives, the longest UI-thread gap against the idle window's,
// the total time, and the peak resident memory against the idle window's and the corpus size.
//   large_set_bench
//
// Pages as the window counts them (pages of a PDF, paragraphs of a DOCX, sheets of an XLSX):
// 160 PDFs of 118 pages of about 4 KB of text = 18,880; 20 DOCX of 11 sections, a heading and
// three paragraphs each = 880; 20 XLSX of 12 sheets of 40 rows = 240. The documents are written by
// a child process, so that their making does not count in this process's peak memory.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>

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

constexpr int pdf_documents = 160;
constexpr int pdf_pages = 118;
constexpr int docx_documents = 20;
constexpr int docx_sections = 11;
constexpr int docx_paragraphs = 3;  // after each heading
constexpr int xlsx_documents = 20;
constexpr int xlsx_sheets = 12;
constexpr int xlsx_rows = 40;

// Goes unescaped into PDF strings and into XML, so it must stay free of parentheses, backslashes,
// ampersands and angle brackets.
const std::string sentence = "raccomandazione di classe I, livello di evidenza A, per la terapia con il farmaco";

// Builds a PDF content stream: one text object in 10-point type that starts at height 800 and
// moves down 12 after each line. The 50th line lies at 800 - 49 * 12 = 212, still on the page. F1
// must be a font name that the page's resources define. The three numbers make each line of the
// set's PDFs distinct.
std::string pdf_page(int document, int page)
{
    std::string content = "BT /F1 10 Tf 50 800 Td 12 TL ";
    for (int line = 0; line < 50; ++line) {
        content += "(Documento " + std::to_string(document) + " pagina " + std::to_string(page) + " riga "
                   + std::to_string(line) + ": " + sentence + ".) Tj T* ";
    }
    return content + "ET";
}

// Gives the body paragraphs without the enclosing document element. Titolo1 must match the styleId
// in write_documents, or the headings refer to a style that does not exist. One body has 11 * (1 +
// 3) = 44 paragraphs.
std::string docx_body(int document)
{
    std::string body;
    for (int section = 0; section < docx_sections; ++section) {
        body += R"(<w:p><w:pPr><w:pStyle w:val="Titolo1"/></w:pPr><w:r><w:t>Capitolo )" + std::to_string(section)
                + "</w:t></w:r></w:p>";
        for (int paragraph = 0; paragraph < docx_paragraphs; ++paragraph) {
            std::string text = "Documento " + std::to_string(document) + ", paragrafo " + std::to_string(paragraph);
            for (int i = 0; i < 8; ++i) {
                text += ": " + sentence;
            }
            body += "<w:p><w:r><w:t>" + text + ".</w:t></w:r></w:p>";
        }
    }
    return body;
}

// Each row holds two inline strings and two numbers, so the cells need no shared string table. Row
// 3 of sheet 0 in document 5 reads "Studio 5-0-3", the sentence, 51 and 0.3.
std::vector<fixtures::SheetFixture> xlsx_sheets_of(int document)
{
    std::vector<fixtures::SheetFixture> sheets;
    for (int sheet = 0; sheet < xlsx_sheets; ++sheet) {
        std::string data;
        // Starts at 1 because row numbers and cell references in a sheet are 1-based.
        for (int row = 1; row <= xlsx_rows; ++row) {
            const std::string r = std::to_string(row);
            data += R"(<row r=")" + r + R"("><c r="A)" + r + R"(" t="inlineStr"><is><t>Studio )"
                    + std::to_string(document) + "-" + std::to_string(sheet) + "-" + r + R"(</t></is></c><c r="B)" + r
                    + R"(" t="inlineStr"><is><t>)" + sentence + R"(</t></is></c><c r="C)" + r + R"("><v>)"
                    + std::to_string(row * 17) + R"(</v></c><c r="D)" + r + R"("><v>0.)" + r + "</v></c></row>";
        }
        sheets.push_back({"Foglio" + std::to_string(sheet + 1), data, "", ""});
    }
    return sheets;
}

// Writes the set, interleaving the formats as a user's folder would, and gives the paths.
std::vector<std::string> write_documents(const std::filesystem::path& directory)
{
    std::vector<std::string> paths;
    // The id is localised, while "heading 1" is the built-in name of the style, by which a reader
    // can tell a heading whatever the language of the id.
    const std::string heading_style = R"(<w:style w:type="paragraph" w:styleId="Titolo1"><w:name w:val="heading 1"/>)"
                                      R"(</w:style>)";
    for (int document = 0; document < pdf_documents; ++document) {
        std::vector<std::string> pages;
        for (int page = 0; page < pdf_pages; ++page) {
            pages.push_back(pdf_page(document, page));
        }
        paths.push_back((directory / ("linea_guida_" + std::to_string(document) + ".pdf")).string());
        fixtures::write_file(paths.back(), fixtures::pdf(pages));
        // Documents 0, 8, ..., 152 are each followed by one DOCX and one XLSX, numbered 0 to 19.
        // The 20 of each kind thus follow from 160 / 8: another number of PDFs changes them too.
        if (document % 8 == 0) {
            const int other = document / 8;
            paths.push_back((directory / ("nota_" + std::to_string(other) + ".docx")).string());
            fixtures::write_zip(paths.back(), fixtures::docx_parts(docx_body(other), heading_style));
            paths.push_back((directory / ("studi_" + std::to_string(other) + ".xlsx")).string());
            fixtures::write_zip(paths.back(), fixtures::xlsx_parts(xlsx_sheets_of(other), "", ""));
        }
    }
    return paths;
}

double megabytes(double bytes) { return bytes / (1024.0 * 1024.0); }

// The highest resident size since the process began; it never falls. Linux gives ru_maxrss in
// units of 1024 bytes, and RUSAGE_SELF leaves out the child that wrote the documents.
double peak_resident_bytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) * 1024.0;
}

// The second field of statm is the resident size in pages, hence the page size as factor. If the
// file cannot be read, the result is 0.
double current_resident_bytes()
{
    long total = 0;
    long resident = 0;
    std::ifstream("/proc/self/statm") >> total >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

}  // namespace

int main(int argc, char** argv)
{
    TemporaryDirectory directory;
    const pid_t writer = fork();
    if (writer == 0) {
        write_documents(directory.path());
        _exit(0);
    }
    int writer_status = 0;
    waitpid(writer, &writer_status, 0);
    std::vector<std::string> paths;
    std::uintmax_t input_bytes = 0;
    for (const auto& entry : std::filesystem::directory_iterator(directory.path())) {
        paths.push_back(entry.path().string());
        input_bytes += entry.file_size();
    }

    BenchApplication application(argc, argv);
    BenchWindow bench(directory.path(), QSize(1200, 800));
    VeltarisApp& window = bench.window;
    FakeDesktop& desktop = bench.desktop;
    const double idle_gap = longest_gap([] { return true; }, 2000);
    const double idle_resident = current_resident_bytes();

    QStringList chosen;
    for (const std::string& path : paths) {
        chosen << QString::fromStdString(path);
    }
    desktop.files_to_open.push_back(chosen);
    QElapsedTimer total;
    total.start();
    find_widget<QPushButton>(window, "upload_other_btn")->click();
    const double busy_gap = longest_gap(
        [&] { return find_widget<QPushButton>(window, "upload_other_btn")->isEnabled(); });
    const double busy_ms = static_cast<double>(total.elapsed());
    const double peak_resident = peak_resident_bytes();
    const double after_gap = longest_gap([] { return true; }, 2000);

    long long pages = 0;
    for (const auto& record : WindowProbe(window).other_stats()) {
        pages += record.pages_or_sections;
    }
    const auto corpus_bytes = static_cast<double>(WindowProbe(window).other_corpus_text().size());
    std::printf("%zu documents chosen, %zu loaded, %lld pages, %.1f MB of files, %.1f MB of corpus text\n",
                paths.size(), WindowProbe(window).other_stats().size(), pages,
                megabytes(static_cast<double>(input_bytes)), megabytes(corpus_bytes));
    std::printf("messages shown: %zu; status: %s\n", desktop.messages.size(),
                qPrintable(find_widget<QLabel>(window, "status_label")->text()));
    std::printf("loaded in                                 %8.0f ms\n", busy_ms);
    std::printf("longest UI-thread gap, idle before        %8.1f ms\n", idle_gap);
    std::printf("longest UI-thread gap while loading       %8.1f ms (%.1f x idle)\n", busy_gap, busy_gap / idle_gap);
    std::printf("longest UI-thread gap, idle after         %8.1f ms\n", after_gap);
    std::printf("resident memory, idle window              %8.1f MB\n", megabytes(idle_resident));
    std::printf("peak resident memory                      %8.1f MB (%.2f x corpus, %.2f x files)\n",
                megabytes(peak_resident), peak_resident / corpus_bytes,
                peak_resident / static_cast<double>(input_bytes));
    std::printf("peak above the idle window                %8.1f MB (%.2f x corpus)\n",
                megabytes(peak_resident - idle_resident), (peak_resident - idle_resident) / corpus_bytes);
    std::printf("resident memory after loading             %8.1f MB\n", megabytes(current_resident_bytes()));
    return WindowProbe(window).other_stats().size() == paths.size() && desktop.messages.empty() ? 0 : 1;
}
