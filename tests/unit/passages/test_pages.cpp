#include <gtest/gtest.h>

#include "common/utf8.h"
#include "passages/corpus_parts.h"
#include "passages/pages.h"
#include "documents.h"

using document_processor::DocumentStats;
using passages::Page;

namespace {

DocumentStats docx(const std::string& filename, const std::string& text)
{
    DocumentStats document;
    document.filename = filename;
    document.type = "Word (DOCX)";
    document.text = text;
    return document;
}

DocumentStats xlsx(const std::string& filename, const std::string& text)
{
    DocumentStats document;
    document.filename = filename;
    document.type = "Excel (XLSX)";
    document.text = text;
    return document;
}

std::string sheet(const std::string& filename, const std::string& name, int rows)
{
    std::string text = "\n--- INIZIO FOGLIO EXCEL: '" + name + "' IN " + filename + " ---\n";
    for (int row = 1; row <= rows; ++row) {
        text += "[Riga " + std::to_string(row) + "]: valore " + std::to_string(row) + "\n";
    }
    return text + "--- FINE FOGLIO EXCEL: '" + name + "' IN " + filename + " ---\n";
}

std::vector<std::string> texts_of(const std::vector<Page>& pages)
{
    std::vector<std::string> texts;
    for (const Page& page : pages) {
        texts.push_back(page.text);
    }
    return texts;
}

}  // namespace

TEST(PageSplit, PdfPagesAreTheExtractorsBlocksInOrder)
{
    const DocumentStats document = test_documents::pdf("a.pdf", {"uno", "", "tre\n--- FINE PAGINA 9 DI a.pdf ---"});
    const auto pages = passages::split_document(document, 4);
    ASSERT_EQ(pages.size(), 3U);
    std::string joined;
    for (std::size_t at = 0; at < pages.size(); ++at) {
        EXPECT_EQ(pages[at].document, 4U);
        EXPECT_EQ(pages[at].number, static_cast<int>(at) + 1);
        joined += pages[at].text;
    }
    EXPECT_EQ(joined, document.text);
    EXPECT_EQ(pages[1].text, "\n--- INIZIO PAGINA 2 DI a.pdf ---\n\n--- FINE PAGINA 2 DI a.pdf ---\n");
}

TEST(PageSplit, WordSectionsStartAtTheirHeadingLine)
{
    const std::string intro = "[b.docx - Sezione: 'Introduzione/Inizio Documento', Paragrafo 1]: Premessa\n";
    const std::string first = "\n--- SEZIONE: 'Diagnosi' IN b.docx ---\n"
                              "[b.docx - Sezione: 'Diagnosi', Paragrafo 3]: Misurare la pressione\n";
    // A paragraph may quote a heading line of another file: it opens no section.
    const std::string second = "\n--- SEZIONE: 'Terapia' IN b.docx ---\n"
                               "[b.docx - Sezione: 'Terapia', Paragrafo 5]: riga\n--- SEZIONE: 'X' IN c.docx ---\n";
    EXPECT_EQ(texts_of(passages::split_document(docx("b.docx", intro + first + second), 0)),
              (std::vector<std::string>{intro, first, second}));
    EXPECT_EQ(texts_of(passages::split_document(docx("b.docx", first + second), 0)),
              (std::vector<std::string>{first, second}));
}

TEST(PageSplit, LongWordSectionIsCutBetweenParagraphsUnderItsHeading)
{
    const std::string heading = "\n--- SEZIONE: 'Terapia' IN b.docx ---\n";
    const std::string paragraph(passages::longest_section / 3, 'x');
    std::string text = heading;
    std::vector<std::string> lines;
    for (int number = 2; number <= 6; ++number) {
        lines.push_back("[b.docx - Sezione: 'Terapia', Paragrafo " + std::to_string(number) + "]: " + paragraph + "\n");
        text += lines.back();
    }
    const auto pages = passages::split_document(docx("b.docx", text), 0);
    EXPECT_EQ(texts_of(pages), (std::vector<std::string>{heading + lines[0] + lines[1], heading + lines[2] + lines[3],
                                                         heading + lines[4]}));
}

TEST(PageSplit, SheetsGoInBlocksOfRowsEachBetweenTheSheetLines)
{
    const std::string text = sheet("c.xlsx", "Dosi", 450) + sheet("c.xlsx", "Vuoto", 0);
    const auto pages = passages::split_document(xlsx("c.xlsx", text), 0);
    ASSERT_EQ(pages.size(), 4U);
    const std::string start = "\n--- INIZIO FOGLIO EXCEL: 'Dosi' IN c.xlsx ---\n";
    const std::string end = "--- FINE FOGLIO EXCEL: 'Dosi' IN c.xlsx ---\n";
    for (int block = 0; block < 3; ++block) {
        EXPECT_TRUE(pages[block].text.starts_with(start + "[Riga " + std::to_string(block * 200 + 1) + "]"));
        EXPECT_TRUE(pages[block].text.ends_with(end));
    }
    EXPECT_NE(pages[1].text.find("[Riga 400]: valore 400\n" + end), std::string::npos);
    EXPECT_EQ(pages[3].text, sheet("c.xlsx", "Vuoto", 0));
}

TEST(PageSplit, TextWithoutTheDocumentsDelimitersIsOnePage)
{
    DocumentStats renamed = test_documents::pdf("a.pdf", {"uno", "due"});
    renamed.filename = "altro.pdf";
    const std::vector<DocumentStats> cases{
        renamed,
        docx("b.docx", "\n--- SEZIONE: 'Senza fine riga"),
        xlsx("c.xlsx", "[Riga 1]: senza foglio\n"),
        xlsx("c.xlsx", "\n--- INIZIO FOGLIO EXCEL: 'S' IN c.xlsx ---\n[Riga 1]: mai chiuso\n"),
    };
    for (const DocumentStats& document : cases) {
        const auto pages = passages::split_document(document, 0);
        ASSERT_EQ(pages.size(), 1U) << document.text;
        EXPECT_EQ(pages[0].text, document.text);
    }
}

TEST(CorpusParts, DocumentsStayWholeWhereTheyFitElseGoInRunsOfPages)
{
    // Pages of 428 characters with their delimiters, 107 tokens: three fit in 350 tokens, four do not.
    const std::string body(362, 'p');
    const auto pages_of = [&](int count) { return std::vector<std::string>(static_cast<std::size_t>(count), body); };
    const std::vector<DocumentStats> documents{
        test_documents::pdf("a.pdf", pages_of(2)), test_documents::pdf("b.pdf", pages_of(1)),
        test_documents::pdf("c.pdf", pages_of(7)), test_documents::pdf("d.pdf", pages_of(1))};
    const auto pages = passages::split_documents(documents);
    const auto parts = passages::split_into_parts(pages, 350);

    std::vector<std::vector<std::size_t>> chosen;
    for (const auto& part : parts) {
        chosen.push_back(part.pages);
        EXPECT_LE(static_cast<long long>((utf8::length(part.corpus) + 3) / 4), 350);
    }
    EXPECT_EQ(chosen, (std::vector<std::vector<std::size_t>>{{0, 1, 2}, {3, 4, 5}, {6, 7, 8}, {9, 10}}));
    EXPECT_EQ(parts[0].corpus,
              documents[0].text + "\n\n=========================================\n\n" + documents[1].text);
}
