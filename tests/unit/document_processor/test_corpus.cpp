#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "document_processor/document_processor.h"
#include "document_processor/extractors.h"
#include "fixtures.h"

using document_processor::DocumentStats;
using document_processor::ExtractionError;
using document_processor::process_documents;

namespace {

// Spelled out here, not taken from the library, so that a change to corpus_separator fails the
// comparison in GivesTheRecordsWhoseTextsMakeTheCorpus.
const std::string separator = "\n\n=========================================\n\n";

// One small document of each kind, written under names with the given extensions.
class Documents {
public:
    std::string pdf(const std::string& name, const std::string& line = "Pagina")
    {
        fixtures::write_file(dir_.path(name), fixtures::pdf({"BT /F1 12 Tf 72 720 Td (" + line + ") Tj ET"}));
        return dir_.path(name);
    }
    std::string docx(const std::string& name, const std::string& text = "Paragrafo")
    {
        fixtures::write_zip(dir_.path(name), fixtures::docx_parts("<w:p><w:r><w:t>" + text + "</w:t></w:r></w:p>", ""));
        return dir_.path(name);
    }
    std::string xlsx(const std::string& name)
    {
        fixtures::write_zip(
            dir_.path(name),
            fixtures::xlsx_parts({{"F", R"(<row r="1"><c r="A1"><v>1</v></c></row>)", "", ""}}, "", ""));
        return dir_.path(name);
    }
    std::string other(const std::string& name, const std::string& content = "x")
    {
        fixtures::write_file(dir_.path(name), content);
        return dir_.path(name);
    }

private:
    fixtures::TempDir dir_;
};

// Joins name and type into one string per record, so a single comparison checks which files were
// kept, in what order and by which reader.
std::vector<std::string> types_of(const std::vector<DocumentStats>& records)
{
    std::vector<std::string> types;
    for (const auto& record : records) {
        types.push_back(record.filename + ":" + record.type);
    }
    return types;
}

TEST(ProcessDocuments, RoutesByTheLowerCasedExtensionOfTheBaseName)
{
    Documents documents;
    const std::vector<std::string> paths{
        documents.pdf("a.pdf"),     documents.pdf("b.PDF"),
        documents.docx("c.Docx"),   documents.docx("d.doc"),
        documents.xlsx("e.XLSX"),   documents.xlsx("f.xls"),
        documents.pdf(".pdf"),      documents.pdf("..pdf"),
        documents.other("g.txt"),   documents.other("senza_estensione"),
        documents.pdf("h.pdf.bak"), "/nonexistent-veltaris/dir.pdf/file",
    };
    const auto [corpus, records] = process_documents(paths);
    EXPECT_EQ(types_of(records),
              (std::vector<std::string>{"a.pdf:PDF", "b.PDF:PDF", "c.Docx:Word (DOCX)", "d.doc:Word (DOCX)",
                                        "e.XLSX:Excel (XLSX)", "f.xls:Excel (XLSX)"}));
}

TEST(ProcessDocuments, JoinsTheTextsInPathOrder)
{
    Documents documents;
    const std::string first = documents.docx("uno.docx", "Primo");
    const std::string second = documents.pdf("due.pdf", "Secondo");

    // The same path is given twice and must be read twice, while the text file leaves neither a
    // record nor a doubled separator: four paths, three records.
    const auto [corpus, records] = process_documents({first, documents.other("note.txt"), second, first});

    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(corpus, records[0].text + separator + records[1].text + separator + records[2].text);
    EXPECT_EQ(records[0].text, document_processor::extract_docx_text(first).first);
    EXPECT_EQ(records[1].text, document_processor::extract_pdf_text(second).first);
    EXPECT_EQ(records[2].filepath, first);
}

TEST(ProcessDocuments, GivesNothingForNoSupportedFile)
{
    Documents documents;
    const auto [corpus, records] = process_documents({documents.other("a.txt")});
    EXPECT_EQ(corpus, "");
    EXPECT_TRUE(records.empty());
    // An empty list is not an error either.
    EXPECT_EQ(process_documents({}).first, "");
}

// Documents are read in parallel; the result must be the one a serial run gives.
TEST(ProcessDocuments, ParallelRunMatchesTheDocumentsReadOneByOne)
{
    Documents documents;
    std::vector<std::string> paths;
    std::string expected;
    // The kinds alternate, so documents of different reading cost run side by side: 0 is a PDF, 1
    // a Word file, 2 an Excel file, 3 a PDF again.
    for (int i = 0; i < 12; ++i) {
        const std::string name = "doc" + std::to_string(i);
        const std::string path = i % 3 == 0   ? documents.pdf(name + ".pdf", "Testo " + name)
                                 : i % 3 == 1 ? documents.docx(name + ".docx", "Testo " + name)
                                              : documents.xlsx(name + ".xlsx");
        paths.push_back(path);
        const std::string text = i % 3 == 0   ? document_processor::extract_pdf_text(path).first
                                 : i % 3 == 1 ? document_processor::extract_docx_text(path).first
                                              : document_processor::extract_excel_text(path).first;
        expected += (i > 0 ? separator : "") + text;
    }
    // Thread timing differs from run to run, so one correct result would prove little about the
    // order.
    for (int run = 0; run < 5; ++run) {
        EXPECT_EQ(process_documents(paths).first, expected);
    }
}

// The first failing path in path order wins, whichever thread failed first.
TEST(ProcessDocuments, FailsWholeWithTheFirstFailingDocument)
{
    Documents documents;
    std::vector<std::string> paths;
    for (int i = 0; i < 6; ++i) {
        paths.push_back(documents.docx("ok" + std::to_string(i) + ".docx"));
    }
    paths.push_back(documents.other("vecchio.doc", "binario"));
    paths.push_back(documents.other("rotto.pdf", "non un pdf"));
    paths.push_back(documents.other("rotto.xlsx", ""));
    for (int run = 0; run < 5; ++run) {
        try {
            process_documents(paths);
            FAIL() << "no error";
        } catch (const ExtractionError& error) {
            EXPECT_STREQ(
                error.what(),
                "Errore nella lettura del Word vecchio.doc: il file non è un pacchetto zip leggibile (Not a zip archive)");
        }
    }
}

// The records without the corpus are the same records, and their texts joined are the corpus.
// A Word or Excel file is read paragraph by paragraph or row by row; a stop ends it at the next one.
TEST(ReadDocuments, AWordOrExcelReadingEndsAtAStop)
{
    Documents documents;
    const struct {
        std::string path;
        document_processor::DocumentStats (*read)(const std::string&, const std::atomic<bool>*);
    } readers[] = {
        {documents.docx("a.docx"), document_processor::read_docx_document},
        {documents.xlsx("b.xlsx"), document_processor::read_excel_document},
    };
    for (const auto& reader : readers) {
        const std::atomic<bool> stop{true};
        EXPECT_THROW(reader.read(reader.path, &stop), document_processor::ExtractionStopped) << reader.path;
        const std::atomic<bool> go_on{false};
        EXPECT_FALSE(reader.read(reader.path, &go_on).text.empty()) << reader.path;
    }
}

TEST(ReadDocuments, GivesTheRecordsWhoseTextsMakeTheCorpus)
{
    Documents documents;
    const std::vector<std::string> paths{documents.docx("a.docx", "Uno"), documents.other("note.txt"),
                                         documents.xlsx("b.xlsx"), documents.pdf("c.pdf", "Tre")};
    const auto [corpus, expected] = process_documents(paths);
    const std::vector<DocumentStats> records = document_processor::read_documents(paths);
    ASSERT_EQ(records.size(), expected.size());
    std::string joined;
    for (std::size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i].filename, expected[i].filename);
        EXPECT_EQ(records[i].type, expected[i].type);
        EXPECT_EQ(records[i].pages_or_sections, expected[i].pages_or_sections);
        EXPECT_EQ(records[i].char_count, expected[i].char_count);
        EXPECT_EQ(records[i].filepath, expected[i].filepath);
        EXPECT_EQ(records[i].text, expected[i].text);
        EXPECT_EQ(records[i].pub_date, expected[i].pub_date);
        EXPECT_EQ(records[i].pub_date_source, expected[i].pub_date_source);
        joined += (i > 0 ? std::string(document_processor::corpus_separator) : "") + records[i].text;
    }
    EXPECT_EQ(joined, corpus);
    EXPECT_EQ(document_processor::corpus_separator, separator);
    EXPECT_TRUE(document_processor::read_documents({documents.other("nota.txt")}).empty());
    EXPECT_THROW(document_processor::read_documents({paths[0], documents.other("rotto.docx", "")}), ExtractionError);
}

std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(CorpusTool, PrintsTheCorpusTheRecordsOrTheError)
{
    Documents documents;
    fixtures::TempDir out;
    const std::string docx = documents.docx("uno.docx");
    const std::string pdf = documents.pdf("due.pdf");
    const std::string tool = VELTARIS_CORPUS_TOOL;
    const std::string stdout_path = out.path("stdout");
    const std::string stderr_path = out.path("stderr");
    const auto run = [&](const std::string& arguments) {
        const int status = std::system(
            (tool + " " + arguments + " >'" + stdout_path + "' 2>'" + stderr_path + "'").c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };

    EXPECT_EQ(run("'" + docx + "' '" + pdf + "'"), 0);
    EXPECT_EQ(read_file(stdout_path), process_documents({docx, pdf}).first);

    EXPECT_EQ(run("--json '" + docx + "'"), 0);
    const auto records = nlohmann::ordered_json::parse(read_file(stdout_path));
    ASSERT_EQ(records.size(), 1u);
    std::vector<std::string> keys;
    for (const auto& [key, value] : records[0].items()) {
        keys.push_back(key);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"filename", "type", "pages_or_sections", "char_count", "filepath",
                                              "pub_date", "pub_date_source", "pub_date_context", "pub_date_page",
                                              "ocr_pages", "ocr_unread_pages", "tables"}));
    EXPECT_EQ(records[0]["char_count"], 9);
    // A file written by the test has no date but its own: nothing in its text says where it came from.
    EXPECT_EQ(records[0]["pub_date_source"], "file_time");
    EXPECT_TRUE(records[0]["pub_date_context"].is_null());
    EXPECT_TRUE(records[0]["pub_date_page"].is_null());

    EXPECT_EQ(run("--json '" + documents.pdf("tre.pdf", "Aggiornato al 3 marzo 2021") + "'"), 0);
    const auto dated = nlohmann::ordered_json::parse(read_file(stdout_path)).at(0);
    EXPECT_EQ(dated["pub_date"], "3 Marzo 2021");
    EXPECT_EQ(dated["pub_date_source"], "text");
    EXPECT_EQ(dated["pub_date_context"], "Aggiornato al 3 marzo 2021");
    EXPECT_EQ(dated["pub_date_page"], 1);

    EXPECT_EQ(run(""), 2);
    EXPECT_EQ(read_file(stdout_path), "");
    EXPECT_EQ(read_file(stderr_path).rfind("Uso: veltaris-corpus ", 0), 0u);

    EXPECT_EQ(run("'" + docx + "' '" + documents.other("rotto.pdf", "no") + "'"), 1);
    EXPECT_EQ(read_file(stdout_path), "");
    EXPECT_EQ(read_file(stderr_path).rfind("Errore nella lettura del PDF rotto.pdf: ", 0), 0u);
}

}  // namespace
