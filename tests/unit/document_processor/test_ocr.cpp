#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "common/utf8.h"
#include "document_processor/document_processor.h"
#include "document_processor/ocr_engine.h"
#include "document_processor/tesseract_library.h"
#include "fixtures.h"
#include "scanned_documents.h"

using document_processor::ExtractionOptions;
using document_processor::ExtractionProgress;
using document_processor::ExtractionStopped;
using document_processor::GreyImage;
using document_processor::OcrEngine;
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

std::string joined_lines()
{
    std::string text;
    for (const auto& line : fixtures::guideline_lines()) {
        text += (text.empty() ? "" : "\n") + line;
    }
    return text;
}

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

// A text page, a scanned guideline page and a blank page: the scanned page's text is read off its
// image between the usual markers and counted; the blank page stays empty.
TEST(ScannedPages, AreReadBetweenTheirMarkersAndCounted)
{
    fixtures::TempDir dir;
    const std::string name = "scansione.pdf";
    const std::string path = dir.path(name);
    fixtures::write_file(path, fixtures::mixed_pdf("TSB"));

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
    EXPECT_EQ(records[0].ocr_pages, 1);
    EXPECT_EQ(records[0].pages_or_sections, 3);
    EXPECT_EQ(records[0].char_count, static_cast<std::int64_t>(utf8::length(first) + utf8::length(scanned)));
    EXPECT_EQ(progress.pages_done, 3);
    EXPECT_EQ(progress.scanned_total, 2);
    EXPECT_EQ(progress.scanned_done, 2);

    options.ocr = false;
    const auto [plain_corpus, plain_records] = process_documents({path}, options);
    EXPECT_EQ(page_text(plain_corpus, 2, name), "");
    EXPECT_EQ(plain_records[0].ocr_pages, 0);
    EXPECT_EQ(plain_records[0].char_count, static_cast<std::int64_t>(utf8::length(first)));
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

    const auto [corpus, records] = process_documents({path}, ExtractionOptions {});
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
    EXPECT_EQ(records[0].char_count,
              plain_records[0].char_count + static_cast<std::int64_t>(utf8::length(scanned)));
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
// scanned page is read as nothing, as a page the recogniser cannot read.
TEST(ScannedPages, WithoutTheRecogniserNothingIsRead)
{
    EXPECT_NE(document_processor::tesseract_library(), nullptr);
    EXPECT_EQ(document_processor::open_tesseract_library("libtesseract-absent.so.0"), nullptr);

    GreyImage image;
    image.width = image.height = image.bytes_per_line = 64;
    image.dpi = 300;
    image.pixels.assign(64 * 64, 0);
    const std::atomic<bool> stop {false};
    EXPECT_EQ(OcrEngine(nullptr).read(image, stop), "");
}

}  // namespace
