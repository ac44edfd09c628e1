#include <gtest/gtest.h>

#include <filesystem>

#include "document_processor/document_processor.h"
#include "fixtures.h"

using document_processor::ExtractionError;
using document_processor::extract_pdf_text;

namespace {

// The line is placed unescaped in a PDF literal string, so a backslash or an unbalanced
// parenthesis in it would break the content stream.
std::string text_page(const std::string& line) { return "BT /F1 12 Tf 72 720 Td (" + line + ") Tj ET"; }

TEST(PdfExtraction, WritesOneBlockPerPageAndReadsTheInformationDates)
{
    fixtures::TempDir dir;
    const std::string path = dir.path("tre pagine.pdf");
    fixtures::write_file(path, fixtures::pdf({text_page("Prima pagina"), "", text_page("Terza pagina")},
                                             "/Title (Linee guida) /ModDate (D:20220815143000+02'00') "
                                             "/CreationDate (D:20210301)"));

    const auto [text, stats] = extract_pdf_text(path);

    const std::string name = "tre pagine.pdf";
    // The reading-order text ends each block of lines with an empty line.
    EXPECT_EQ(text, "\n--- INIZIO PAGINA 1 DI " + name + " ---\nPrima pagina\n\n\n--- FINE PAGINA 1 DI " + name
                        + " ---\n"
                          "\n--- INIZIO PAGINA 2 DI "
                        + name + " ---\n\n--- FINE PAGINA 2 DI " + name
                        + " ---\n"
                          "\n--- INIZIO PAGINA 3 DI "
                        + name + " ---\nTerza pagina\n\n\n--- FINE PAGINA 3 DI " + name + " ---\n");
    EXPECT_EQ(stats.text, text);
    EXPECT_EQ(stats.type, "PDF");
    EXPECT_EQ(stats.pages_or_sections, 3);
    EXPECT_EQ(stats.char_count, 28);
    EXPECT_EQ(stats.pub_date, "15/08/2022");
}

TEST(PdfExtraction, FallsBackToTheCreationDate)
{
    fixtures::TempDir dir;
    const std::string path = dir.path("creazione.pdf");
    fixtures::write_file(path,
                         fixtures::pdf({text_page("Nessuna data")}, "/ModDate (D:2022) /CreationDate (D:20210301)"));
    EXPECT_EQ(extract_pdf_text(path).second.pub_date, "01/03/2021");
}

// Returns the message, or "no error" when the read succeeds, so that a missing error shows up as a
// failed comparison. Other exception types pass through and fail the test.
std::string error_of(const std::string& path)
{
    try {
        extract_pdf_text(path);
    } catch (const ExtractionError& error) {
        return error.what();
    }
    return "no error";
}

TEST(PdfExtraction, RefusesALockedDocumentBeforeReadingAPage)
{
    fixtures::TempDir dir;
    const std::string path = dir.path("protetto.pdf");
    // 64 hexadecimal digits make the 32 bytes that /O and /U each hold in this revision.
    const std::string key(64, 'a');
    fixtures::write_file(path, fixtures::pdf({text_page("Segreto")}, "",
                                             "/Encrypt << /Filter /Standard /V 1 /R 2 /O <" + key + "> /U <" + key
                                                 + "> /P -4 >> /ID [<00112233445566778899aabbccddeeff> "
                                                   "<00112233445566778899aabbccddeeff>]"));
    EXPECT_EQ(error_of(path), "Errore nella lettura del PDF protetto.pdf: il documento è protetto da password");
}

// The library's complaints become the message; nothing reaches the terminal.
TEST(PdfExtraction, SaysWhyADamagedFileCannotBeRead)
{
    fixtures::TempDir dir;
    fixtures::write_file(dir.path("vuoto.pdf"), "");
    // The file has neither a cross-reference table nor a closed catalogue dictionary; the message
    // reports the missing table.
    fixtures::write_file(dir.path("rotto.pdf"), "%PDF-1.4\n1 0 obj\n<< /Type /Catalog\nendobj\ntrailer\n<<>>\n");
    fixtures::write_zip(dir.path("zip.pdf"), {{"a.txt", "a"}});
    std::filesystem::create_directory(dir.path("cartella.pdf"));

    // The capture has to surround all five reads, so the messages are kept in strings and compared
    // after it ends. "assente.pdf" is deliberately never created.
    testing::internal::CaptureStderr();
    const std::string empty = error_of(dir.path("vuoto.pdf"));
    const std::string damaged = error_of(dir.path("rotto.pdf"));
    const std::string not_pdf = error_of(dir.path("zip.pdf"));
    const std::string directory = error_of(dir.path("cartella.pdf"));
    const std::string missing = error_of(dir.path("assente.pdf"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    const std::string unreadable = "il file non è un PDF leggibile o è danneggiato";
    // The words in parentheses are the PDF library's own, so these comparisons depend on its
    // wording. The directory and the missing file are reported with other reasons, without that
    // suffix.
    EXPECT_EQ(empty, "Errore nella lettura del PDF vuoto.pdf: " + unreadable + " (error: Document stream is empty)");
    EXPECT_EQ(damaged, "Errore nella lettura del PDF rotto.pdf: " + unreadable + " (error: Couldn't read xref table)");
    EXPECT_EQ(not_pdf, "Errore nella lettura del PDF zip.pdf: " + unreadable + " (error: Couldn't read xref table)");
    EXPECT_EQ(directory, "Errore nella lettura del PDF cartella.pdf: il percorso indica una cartella, non un file");
    EXPECT_EQ(missing, "Errore nella lettura del PDF assente.pdf: No such file or directory");
}

}  // namespace
