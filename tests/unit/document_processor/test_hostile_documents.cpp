#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <functional>
#include <string>

#include "document_processor/document_processor.h"
#include "fixtures.h"
#include "hostile_documents.h"

using document_processor::ExtractionError;
using document_processor::process_documents;
using fixtures::HostileDocument;

namespace {

// Whatever ends in neither .pdf nor .docx gets the Excel wording, and the comparison is
// case-sensitive, so a further kind of document needs its own branch here.
std::string error_prefix(const std::string& name)
{
    if (name.ends_with(".pdf")) {
        return "Errore nella lettura del PDF ";
    }
    return name.ends_with(".docx") ? "Errore nella lettura del Word " : "Errore nella lettura dell'Excel ";
}

class Hostile : public testing::TestWithParam<HostileDocument> {};

// Each gives its document's one error, or, when valid however much it claims, its small text.
TEST_P(Hostile, GivesTheDocumentsErrorOrItsText)
{
    const HostileDocument& document = GetParam();
    fixtures::TempDir dir;
    const std::string path = dir.path(document.name);
    document.write(path);
    try {
        const auto [corpus, records] = process_documents({path});
        // An empty message marks a case that must be read. Arriving here with any other message
        // means that the expected error was not thrown.
        EXPECT_EQ(document.message, "") << "no error";
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].pages_or_sections, document.pages_or_sections);
        EXPECT_EQ(records[0].char_count, document.char_count);
    } catch (const ExtractionError& error) {
        EXPECT_EQ(error.what(), error_prefix(document.name) + document.name + ": " + document.message);
    }
}

INSTANTIATE_TEST_SUITE_P(Documents, Hostile, testing::ValuesIn(fixtures::hostile_documents()),
                         [](const testing::TestParamInfo<HostileDocument>& case_info) {
                             std::string name;
                             for (const char c : case_info.param.name) {
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             }
                             return name;
                         });

struct Change {
    // The extension selects both the document that is written and the expected error prefix.
    std::string name;
    // Runs between the two reads, on a file that has just been read without error.
    std::function<void(const std::string& path)> apply;
    std::string message;
    bool needs_permissions = false;  // root reads any file whatever its permission bits
};

class ChangedAfterChoosing : public testing::TestWithParam<Change> {};

// A document chosen in the dialog and changed before it is read fails with its error, and a FIFO
// put in its place does not hold the reader.
TEST_P(ChangedAfterChoosing, FailsWithTheDocumentsError)
{
    const Change& change = GetParam();
    if (change.needs_permissions && geteuid() == 0) {
        GTEST_SKIP() << "running as root, which ignores permission bits";
    }
    fixtures::TempDir dir;
    const std::string path = dir.path(change.name);
    if (change.name.ends_with(".pdf")) {
        fixtures::write_file(path, fixtures::pdf({""}));
    } else if (change.name.ends_with(".docx")) {
        fixtures::write_zip(path, fixtures::docx_parts("<w:p/>", ""));
    } else {
        fixtures::write_zip(path, fixtures::xlsx_parts({{"F", "", "", ""}}, "", ""));
    }
    // This first read proves the document valid, so the error expected below can come only from
    // the change.
    ASSERT_NO_THROW(process_documents({path}));
    change.apply(path);
    try {
        process_documents({path});
        FAIL() << "no error";
    } catch (const ExtractionError& error) {
        EXPECT_EQ(error.what(), error_prefix(change.name) + change.name + ": " + change.message);
    }
}

void remove_file(const std::string& path) { std::filesystem::remove(path); }

// The file must go first, because create_directory does not replace a regular file.
void replace_by_directory(const std::string& path)
{
    std::filesystem::remove(path);
    std::filesystem::create_directory(path);
}

// No process ever opens the writing end, so an ordinary blocking open for reading would wait
// forever. mkfifo fails if the path still exists, hence the removal. A failed ASSERT returns only
// from this helper, not from the test that called it.
void replace_by_fifo(const std::string& path)
{
    std::filesystem::remove(path);
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
}

void forbid_reading(const std::string& path) { std::filesystem::permissions(path, std::filesystem::perms::none); }

INSTANTIATE_TEST_SUITE_P(
    Files, ChangedAfterChoosing,
    testing::Values(Change{"sparito.pdf", remove_file, "No such file or directory"},
                    Change{"sparito.docx", replace_by_directory, "il percorso indica una cartella, non un file"},
                    Change{"sparito.xlsx", replace_by_fifo, "il percorso non indica un file regolare"},
                    Change{"vietato.pdf", forbid_reading, "Permission denied", true},
                    Change{"vietato.docx", forbid_reading, "Permission denied", true},
                    Change{"vietato.xlsx", forbid_reading, "Permission denied", true}),
    [](const testing::TestParamInfo<Change>& case_info) {
        return case_info.param.name.substr(0, case_info.param.name.find('.')) + "_"
               + case_info.param.name.substr(case_info.param.name.find('.') + 1);
    });

}  // namespace
