#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/utf8.h"
#include "document_processor/document_processor.h"
#include "document_processor/ocr_engine.h"
#include "document_processor/pdf_reader.h"
#include "document_processor/tesseract_library.h"
#include "fixtures.h"
#include "scanned_documents.h"

using document_processor::ExtractionOptions;
using document_processor::ExtractionProgress;
using document_processor::ExtractionStopped;
using document_processor::GreyImage;
using document_processor::OcrEngine;
using document_processor::OcrProblem;
using document_processor::process_documents;

namespace {

std::u32string code_points(const std::string& text)
{
    std::u32string points;
    std::size_t position = 0;
    while (position < text.size()) {
        points += utf8::decode(text, position);
    }
    return points;
}

// Edits (insertions, deletions, substitutions) that turn `read` into `truth`, per character of `truth`.
double character_error_rate(const std::string& truth, const std::string& read)
{
    const std::u32string a = code_points(truth);
    const std::u32string b = code_points(read);
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) {
        row[j] = j;
    }
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return static_cast<double>(row[b.size()]) / static_cast<double>(a.size());
}

std::string joined_lines(const std::vector<std::string>& lines = fixtures::guideline_lines())
{
    std::string text;
    for (const auto& line : lines) {
        text += (text.empty() ? "" : "\n") + line;
    }
    return text;
}

std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Where Debian installs the recogniser's data.
const std::filesystem::path installed_data = "/usr/share/tesseract-ocr/5/tessdata";

// The recogniser looks for its data where TESSDATA_PREFIX says while this lives: a directory that
// holds only the named data files of the installed ones.
class PartialRecogniserData {
public:
    explicit PartialRecogniserData(const std::vector<std::string>& kept)
    {
        for (const auto& name : kept) {
            std::filesystem::create_symlink(installed_data / (name + ".traineddata"),
                                            directory_.path(name + ".traineddata"));
        }
        if (const char* value = std::getenv("TESSDATA_PREFIX")) {
            previous_ = value;
        }
        setenv("TESSDATA_PREFIX", directory_.path("").c_str(), 1);
    }
    ~PartialRecogniserData()
    {
        if (previous_) {
            setenv("TESSDATA_PREFIX", previous_->c_str(), 1);
        } else {
            unsetenv("TESSDATA_PREFIX");
        }
    }
    PartialRecogniserData(const PartialRecogniserData&) = delete;
    PartialRecogniserData& operator=(const PartialRecogniserData&) = delete;

    std::string prefix() const { return directory_.path(""); }

private:
    fixtures::TempDir directory_;
    std::optional<std::string> previous_;
};

// The text between a page's markers.
std::string page_text(const std::string& corpus, int page, const std::string& name)
{
    const std::string start = "\n--- INIZIO PAGINA " + std::to_string(page) + " DI " + name + " ---\n";
    const std::string end = "\n--- FINE PAGINA " + std::to_string(page) + " DI " + name + " ---\n";
    const std::size_t from = corpus.find(start);
    const std::size_t to = corpus.find(end);
    if (from == std::string::npos || to == std::string::npos || to < from + start.size()) {
        return "<no page " + std::to_string(page) + ">";
    }
    return corpus.substr(from + start.size(), to - from - start.size());
}

// The ink outside the text layer's words tells a scan, stamped or not, from a blank page and from a
// page of a few words of text.
TEST(ScannedPages, AreToldByTheInkOutsideTheirTextLayer)
{
    fixtures::TempDir dir;
    fixtures::write_file(dir.path("pagine.pdf"), fixtures::mixed_pdf("TSBM"));
    const document_processor::PdfReader pdf(dir.path("pagine.pdf"));
    EXPECT_EQ(pdf.ink_outside_words(0), 0.0);
    EXPECT_GT(pdf.ink_outside_words(1), 0.01);
    EXPECT_EQ(pdf.ink_outside_words(2), 0.0);
    EXPECT_GT(pdf.ink_outside_words(3), 0.01);
}

// A text page, a scanned guideline page, a blank page and a scanned page with a stamp in its text
// layer: the scans' texts are read off their images between the usual markers and counted; the
// blank page stays empty and is not given to the recogniser.
TEST(ScannedPages, AreReadBetweenTheirMarkersAndCounted)
{
    fixtures::TempDir dir;
    const std::string name = "scansione.pdf";
    const std::string path = dir.path(name);
    fixtures::write_file(path, fixtures::mixed_pdf("TSBM"));

    ExtractionProgress progress;
    ExtractionOptions options;
    options.progress = &progress;
    const auto [corpus, records] = process_documents({path}, options);

    ASSERT_EQ(records.size(), 1u);
    const std::string first = page_text(corpus, 1, name);
    const std::string scanned = page_text(corpus, 2, name);
    EXPECT_EQ(first, "Pagina 1 con testo\n\n");
    EXPECT_EQ(page_text(corpus, 3, name), "");
    const double error_rate = character_error_rate(joined_lines(), scanned);
    EXPECT_LE(error_rate, 0.02) << scanned;
    const std::string stamped = page_text(corpus, 4, name);
    EXPECT_NE(stamped.find(fixtures::guideline_lines().front()), std::string::npos) << stamped;
    EXPECT_NE(stamped.find("Copia scansionata"), std::string::npos) << stamped;
    EXPECT_EQ(records[0].ocr_pages, 2);
    EXPECT_EQ(records[0].ocr_unread_pages, 0);
    EXPECT_EQ(records[0].pages_or_sections, 4);
    EXPECT_EQ(records[0].char_count,
              static_cast<std::int64_t>(utf8::length(first) + utf8::length(scanned) + utf8::length(stamped)));
    EXPECT_EQ(progress.pages_done, 4);
    EXPECT_EQ(progress.scanned_total, 2);
    EXPECT_EQ(progress.scanned_done, 2);

    options.ocr = false;
    const auto [plain_corpus, plain_records] = process_documents({path}, options);
    EXPECT_EQ(page_text(plain_corpus, 2, name), "");
    EXPECT_EQ(plain_records[0].ocr_pages, 0);
    EXPECT_EQ(page_text(plain_corpus, 4, name), "Copia scansionata il 12/03/2024\n\n");
    EXPECT_EQ(plain_records[0].ocr_unread_pages, 0);
}

// A scanned table is read as the text layer's tables are: one row a line, its cells in order.
TEST(ScannedPages, TablesComeOutAsRows)
{
    const auto at = [](int left, int top, const std::string& text) {
        return "BT /F1 14 Tf " + std::to_string(left) + " " + std::to_string(842 - top) + " Td (" + text + ") Tj ET ";
    };
    std::string content;
    const std::vector<std::vector<std::string>> rows{{"Farmaco", "Dose", "Frequenza"},
                                                     {"Metformina", "500 mg", "due volte"},
                                                     {"Ramipril", "5 mg", "una volta"},
                                                     {"Bisoprololo", "2 mg", "una volta"}};
    for (std::size_t row = 0; row < rows.size(); ++row) {
        for (std::size_t cell = 0; cell < rows[row].size(); ++cell) {
            content += at(60 + 190 * static_cast<int>(cell), 120 + 30 * static_cast<int>(row), rows[row][cell]);
        }
    }
    fixtures::TempDir dir;
    const std::string path = dir.path("tabella.pdf");
    fixtures::write_file(path, fixtures::scanned_pdf_of(fixtures::pdf({content})));

    const auto [text, stats] = document_processor::extract_pdf_text(path);

    EXPECT_EQ(stats.ocr_pages, 1);
    EXPECT_EQ(stats.tables, 1);
    EXPECT_NE(text.find("Farmaco | Dose | Frequenza\nMetformina | 500 mg | due volte\nRamipril | 5 mg | una volta\n"
                        "Bisoprololo | 2 mg | una volta\n"),
              std::string::npos)
        << text;
}

// Two-column pages fed upside down and turned a quarter, the first also skewed: each is turned
// upright and read column after column, the left one first.
TEST(ScannedPages, TurnedTwoColumnPagesAreReadUprightColumnByColumn)
{
    fixtures::TempDir dir;
    const std::string name = "colonne.pdf";
    fixtures::write_file(dir.path(name), fixtures::turned_two_column_pdf({182, 90}));

    const auto [corpus, records] = process_documents({dir.path(name)});

    const std::string truth = joined_lines(fixtures::left_column_lines()) + "\n"
                              + joined_lines(fixtures::right_column_lines());
    for (const int page : {1, 2}) {
        SCOPED_TRACE(page);
        const std::string text = page_text(corpus, page, name);
        EXPECT_LE(character_error_rate(truth, text), 0.02) << text;
        const std::size_t left = text.find("La terapia anticoagulante");
        const std::size_t right = text.find("La funzione renale");
        ASSERT_NE(left, std::string::npos) << text;
        ASSERT_NE(right, std::string::npos) << text;
        EXPECT_LT(left, right) << text;
        EXPECT_LT(text.find("mitralica moderata"), right) << text;
    }
    EXPECT_EQ(records[0].ocr_pages, 2);
}

// In a document long enough to be read in page ranges, a scanned page in the middle holds back the
// joining of its range and of those after it until it is read; every page still lands in its place.
TEST(ScannedPages, AScannedPageInALongDocumentKeepsItsPlace)
{
    fixtures::TempDir dir;
    const std::string name = "lungo.pdf";
    const std::string path = dir.path(name);
    std::string layout(30, 'T');
    layout[10] = 'S';
    fixtures::write_file(path, fixtures::mixed_pdf(layout));

    const auto [corpus, records] = process_documents({path}, ExtractionOptions{});
    ExtractionOptions text_layer_only;
    text_layer_only.ocr = false;
    const auto [plain_corpus, plain_records] = process_documents({path}, text_layer_only);

    const std::string scanned = page_text(corpus, 11, name);
    EXPECT_LE(character_error_rate(joined_lines(), scanned), 0.02) << scanned;
    std::string without_scanned = corpus;
    const std::size_t at = without_scanned.find(scanned);
    ASSERT_NE(at, std::string::npos);
    without_scanned.erase(at, scanned.size());
    EXPECT_EQ(without_scanned, plain_corpus);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].ocr_pages, 1);
    EXPECT_EQ(records[0].char_count, plain_records[0].char_count + static_cast<std::int64_t>(utf8::length(scanned)));
}

// A stop while a page is being read ends the call at once, without a result.
TEST(ScannedPages, AStopDuringReadingEndsTheCall)
{
    fixtures::TempDir dir;
    fixtures::write_file(dir.path("scansione.pdf"), fixtures::scanned_guideline_pdf(2));
    ExtractionProgress progress;
    ExtractionOptions options;
    options.progress = &progress;
    std::jthread stopper([&progress](const std::stop_token& token) {
        while (progress.scanned_total == 0 && !token.stop_requested()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        progress.stop = true;
    });
    EXPECT_THROW(process_documents({dir.path("scansione.pdf")}, options), ExtractionStopped);
}

// The recogniser's library is opened by name when it is first needed; where it is missing, a
// scanned page is read as nothing and the engine says why.
TEST(ScannedPages, WithoutTheRecogniserNothingIsRead)
{
    EXPECT_NE(document_processor::tesseract_library(), nullptr);
    EXPECT_EQ(document_processor::open_tesseract_library("libtesseract-absent.so.0"), nullptr);

    GreyImage image;
    image.width = image.height = image.bytes_per_line = 64;
    image.dpi = 300;
    image.pixels.assign(64 * 64, 0);
    const std::atomic<bool> stop{false};
    OcrEngine engine(nullptr);
    EXPECT_EQ(engine.problem(), OcrProblem::no_library);
    EXPECT_EQ(engine.read(image, stop).text, "");
    EXPECT_EQ(document_processor::ocr_unavailable_message(ocr_problem_reason(engine.problem())),
              "OCR non disponibile: libreria Tesseract non trovata. Le pagine scansionate restano senza testo.");
}

// Each data file the reading needs, when it is the one missing, is named as the reason.
TEST(ScannedPages, MissingRecogniserDataIsNamed)
{
    const struct {
        std::vector<std::string> installed;
        OcrProblem problem;
        const char* reason;
    } cases[] = {
        {{"eng", "osd"}, OcrProblem::no_italian, "dati della lingua italiana non installati"},
        {{"osd"}, OcrProblem::no_italian, "dati della lingua italiana non installati"},
        {{"ita", "osd"}, OcrProblem::no_english, "dati della lingua inglese non installati"},
        {{"ita", "eng"}, OcrProblem::no_orientation, "dati per l'orientamento delle pagine non installati"},
        {{"ita", "eng", "osd"}, OcrProblem::none, ""},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.reason);
        const PartialRecogniserData data(each.installed);
        const OcrEngine engine(document_processor::tesseract_library());
        EXPECT_EQ(engine.problem(), each.problem);
        EXPECT_EQ(ocr_problem_reason(engine.problem()), each.reason);
    }
}

// When the recogniser cannot run, the scanned pages keep their text layer, are counted as unread
// with the reason, and the corpus tool says so once on standard error and in its records.
TEST(ScannedPages, UnreadScansAreCountedAndReported)
{
    fixtures::TempDir dir;
    const std::string path = dir.path("scansione.pdf");
    fixtures::write_file(path, fixtures::mixed_pdf("TSM"));
    const PartialRecogniserData data({"eng", "osd"});

    const auto [corpus, records] = process_documents({path});
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].ocr_unread_pages, 2);
    EXPECT_EQ(records[0].ocr_unread_reason, "dati della lingua italiana non installati");
    EXPECT_EQ(records[0].ocr_pages, 0);
    EXPECT_EQ(page_text(corpus, 2, "scansione.pdf"), "");
    EXPECT_EQ(page_text(corpus, 3, "scansione.pdf"), "Copia scansionata il 12/03/2024\n\n");

    const std::string out = dir.path("out");
    const std::string err = dir.path("err");
    const int status = std::system(("TESSDATA_PREFIX='" + data.prefix() + "' " + VELTARIS_CORPUS_TOOL + " --json '"
                                    + path + "' '" + path + "' >'" + out + "' 2>'" + err + "'")
                                       .c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(read_file(err), "OCR non disponibile: dati della lingua italiana non installati. Le pagine scansionate "
                              "restano senza testo.\n");
    const auto json = nlohmann::json::parse(read_file(out));
    ASSERT_EQ(json.size(), 2u);
    EXPECT_EQ(json[0]["ocr_unread_pages"], 2);
    EXPECT_EQ(json[1]["ocr_unread_pages"], 2);
}

}  // namespace
