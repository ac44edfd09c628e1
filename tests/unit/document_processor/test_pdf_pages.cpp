#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document_processor/document_processor.h"
#include "fixtures.h"

using document_processor::DocumentSetError;
using document_processor::ExtractionOptions;
using document_processor::ExtractionProgress;
using document_processor::ExtractionStopped;
using document_processor::extract_pdf_text;
using document_processor::process_document_sets;
using document_processor::process_documents;

namespace {

// Page n of the long document: a few lines, every seventh page without text, every eleventh with
// blanks only, so that page ranges start and end on every kind of page.
std::string page_content(int n)
{
    if (n % 7 == 0) {
        return "";
    }
    if (n % 11 == 0) {
        return "BT /F1 12 Tf 72 720 Td (   ) Tj ET";
    }
    return "BT /F1 12 Tf 14 TL 72 720 Td (Pagina " + std::to_string(n) + ": raccomandazione) Tj T* (seconda riga "
           + std::to_string(n * 37) + ") Tj T* T* (paragrafo dopo una riga vuota) Tj ET";
}

// Reads through extract_pdf_text, with progress left at its default, to compare that entry point
// with process_documents.
std::string without_options(const std::string& path)
{
    ExtractionOptions options;
    options.ocr = false;
    return extract_pdf_text(path, options).first;
}

// The options keep only a pointer, so the progress object must outlive the call that uses them.
ExtractionOptions text_layer_only(ExtractionProgress* progress = nullptr)
{
    ExtractionOptions options;
    options.ocr = false;
    options.progress = progress;
    return options;
}

// A long PDF read in page ranges on every core gives the text that each of its pages gives read
// alone, in page order, with the document's own page numbers.
TEST(PdfPages, RangesOnAllCoresGiveThePagesTextsInOrder)
{
    constexpr int page_count = 90;
    fixtures::TempDir dir;
    std::vector<std::string> contents;
    std::string expected;
    std::int64_t expected_chars = 0;
    for (int n = 1; n <= page_count; ++n) {
        contents.push_back(page_content(n));
        const std::string single = dir.path("pagina.pdf");
        // The same file is overwritten for every page, so each block read from it is marked as
        // page 1 of pagina.pdf.
        fixtures::write_file(single, fixtures::pdf({contents.back()}));
        const auto [alone, stats] = extract_pdf_text(single, text_layer_only());
        expected_chars += stats.char_count;
        std::string block = alone;
        // For n = 12, "PAGINA 1 DI pagina.pdf" becomes "PAGINA 12 DI lungo.pdf" in both the
        // opening and the closing marker. With the file name in the pattern, the page's own text
        // is left alone.
        fixtures::replace_all(block, "PAGINA 1 DI pagina.pdf", "PAGINA " + std::to_string(n) + " DI lungo.pdf");
        expected += block;
    }
    const std::string path = dir.path("lungo.pdf");
    fixtures::write_file(path, fixtures::pdf(contents));

    // Threads may finish in a different order each time, so the read is repeated. Each run has its
    // own progress object, since the counts checked below are those of a single run.
    for (int run = 0; run < 3; ++run) {
        ExtractionProgress progress;
        const auto [corpus, records] = process_documents({path}, text_layer_only(&progress));
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(corpus, expected);
        EXPECT_EQ(records[0].pages_or_sections, page_count);
        EXPECT_EQ(records[0].char_count, expected_chars);
        EXPECT_EQ(records[0].ocr_pages, 0);
        EXPECT_EQ(progress.pages_total, page_count);
        EXPECT_EQ(progress.pages_done, page_count);
        EXPECT_EQ(progress.scanned_total, 0);
    }
    EXPECT_EQ(without_options(path), expected);
}

// Both sets share the workers; each gets its own corpus and records, and the page counts cover both.
TEST(PdfPages, SetsAreReadTogetherAndKeptApart)
{
    fixtures::TempDir dir;
    const auto write = [&](const std::string& name, int pages) {
        std::vector<std::string> contents;
        for (int n = 1; n <= pages; ++n) {
            contents.push_back(page_content(n));
        }
        fixtures::write_file(dir.path(name), fixtures::pdf(contents));
        return dir.path(name);
    };
    const std::vector<std::string> guidelines{write("a.pdf", 20), write("b.pdf", 3)};
    const std::vector<std::string> others{write("c.pdf", 12), dir.path("note.txt")};

    ExtractionProgress progress;
    const auto results = process_document_sets({guidelines, others, {}}, text_layer_only(&progress));

    ASSERT_EQ(results.size(), 3u);
    for (std::size_t set = 0; set < 2; ++set) {
        const auto alone = process_documents(set == 0 ? guidelines : others, text_layer_only());
        EXPECT_EQ(results[set].first, alone.first);
        ASSERT_EQ(results[set].second.size(), alone.second.size());
        for (std::size_t record = 0; record < alone.second.size(); ++record) {
            EXPECT_EQ(results[set].second[record].filename, alone.second[record].filename);
            EXPECT_EQ(results[set].second[record].char_count, alone.second[record].char_count);
        }
    }
    EXPECT_EQ(results[2].first, "");
    EXPECT_TRUE(results[2].second.empty());
    EXPECT_EQ(progress.pages_total, 35);
    EXPECT_EQ(progress.pages_done, 35);
}

// The first failure in the order of the sets names its set and path; the other set's results are dropped.
TEST(PdfPages, AFailureNamesItsSet)
{
    fixtures::TempDir dir;
    fixtures::write_file(dir.path("buono.pdf"), fixtures::pdf({page_content(1)}));
    fixtures::write_file(dir.path("rotto.pdf"), "non un pdf");
    for (const auto& [sets, failed_set] : std::vector<std::pair<std::vector<std::vector<std::string>>, std::size_t>>{
             {{{dir.path("buono.pdf")}, {dir.path("rotto.pdf")}}, 1},
             {{{dir.path("rotto.pdf")}, {dir.path("rotto.pdf")}}, 0},
         }) {
        try {
            process_document_sets(sets, text_layer_only());
            ADD_FAILURE() << "no error";
        } catch (const DocumentSetError& error) {
            EXPECT_EQ(error.set_index, failed_set);
            EXPECT_EQ(error.path, dir.path("rotto.pdf"));
            EXPECT_EQ(std::string(error.what()).rfind("Errore nella lettura del PDF rotto.pdf: ", 0), 0u);
        }
    }
}

TEST(PdfPages, AStopRequestedBeforeEndsTheCallWithoutResult)
{
    fixtures::TempDir dir;
    fixtures::write_file(dir.path("a.pdf"), fixtures::pdf({page_content(1), page_content(2)}));
    ExtractionProgress progress;
    // The flag is set before the call, so the outcome does not depend on timing.
    progress.stop = true;
    EXPECT_THROW(process_documents({dir.path("a.pdf")}, text_layer_only(&progress)), ExtractionStopped);
}

}  // namespace
