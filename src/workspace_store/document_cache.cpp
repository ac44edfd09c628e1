#include "workspace_store/document_cache.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <memory>
#include <vector>

#include <QCryptographicHash>
#include <nlohmann/json.hpp>

namespace workspace_store {

namespace {

using document_processor::DocumentStats;

// Raised whenever the record's fields change, so that rows of the older form are read afresh.
// A new field of DocumentStats goes into record_to_json and record_from_json. The extractors'
// version is part of it: a text read by an older extractor is never served.
constexpr std::int64_t record_form = 3;
constexpr std::int64_t record_format = record_form * 1000 + document_processor::extractor_version;

// The file system's clock moves in steps (a few milliseconds on a local disk, more on some network
// file systems): a change in the same step as the last look at the content could leave the stamp
// as it was, so a stamp that close to the look is checked against the content.
constexpr std::int64_t clock_step_ns = 1'000'000'000;

std::int64_t ns_of(const struct timespec& time)
{
    return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

std::string record_to_json(const DocumentStats& record)
{
    const nlohmann::ordered_json json{{"filename", record.filename},
                                      {"type", record.type},
                                      {"pages_or_sections", record.pages_or_sections},
                                      {"char_count", record.char_count},
                                      {"pub_date", record.pub_date},
                                      {"pub_date_source", record.pub_date_source},
                                      {"pub_date_context", record.pub_date_context},
                                      {"pub_date_page", record.pub_date_page},
                                      {"ocr_pages", record.ocr_pages},
                                      {"tables", record.tables}};
    return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

DocumentStats record_from_json(const std::string& text)
{
    const auto json = nlohmann::ordered_json::parse(text);
    DocumentStats record;
    record.filename = json.at("filename").get<std::string>();
    record.type = json.at("type").get<std::string>();
    record.pages_or_sections = json.at("pages_or_sections").get<std::int64_t>();
    record.char_count = json.at("char_count").get<std::int64_t>();
    record.pub_date = json.at("pub_date").get<std::string>();
    record.pub_date_source = json.at("pub_date_source").get<std::string>();
    record.pub_date_context = json.at("pub_date_context").get<std::string>();
    record.pub_date_page = json.at("pub_date_page").get<std::int64_t>();
    record.ocr_pages = json.at("ocr_pages").get<std::int64_t>();
    record.tables = json.at("tables").get<std::int64_t>();
    return record;
}

std::string key_of(const std::string& path)
{
    std::error_code failed;
    const std::filesystem::path absolute = std::filesystem::absolute(path, failed);
    return failed ? path : absolute.lexically_normal().string();
}

std::int64_t now_ns()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The cache of the use, or nothing when there is none or it cannot be opened; a damaged file is
// dropped, since everything in it can be read again.
std::unique_ptr<DocumentCache> open_cache(const CacheUse& use)
{
    if (!use.file) {
        return nullptr;
    }
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            make_private_folder(use.file->parent_path());
            return std::make_unique<DocumentCache>(*use.file, use.limit_bytes, use.change_time_kept);
        } catch (const StorageError& error) {
            if (!error.damaged() || attempt > 0) {
                return nullptr;
            }
            std::error_code ignored;
            for (const char* suffix : {"", "-wal", "-shm"}) {
                std::filesystem::remove(use.file->string() + suffix, ignored);
            }
        } catch (const std::filesystem::filesystem_error&) {
            return nullptr;
        }
    }
    return nullptr;
}

}  // namespace

const std::vector<std::string>& document_cache_schema()
{
    static const std::vector<std::string> steps{
        R"sql(
        CREATE TABLE documents(
            path TEXT NOT NULL,
            ocr INTEGER NOT NULL,
            format INTEGER NOT NULL,
            content_hash TEXT NOT NULL,
            size INTEGER NOT NULL,
            modified_ns INTEGER NOT NULL,
            record TEXT NOT NULL,
            text BLOB NOT NULL,
            bytes INTEGER NOT NULL,
            last_used INTEGER NOT NULL,
            PRIMARY KEY(path, ocr));
        CREATE INDEX documents_by_use ON documents(last_used);
        )sql",
        // The rest of the stamp, and when the content was last looked at; rows of the first version
        // are checked against their hash once, at their next use.
        R"sql(
        ALTER TABLE documents ADD COLUMN device INTEGER NOT NULL DEFAULT 0;
        ALTER TABLE documents ADD COLUMN inode INTEGER NOT NULL DEFAULT 0;
        ALTER TABLE documents ADD COLUMN changed_ns INTEGER NOT NULL DEFAULT 0;
        ALTER TABLE documents ADD COLUMN looked_ns INTEGER NOT NULL DEFAULT 0;
        )sql",
        // A checksum of each row; and the size, the stamp and the last use of each in a small table
        // of their own, where neither the total nor the choice of the rows to drop reads a text (a
        // column after a text is reached through all of the text's pages) and a use does not write
        // the text again (an update writes the whole row). The same columns of `documents` keep
        // what they were at its writing. A row of the earlier versions has no checksum and is read
        // again at its next use.
        R"sql(
        ALTER TABLE documents ADD COLUMN checksum TEXT NOT NULL DEFAULT '';
        DROP INDEX documents_by_use;
        CREATE TABLE uses(
            path TEXT NOT NULL,
            ocr INTEGER NOT NULL,
            bytes INTEGER NOT NULL,
            last_used INTEGER NOT NULL,
            device INTEGER NOT NULL,
            inode INTEGER NOT NULL,
            modified_ns INTEGER NOT NULL,
            changed_ns INTEGER NOT NULL,
            looked_ns INTEGER NOT NULL,
            PRIMARY KEY(path, ocr)) WITHOUT ROWID;
        CREATE INDEX uses_by_time ON uses(last_used);
        INSERT INTO uses SELECT path, ocr, bytes, last_used, device, inode, modified_ns, changed_ns, looked_ns
            FROM documents;
        )sql",
    };
    return steps;
}

std::optional<FileStamp> stamp_file(const std::string& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return std::nullopt;
    }
    return FileStamp{static_cast<std::int64_t>(status.st_dev), static_cast<std::int64_t>(status.st_ino),
                     static_cast<std::int64_t>(status.st_size), ns_of(status.st_mtim), ns_of(status.st_ctim)};
}

std::optional<std::string> hash_file(const std::string& path)
{
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        return std::nullopt;
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    std::vector<char> buffer(std::size_t{1} << 20);
    for (;;) {
        const ssize_t got = ::read(descriptor, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            ::close(descriptor);
            return std::nullopt;
        }
        if (got == 0) {
            break;
        }
        hash.addData(QByteArrayView(buffer.data(), static_cast<qsizetype>(got)));
    }
    ::close(descriptor);
    return hash.result().toHex().toStdString();
}

bool kernel_keeps_change_time(const std::string& path)
{
    // The file systems whose change time the kernel sets itself at every change of the content.
    static constexpr std::array<std::uint32_t, 13> keeping{
        0xEF53,      // ext2, ext3, ext4
        0x58465342,  // XFS
        0x9123683E,  // Btrfs
        0x01021994,  // tmpfs
        0x858458F6,  // ramfs
        0x794C7630,  // overlayfs, whose upper layer is one of these
        0xF2F52010,  // F2FS
        0x3153464A,  // JFS
        0x52654973,  // ReiserFS
        0xCA451A4E,  // bcachefs
        0x2FC12FC1,  // ZFS
        0x73717368,  // SquashFS, never written
        0xE0F5E1E2,  // EROFS, never written
    };
    struct statfs system {};
    if (::statfs(path.c_str(), &system) != 0) {
        return false;
    }
    const auto type = static_cast<std::uint32_t>(system.f_type);
    return std::find(keeping.begin(), keeping.end(), type) != keeping.end();
}

std::string row_checksum(const std::string& record_fields, const std::string& text)
{
    // A check against damage, not against a writer of the file, who could write the checksum too:
    // BLAKE2b is checked at over twice the speed of SHA-256 here, on every text served.
    QCryptographicHash hash(QCryptographicHash::Blake2b_256);
    hash.addData(QByteArrayView(record_fields.data(), static_cast<qsizetype>(record_fields.size())));
    // The record's JSON holds no NUL byte: nothing moved between the two gives the same sum.
    hash.addData(QByteArrayView("\0", 1));
    hash.addData(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
    return hash.result().toHex().toStdString();
}

DocumentCache::DocumentCache(const std::filesystem::path& file, std::int64_t limit_bytes,
                             ChangeTimeKept change_time_kept)
    : database_(file),
      limit_bytes_(limit_bytes),
      change_time_kept_(change_time_kept)
{
    database_.migrate(document_cache_schema());
}

std::optional<DocumentStats> DocumentCache::find(const std::string& path, bool ocr, const FileStamp& stamp)
{
    Statement select = database_.prepare(
        "SELECT d.record, d.text, d.content_hash, u.device, u.inode, u.modified_ns, u.changed_ns, u.looked_ns, "
        "d.checksum FROM documents d JOIN uses u ON u.path = d.path AND u.ocr = d.ocr "
        "WHERE d.path = ? AND d.ocr = ? AND d.format = ? AND d.size = ?");
    const std::string key = key_of(path);
    select.bind(1, key).bind(2, std::int64_t{ocr}).bind(3, record_format).bind(4, stamp.size);
    if (!select.step()) {
        return std::nullopt;
    }
    const FileStamp stored{select.integer(3), select.integer(4), stamp.size, select.integer(5), select.integer(6)};
    std::int64_t looked = select.integer(7);
    if (stored != stamp || stored.changed_ns + clock_step_ns >= looked || !change_time_kept_(path)) {
        looked = now_ns();
        if (hash_file(path) != select.text(2) || stamp_file(path) != stamp) {
            return std::nullopt;
        }
    }
    const std::string fields = select.text(0);
    std::string text = select.text(1);
    const bool intact = row_checksum(fields, text) == select.text(8);
    DocumentStats record;
    bool parsed = intact;
    if (intact) {
        try {
            record = record_from_json(fields);
        } catch (const nlohmann::json::exception&) {
            parsed = false;
        }
    }
    select.reset();
    if (!parsed) {
        database_.in_transaction([&] { drop(key, ocr); });
        return std::nullopt;
    }
    record.text = std::move(text);
    record.filepath = path;
    // The name as the path spells it, byte for byte: the record's JSON holds only valid UTF-8.
    record.filename = std::filesystem::path(path).filename().string();
    Statement touch = database_.prepare(
        "UPDATE uses SET last_used = ?, device = ?, inode = ?, modified_ns = ?, changed_ns = ?, looked_ns = ? "
        "WHERE path = ? AND ocr = ?");
    touch.bind(1, now_ns()).bind(2, stamp.device).bind(3, stamp.inode).bind(4, stamp.modified_ns);
    touch.bind(5, stamp.changed_ns).bind(6, looked).bind(7, key).bind(8, std::int64_t{ocr}).run();
    return record;
}

void DocumentCache::store(const DocumentStats& record, bool ocr, const FileStamp& stamp,
                          const std::string& content_hash, std::int64_t looked_ns)
{
    const std::string fields = record_to_json(record);
    const std::string checksum = row_checksum(fields, record.text);
    const std::string key = key_of(record.filepath);
    const auto bytes = static_cast<std::int64_t>(fields.size() + record.text.size());
    database_.in_transaction([&] {
        drop(key, ocr);
        Statement insert = database_.prepare(
            "INSERT INTO documents(path, ocr, format, content_hash, size, modified_ns, record, text, "
            "bytes, last_used, device, inode, changed_ns, looked_ns, checksum) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        insert.bind(1, key).bind(2, std::int64_t{ocr}).bind(3, record_format);
        insert.bind(4, content_hash).bind(5, stamp.size).bind(6, stamp.modified_ns);
        insert.bind(7, fields).bind_blob(8, record.text);
        insert.bind(9, bytes).bind(10, now_ns());
        insert.bind(11, stamp.device).bind(12, stamp.inode).bind(13, stamp.changed_ns).bind(14, looked_ns);
        insert.bind(15, checksum);
        insert.run();
        Statement use = database_.prepare(
            "INSERT INTO uses(path, ocr, bytes, last_used, device, inode, modified_ns, changed_ns, looked_ns) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
        use.bind(1, key).bind(2, std::int64_t{ocr}).bind(3, bytes).bind(4, now_ns());
        use.bind(5, stamp.device).bind(6, stamp.inode).bind(7, stamp.modified_ns).bind(8, stamp.changed_ns);
        use.bind(9, looked_ns);
        use.run();
        keep_within_limit();
    });
}

void DocumentCache::drop(const std::string& key, bool ocr)
{
    for (const char* sql :
         {"DELETE FROM documents WHERE path = ? AND ocr = ?", "DELETE FROM uses WHERE path = ? AND ocr = ?"}) {
        database_.prepare(sql).bind(1, key).bind(2, std::int64_t{ocr}).run();
    }
}

void DocumentCache::keep_within_limit()
{
    std::int64_t held = held_bytes();
    if (held <= limit_bytes_) {
        return;
    }
    Statement oldest = database_.prepare("SELECT path, ocr, bytes FROM uses ORDER BY last_used");
    std::vector<std::pair<std::string, std::int64_t>> dropped;
    while (held > limit_bytes_ && oldest.step()) {
        dropped.emplace_back(oldest.text(0), oldest.integer(1));
        held -= oldest.integer(2);
    }
    oldest.reset();
    for (const auto& [path, ocr] : dropped) {
        drop(path, ocr != 0);
    }
}

void DocumentCache::clear()
{
    database_.in_transaction([&] {
        database_.execute("DELETE FROM documents");
        database_.execute("DELETE FROM uses");
    });
    // Gives the pages back to the file system instead of keeping them for later rows.
    database_.execute("VACUUM");
}

std::int64_t DocumentCache::held_bytes()
{
    Statement sum = database_.prepare("SELECT coalesce(sum(bytes), 0) FROM uses");
    sum.step();
    return sum.integer(0);
}

namespace {

std::vector<std::vector<DocumentStats>> read_records(const CacheUse& use,
                                                     const std::vector<std::vector<std::string>>& sets,
                                                     const document_processor::ExtractionOptions& options)
{
    const std::unique_ptr<DocumentCache> cache = open_cache(use);
    if (!cache) {
        std::vector<std::vector<DocumentStats>> records;
        for (auto& [corpus, set_records] : document_processor::process_document_sets(sets, options)) {
            records.push_back(std::move(set_records));
        }
        return records;
    }

    // Per path: the cached record, or what to store the new reading under.
    struct Slot {
        std::optional<DocumentStats> cached;
        std::optional<FileStamp> stamp;
        std::optional<std::string> content_hash;
        std::int64_t looked_ns = 0;
    };
    std::vector<std::vector<Slot>> per_path(sets.size());
    std::vector<std::vector<std::string>> to_read(sets.size());
    for (std::size_t set = 0; set < sets.size(); ++set) {
        for (const std::string& path : sets[set]) {
            Slot slot;
            slot.looked_ns = now_ns();
            slot.stamp = stamp_file(path);
            if (slot.stamp) {
                try {
                    slot.cached = cache->find(path, options.ocr, *slot.stamp);
                } catch (const StorageError&) {
                    slot.cached.reset();
                }
            }
            if (!slot.cached) {
                // Hashed before the reading: a file that changes while it is read is stored with the
                // hash of an older content than its text, and the next look tells them apart.
                if (slot.stamp) {
                    slot.content_hash = hash_file(path);
                }
                to_read[set].push_back(path);
            }
            per_path[set].push_back(std::move(slot));
        }
    }

    auto read = document_processor::process_document_sets(to_read, options);
    std::vector<std::vector<DocumentStats>> records(sets.size());
    for (std::size_t set = 0; set < sets.size(); ++set) {
        auto& fresh = read[set].second;
        auto next_fresh = fresh.begin();
        for (std::size_t index = 0; index < sets[set].size(); ++index) {
            Slot& slot = per_path[set][index];
            if (slot.cached) {
                records[set].push_back(std::move(*slot.cached));
                continue;
            }
            // A path of a type that is not read gives no record.
            if (next_fresh == fresh.end() || next_fresh->filepath != sets[set][index]) {
                continue;
            }
            // A reading with scanned pages left unread (no recogniser) is not kept, so that the
            // document is read again once the recogniser can run.
            if (slot.content_hash && next_fresh->ocr_unread_pages == 0 && stamp_file(sets[set][index]) == slot.stamp) {
                try {
                    cache->store(*next_fresh, options.ocr, *slot.stamp, *slot.content_hash, slot.looked_ns);
                } catch (const StorageError&) {
                    // A full disk or another window's long write: the reading stands, uncached.
                }
            }
            records[set].push_back(std::move(*next_fresh));
            ++next_fresh;
        }
    }
    return records;
}

}  // namespace

std::vector<std::pair<std::string, std::vector<DocumentStats>>> read_document_sets(
    const CacheUse& cache, const std::vector<std::vector<std::string>>& sets,
    const document_processor::ExtractionOptions& options)
{
    std::vector<std::pair<std::string, std::vector<DocumentStats>>> results;
    for (auto& set_records : read_records(cache, sets, options)) {
        std::string corpus = document_processor::join_corpus(set_records);
        results.emplace_back(std::move(corpus), std::move(set_records));
    }
    return results;
}

std::vector<DocumentStats> read_documents(const CacheUse& cache, const std::vector<std::string>& paths,
                                          const document_processor::ExtractionOptions& options)
{
    return std::move(read_records(cache, {paths}, options).front());
}

void clear_document_cache(const std::filesystem::path& file)
{
    make_private_folder(file.parent_path());
    DocumentCache(file).clear();
}

}  // namespace workspace_store
