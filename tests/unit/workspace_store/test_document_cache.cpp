#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "fixtures.h"
#include "scanned_documents.h"
#include "workspace_store/document_cache.h"

using namespace workspace_store;
using document_processor::DocumentStats;

namespace {

std::string text_pdf(const std::string& line) { return fixtures::pdf({"BT /F1 12 Tf 72 720 Td (" + line + ") Tj ET"}); }

// Changes the cached texts as a writer of the cache would, checksum included, so that a reading
// taken from the cache shows.
void rewrite_cached_texts(const std::filesystem::path& file, const std::function<std::string(std::string)>& change)
{
    DocumentCache cache(file);
    std::vector<std::tuple<std::int64_t, std::string, std::string>> held;
    Statement select = cache.database().prepare("SELECT rowid, record, text FROM documents");
    while (select.step()) {
        held.emplace_back(select.integer(0), select.text(1), change(select.text(2)));
    }
    select.reset();
    Statement update = cache.database().prepare("UPDATE documents SET text = ?, checksum = ? WHERE rowid = ?");
    for (const auto& [rowid, record, text] : held) {
        update.bind_blob(1, text).bind(2, row_checksum(record, text)).bind(3, rowid).run();
    }
}

void expect_same(const DocumentStats& cached, const DocumentStats& fresh)
{
    EXPECT_EQ(cached.filename, fresh.filename);
    EXPECT_EQ(cached.type, fresh.type);
    EXPECT_EQ(cached.pages_or_sections, fresh.pages_or_sections);
    EXPECT_EQ(cached.char_count, fresh.char_count);
    EXPECT_EQ(cached.filepath, fresh.filepath);
    EXPECT_EQ(cached.text, fresh.text);
    EXPECT_EQ(cached.pub_date, fresh.pub_date);
    EXPECT_EQ(cached.pub_date_source, fresh.pub_date_source);
    EXPECT_EQ(cached.pub_date_context, fresh.pub_date_context);
    EXPECT_EQ(cached.pub_date_page, fresh.pub_date_page);
    EXPECT_EQ(cached.ocr_pages, fresh.ocr_pages);
}

class DocumentCacheTest : public ::testing::Test {
protected:
    // The rows held, so that a test sees whether a reading was taken from the cache.
    std::int64_t rows()
    {
        DocumentCache cache(cache_file_);
        Statement count = cache.database().prepare("SELECT count(*) FROM documents");
        count.step();
        return count.integer(0);
    }
    // Marks every cached text, so that a reading taken from the cache shows.
    void mark_cached_texts()
    {
        rewrite_cached_texts(cache_file_, [](std::string text) { return text + " [cache]"; });
    }

    // Sets every row's last use far back, so that a later use shows.
    void mark_unchanged_check_rows()
    {
        DocumentCache cache(cache_file_);
        cache.database().execute("UPDATE uses SET last_used = 0");
    }
    bool all_rows_used_again()
    {
        DocumentCache cache(cache_file_);
        Statement count = cache.database().prepare("SELECT count(*) FROM uses WHERE last_used = 0");
        count.step();
        return count.integer(0) == 0;
    }

    fixtures::TempDir dir_;
    std::filesystem::path cache_file_ = dir_.path("cache/documenti.sqlite");
    CacheUse use_{cache_file_};
};

TEST_F(DocumentCacheTest, ACachedReadingGivesTheRecordsAndCorporaOfAFreshOne)
{
    fixtures::write_file(dir_.path("uno.pdf"), text_pdf("Raccomandazione uno"));
    fixtures::write_zip(dir_.path("due.docx"),
                        fixtures::docx_parts("<w:p><w:r><w:t>Testo del Word</w:t></w:r></w:p>", ""));
    fixtures::write_file(dir_.path("scansione.pdf"), fixtures::scanned_guideline_pdf(1));
    fixtures::write_file(dir_.path("note.txt"), "non letto");
    const std::vector<std::vector<std::string>> sets{
        {dir_.path("uno.pdf"), dir_.path("note.txt"), dir_.path("scansione.pdf")}, {dir_.path("due.docx")}};

    // The first reading goes through the readers; the second comes from the cache.
    const auto fresh = read_document_sets(use_, sets, {});
    ASSERT_EQ(fresh.size(), 2u);
    std::vector<std::string> read_paths;
    for (const auto& [corpus, records] : fresh) {
        EXPECT_EQ(corpus, document_processor::join_corpus(records));
        for (const auto& record : records) {
            read_paths.push_back(record.filepath);
        }
    }
    EXPECT_EQ(read_paths,
              (std::vector<std::string>{dir_.path("uno.pdf"), dir_.path("scansione.pdf"), dir_.path("due.docx")}));
    EXPECT_GT(fresh[0].second[1].ocr_pages, 0);
    EXPECT_EQ(rows(), 3);

    mark_unchanged_check_rows();
    const auto cached = read_document_sets(use_, sets, {});
    ASSERT_EQ(cached.size(), fresh.size());
    for (std::size_t set = 0; set < fresh.size(); ++set) {
        EXPECT_EQ(cached[set].first, fresh[set].first);
        ASSERT_EQ(cached[set].second.size(), fresh[set].second.size());
        for (std::size_t index = 0; index < fresh[set].second.size(); ++index) {
            expect_same(cached[set].second[index], fresh[set].second[index]);
        }
    }
    EXPECT_TRUE(all_rows_used_again());
}

TEST_F(DocumentCacheTest, OnlyAnUnchangedFileReadTheSameWayIsTakenFromTheCache)
{
    const std::string path = dir_.path("uno.pdf");
    fixtures::write_file(path, text_pdf("Prima versione"));
    read_documents(use_, {path}, {});
    mark_cached_texts();
    EXPECT_NE(read_documents(use_, {path}, {}).front().text.find("[cache]"), std::string::npos);

    // Read without OCR, the same file is another entry.
    document_processor::ExtractionOptions no_ocr;
    no_ocr.ocr = false;
    EXPECT_EQ(read_documents(use_, {path}, no_ocr).front().text.find("[cache]"), std::string::npos);

    // The same size and a new content: read again, and the new reading replaces the old one.
    fixtures::write_file(path, text_pdf("Altra versione"));
    const auto changed = read_documents(use_, {path}, {});
    EXPECT_NE(changed.front().text.find("Altra versione"), std::string::npos);
    EXPECT_EQ(rows(), 2);

    // Without a cache file, everything is read afresh.
    mark_cached_texts();
    EXPECT_EQ(read_documents(CacheUse{}, {path}, {}).front().text.find("[cache]"), std::string::npos);
}

// What may happen to a cached file before its next reading, and whether that reading may come from
// the cache. Each starts from "Prima versione" read once.
struct FileChange {
    const char* name;
    void (*apply)(const std::string& path, Database& cache);
    bool from_cache;
    const char* content;
    // Whether the file system is taken to keep change times of its own.
    bool change_time_kept = true;
};

class FileChangeTest : public DocumentCacheTest, public ::testing::WithParamInterface<FileChange> {};

TEST_P(FileChangeTest, IsReadAgainExactlyWhenTheContentMayDiffer)
{
    const std::string path = dir_.path("uno.pdf");
    fixtures::write_file(path, text_pdf("Prima versione"));
    read_documents(use_, {path}, {});
    mark_cached_texts();
    {
        DocumentCache cache(cache_file_);
        GetParam().apply(path, cache.database());
    }
    const CacheUse use{cache_file_, DocumentCache::default_limit_bytes,
                       GetParam().change_time_kept ? ChangeTimeKept([](const std::string&) { return true; })
                                                   : ChangeTimeKept([](const std::string&) { return false; })};
    const std::string text = read_documents(use, {path}, {}).front().text;
    EXPECT_EQ(text.find("[cache]") != std::string::npos, GetParam().from_cache) << text;
    EXPECT_NE(text.find(GetParam().content), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(
    Changes, FileChangeTest,
    ::testing::Values(
        FileChange{"NewContentOfTheSameSizeWithItsTimeSetBack",
                   [](const std::string& path, Database&) {
                       struct stat before {};
                       ASSERT_EQ(::stat(path.c_str(), &before), 0);
                       fixtures::write_file(path, text_pdf("Altra versione"));
                       const struct timespec times[2] = {before.st_atim, before.st_mtim};
                       ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
                       struct stat after {};
                       ASSERT_EQ(::stat(path.c_str(), &after), 0);
                       ASSERT_EQ(after.st_size, before.st_size);
                       ASSERT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
                   },
                   false, "Altra versione"},
        // As on FAT and exFAT, where the change time follows a modification time set back: the
        // stamp is the stored one, and only the content tells.
        FileChange{"NewContentOfTheSameSizeAndTheSameStampWhereChangeTimesAreNotKept",
                   [](const std::string& path, Database& cache) {
                       fixtures::write_file(path, text_pdf("Altra versione"));
                       const FileStamp stamp = stamp_file(path).value();
                       Statement same = cache.prepare(
                           "UPDATE uses SET device = ?, inode = ?, modified_ns = ?, changed_ns = ?, looked_ns = ?");
                       same.bind(1, stamp.device).bind(2, stamp.inode).bind(3, stamp.modified_ns);
                       same.bind(4, stamp.changed_ns).bind(5, stamp.changed_ns + 2'000'000'000).run();
                   },
                   false, "Altra versione", false},
        FileChange{"UntouchedWhereChangeTimesAreNotKept",
                   [](const std::string&, Database& cache) {
                       cache.execute("UPDATE uses SET looked_ns = changed_ns + 2000000000");
                   },
                   true, "Prima versione", false},
        FileChange{
            "OnlyItsTimesChanged",
            [](const std::string& path, Database&) { ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), nullptr, 0), 0); },
            true, "Prima versione"},
        FileChange{"ReplacedByACopyOfItself",
                   [](const std::string& path, Database&) {
                       std::filesystem::copy_file(path, path + ".copia");
                       std::filesystem::rename(path + ".copia", path);
                   },
                   true, "Prima versione"},
        // The content is not looked at when the stamp is older than the last look by more than the
        // clock's step: a wrong stored hash then goes unnoticed, and within the step it does not.
        FileChange{"UntouchedLongBeforeTheLastLook",
                   [](const std::string&, Database& cache) {
                       cache.execute("UPDATE documents SET content_hash = 'altro'");
                       cache.execute("UPDATE uses SET looked_ns = changed_ns + 2000000000");
                   },
                   true, "Prima versione"},
        FileChange{"UntouchedButChangedInTheClockStepOfTheLastLook",
                   [](const std::string&, Database& cache) {
                       cache.execute("UPDATE documents SET content_hash = 'altro'");
                       cache.execute("UPDATE uses SET looked_ns = changed_ns + 1000");
                   },
                   false, "Prima versione"}),
    [](const ::testing::TestParamInfo<FileChange>& case_info) { return std::string(case_info.param.name); });

// A row of the first version of the cache is used once its content is confirmed.
// Its rows were read by an older extractor: the cache is migrated, and their texts are read afresh.
TEST_F(DocumentCacheTest, ACacheOfTheFirstVersionIsMigratedAndItsOldTextsReadAgain)
{
    const std::string path = dir_.path("uno.pdf");
    fixtures::write_file(path, text_pdf("Prima versione"));
    const FileStamp stamp = stamp_file(path).value();
    std::filesystem::create_directories(cache_file_.parent_path());
    {
        Database database(cache_file_);
        database.migrate({document_cache_schema().front()});
        Statement row = database.prepare(
            "INSERT INTO documents(path, ocr, format, content_hash, size, modified_ns, record, text, bytes, "
            "last_used) VALUES (?, 1, 1, ?, ?, ?, ?, 'dalla prima versione', 20, 0)");
        row.bind(1, path).bind(2, hash_file(path).value()).bind(3, stamp.size).bind(4, stamp.modified_ns);
        row.bind(5, std::string_view(R"({"filename": "uno.pdf", "type": "PDF", "pages_or_sections": 1, )"
                                     R"("char_count": 14, "pub_date": "", "ocr_pages": 0})"));
        row.run();
    }
    const DocumentStats record = read_documents(use_, {path}, {}).front();
    EXPECT_EQ(record.text, document_processor::read_documents({path}, {}).front().text);
    EXPECT_EQ(record.filename, "uno.pdf");
    EXPECT_EQ(DocumentCache(cache_file_).database().user_version(), static_cast<int>(document_cache_schema().size()));
}

TEST_F(DocumentCacheTest, PastTheLimitTheDocumentsUsedLongestAgoGoFirst)
{
    std::vector<std::string> paths;
    for (const char* name : {"a.pdf", "b.pdf", "c.pdf"}) {
        paths.push_back(dir_.path(name));
        fixtures::write_file(paths.back(), text_pdf(std::string("Documento ") + name));
    }
    const std::int64_t one = [&] {
        read_documents(use_, {paths[0]}, {});
        return DocumentCache(cache_file_).held_bytes();
    }();
    CacheUse small{cache_file_, one * 2 + one / 2};
    read_documents(small, {paths[1]}, {});
    read_documents(small, {paths[0]}, {});  // a is used again after b
    read_documents(small, {paths[2]}, {});
    DocumentCache cache(cache_file_);
    Statement held = cache.database().prepare("SELECT path FROM documents ORDER BY path");
    std::vector<std::string> kept;
    while (held.step()) {
        kept.push_back(std::filesystem::path(held.text(0)).filename().string());
    }
    EXPECT_EQ(kept, (std::vector<std::string>{"a.pdf", "c.pdf"}));
    EXPECT_LE(cache.held_bytes(), small.limit_bytes);
}

TEST_F(DocumentCacheTest, ClearingEmptiesAndADamagedCacheIsReplacedWithoutFailingTheReading)
{
    const std::string path = dir_.path("uno.pdf");
    fixtures::write_file(path, text_pdf("Testo"));
    read_documents(use_, {path}, {});
    clear_document_cache(cache_file_);
    EXPECT_EQ(rows(), 0);

    fixtures::write_file(cache_file_.string(), std::string(8192, 'x'));
    EXPECT_NE(read_documents(use_, {path}, {}).front().text.find("Testo"), std::string::npos);
    EXPECT_EQ(rows(), 1);
    struct stat status {};
    ASSERT_EQ(::stat(cache_file_.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(cache_file_.parent_path().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);
}

TEST_F(DocumentCacheTest, AnUnreadableFileFailsAsItWouldWithoutTheCache)
{
    const std::string missing = dir_.path("manca.pdf");
    std::string fresh_error;
    try {
        document_processor::read_documents({missing});
    } catch (const document_processor::ExtractionError& error) {
        fresh_error = error.what();
    }
    ASSERT_FALSE(fresh_error.empty());
    try {
        read_documents(use_, {missing}, {});
        FAIL() << "no error";
    } catch (const document_processor::ExtractionError& error) {
        EXPECT_EQ(error.what(), fresh_error);
    }
}

// What may happen to a stored row between its writing and its next use; each is caught before the
// text is served, the row dropped and the file read again.
struct RowDamage {
    const char* name;
    const char* sql;
};

class RowDamageTest : public DocumentCacheTest, public ::testing::WithParamInterface<RowDamage> {};

TEST_P(RowDamageTest, IsDroppedAndTheFileReadAgain)
{
    const std::string path = dir_.path("uno.pdf");
    fixtures::write_file(path, text_pdf("Ramipril 10 mg"));
    const std::string fresh = read_documents(use_, {path}, {}).front().text;
    DocumentCache(cache_file_).database().execute(GetParam().sql);

    EXPECT_EQ(read_documents(use_, {path}, {}).front().text, fresh);
    // Stored again whole: the next reading comes from the cache.
    mark_cached_texts();
    EXPECT_EQ(read_documents(use_, {path}, {}).front().text, fresh + " [cache]");
    DocumentCache cache(cache_file_);
    Statement sum = cache.database().prepare("SELECT sum(bytes) FROM documents");
    sum.step();
    EXPECT_EQ(cache.held_bytes(), sum.integer(0));
}

INSTANTIATE_TEST_SUITE_P(
    Damages, RowDamageTest,
    ::testing::Values(RowDamage{"ADigitOfTheText", "UPDATE documents SET text = replace(text, '10 mg', '70 mg')"},
                      RowDamage{"TheTextCut", "UPDATE documents SET text = substr(text, 1, 5)"},
                      RowDamage{"ANumberOfTheRecord",
                                "UPDATE documents SET record = replace(record, '\"pages_or_sections\":1', "
                                "'\"pages_or_sections\":9')"},
                      RowDamage{"ARowWithoutChecksum", "UPDATE documents SET checksum = ''"}),
    [](const ::testing::TestParamInfo<RowDamage>& case_info) { return std::string(case_info.param.name); });

TEST_F(DocumentCacheTest, AFileWhoseNameIsNotUtf8IsCachedUnderItsOwnBytes)
{
    const std::string path = dir_.path("linee guida \xE8\xFF.pdf");
    fixtures::write_file(path, text_pdf("Testo del documento"));
    const DocumentStats fresh = read_documents(use_, {path}, {}).front();
    EXPECT_EQ(rows(), 1);
    mark_cached_texts();
    const DocumentStats cached = read_documents(use_, {path}, {}).front();
    EXPECT_EQ(cached.text, fresh.text + " [cache]");
    EXPECT_EQ(cached.filename, fresh.filename);
    EXPECT_EQ(cached.filepath, path);
}

// The total the limit is checked against is kept beside the rows, through replacements and drops.
TEST_F(DocumentCacheTest, TheHeldTotalFollowsEveryWriteAndDrop)
{
    std::vector<std::string> paths;
    for (const char* name : {"a.pdf", "b.pdf", "c.pdf", "d.pdf"}) {
        paths.push_back(dir_.path(name));
        fixtures::write_file(paths.back(), text_pdf(std::string("Documento ") + name));
    }
    const auto summed = [&] {
        DocumentCache cache(cache_file_);
        Statement sum = cache.database().prepare("SELECT coalesce(sum(bytes), 0) FROM documents");
        sum.step();
        return std::pair{cache.held_bytes(), sum.integer(0)};
    };
    read_documents(use_, paths, {});
    const auto [all, all_summed] = summed();
    EXPECT_EQ(all, all_summed);
    fixtures::write_file(paths[0], text_pdf("Documento a, seconda versione piu lunga"));
    read_documents(use_, {paths[0]}, {});
    EXPECT_EQ(summed().first, summed().second);
    fixtures::write_file(paths[1], text_pdf("Documento b, seconda versione"));
    read_documents(CacheUse{cache_file_, all / 2}, {paths[1]}, {});
    EXPECT_EQ(summed().first, summed().second);
    EXPECT_LE(summed().first, all / 2);
    clear_document_cache(cache_file_);
    EXPECT_EQ(summed(), (std::pair<std::int64_t, std::int64_t>{0, 0}));
}

TEST(ChangeTimes, AreKeptOnTheLocalFileSystemsAndNotWhereTheyCannotBeTold)
{
    fixtures::TempDir dir;
    fixtures::write_file(dir.path("uno.pdf"), "x");
    EXPECT_TRUE(kernel_keeps_change_time(dir.path("uno.pdf")));
    EXPECT_FALSE(kernel_keeps_change_time(dir.path("manca.pdf")));
}

// A file system of a USB stick, made in an image and mounted through FUSE: what makes it and what
// mounts it.
struct StickFileSystem {
    const char* name;
    const char* make;
    const char* mount;
};

class StickTest : public ::testing::TestWithParam<StickFileSystem> {};

// A guideline replaced by another of the same size with its time kept (cp -p, touch -r, an unzip)
// keeps its whole stamp there. Needs root, a loop device and the FUSE driver.
TEST_P(StickTest, AFileReplacedKeepingItsTimesIsReadAgain)
{
    fixtures::TempDir dir;
    const std::string image = dir.path("chiavetta.img");
    const std::string mount = dir.path("chiavetta");
    std::filesystem::create_directories(mount);
    const auto run = [](const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()); };
    if (::geteuid() != 0 || run("truncate -s 16M '" + image + "' && " + GetParam().make + " '" + image + "'") != 0) {
        GTEST_SKIP() << GetParam().name << " image not made (root and its mkfs needed)";
    }
    const std::string device_file = dir.path("device");
    if (std::system(("losetup -f --show '" + image + "' >'" + device_file + "' 2>/dev/null").c_str()) != 0) {
        GTEST_SKIP() << "no loop device";
    }
    std::string device = fixtures::read_file(device_file);
    device.erase(device.find_last_not_of('\n') + 1);
    if (run(std::string(GetParam().mount) + " '" + device + "' '" + mount + "'") != 0) {
        run("losetup -d '" + device + "'");
        GTEST_SKIP() << GetParam().name << " not mounted (its FUSE driver needed)";
    }
    const std::string path = mount + "/linea guida.pdf";
    const std::string other = dir.path("altra.pdf");
    fixtures::write_file(path, text_pdf("Prima versione"));
    fixtures::write_file(other, text_pdf("Altra versione"));
    const CacheUse use{dir.path("cache/documenti.sqlite")};
    const std::string first = read_documents(use, {path}, {}).front().text;
    const std::string second = read_documents(use, {path}, {}).front().text;
    const FileStamp before = stamp_file(path).value();
    const int replaced = run("touch -r '" + path + "' '" + other + "' && cp '" + other + "' '" + path
                             + "' && touch -r '" + other + "' '" + path + "'");
    const FileStamp after = stamp_file(path).value();
    const bool kept = kernel_keeps_change_time(path);
    const std::string third = read_documents(use, {path}, {}).front().text;
    run("umount '" + mount + "'");
    run("losetup -d '" + device + "'");

    ASSERT_EQ(replaced, 0);
    EXPECT_FALSE(kept);
    EXPECT_EQ(first, second);
    // The fault needs the stamp unchanged: otherwise the stamp alone would tell.
    EXPECT_EQ(after, before);
    EXPECT_NE(third.find("Altra versione"), std::string::npos) << third;
}

INSTANTIATE_TEST_SUITE_P(Sticks, StickTest,
                         ::testing::Values(StickFileSystem{"exFAT", "mkfs.exfat", "mount.exfat-fuse"},
                                           StickFileSystem{"FAT", "mkfs.vfat", "fusefat -o rw+"}),
                         [](const ::testing::TestParamInfo<StickFileSystem>& case_info) {
                             return std::string(case_info.param.name);
                         });

}  // namespace

namespace {

// The tool keeps its cache in the cache folder it is given, and reads afresh with --no-cache.
TEST(CorpusToolCache, UsesTheProgramsCacheUnlessToldNotTo)
{
    fixtures::TempDir dir;
    const std::string pdf = dir.path("uno.pdf");
    fixtures::write_file(pdf, text_pdf("Testo del documento"));
    const std::string out = dir.path("out.txt");
    const auto run = [&](const std::string& options) {
        const std::string command = "XDG_CACHE_HOME='" + dir.path("cache") + "' " + VELTARIS_CORPUS_TOOL + " " + options
                                    + " '" + pdf + "' >'" + out + "'";
        return std::system(command.c_str());
    };
    const std::filesystem::path cache_file = dir.path("cache/Clinical Veltaris/documenti.sqlite");
    const std::string fresh = document_processor::process_documents({pdf}).first;

    ASSERT_EQ(run("--no-cache"), 0);
    EXPECT_FALSE(std::filesystem::exists(cache_file));
    EXPECT_EQ(fixtures::read_file(out), fresh);

    ASSERT_EQ(run(""), 0);
    ASSERT_TRUE(std::filesystem::exists(cache_file));
    EXPECT_EQ(fixtures::read_file(out), fresh);
    rewrite_cached_texts(cache_file, [](const std::string&) { return std::string("dalla cache"); });
    ASSERT_EQ(run(""), 0);
    EXPECT_EQ(fixtures::read_file(out), "dalla cache");
    ASSERT_EQ(run("--no-cache"), 0);
    EXPECT_EQ(fixtures::read_file(out), fresh);
}

// An answer is checked against the documents as the cache holds them, or as read afresh with
// --no-cache: the dose on the page decides which.
TEST(CorpusToolCache, ChecksAnAnswerAgainstTheCachedText)
{
    fixtures::TempDir dir;
    const std::string pdf = dir.path("uno.pdf");
    fixtures::write_file(pdf, text_pdf("Ramipril 10 mg daily"));
    const std::string answer = dir.path("risposta.md");
    fixtures::write_file(answer, "Ramipril 20 mg al giorno [uno.pdf, Pag. 1].\n");
    const std::string out = dir.path("out.json");
    const auto verdict = [&](const std::string& options) {
        const std::string command = "XDG_CACHE_HOME='" + dir.path("cache") + "' " + VELTARIS_CORPUS_TOOL + " " + options
                                    + " --check-answer '" + answer + "' '" + pdf + "' >'" + out + "'";
        if (std::system(command.c_str()) != 0) {
            return std::string("failed");
        }
        return nlohmann::json::parse(fixtures::read_file(out)).at("citations").at(0).at("verdict").get<std::string>();
    };
    const std::filesystem::path cache_file = dir.path("cache/Clinical Veltaris/documenti.sqlite");

    EXPECT_EQ(verdict(""), "to_check");
    ASSERT_TRUE(std::filesystem::exists(cache_file));
    rewrite_cached_texts(cache_file, [](std::string text) {
        text.replace(text.find("10 mg"), 5, "20 mg");
        return text;
    });
    EXPECT_EQ(verdict(""), "confirmed");
    EXPECT_EQ(verdict("--no-cache"), "to_check");
}

}  // namespace
