#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "document_processor/document_processor.h"
#include "workspace_store/sqlite_database.h"

namespace workspace_store {

// What the file system tells of a file without reading it. Every change of the content sets the
// change time to the present, and no call can set it back, so an unchanged stamp means unchanged
// content once the stamp is older than the last look at the content (see DocumentCache).
struct FileStamp {
    std::int64_t device = 0;
    std::int64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modified_ns = 0;  // nanoseconds since the epoch
    std::int64_t changed_ns = 0;

    bool operator==(const FileStamp&) const = default;
};

// The stamp of the regular file, or nothing when there is none.
std::optional<FileStamp> stamp_file(const std::string& path);
// The SHA-256 of the file's content, hexadecimal, or nothing when it cannot be read. The path is
// taken byte for byte, whatever its encoding.
std::optional<std::string> hash_file(const std::string& path);

// Whether the file system of the path keeps a change time of its own, which no call can set back.
// FAT and exFAT (on a USB stick, through FUSE or not) take it from the modification time, which a
// copy keeping times sets back: there the stamp says nothing of the content.
using ChangeTimeKept = bool (*)(const std::string& path);
bool kernel_keeps_change_time(const std::string& path);

// What is stored beside a cached text to tell, before it is served, that it is what was written.
std::string row_checksum(const std::string& record_fields, const std::string& text);

// The text and record of each document read, by its absolute path and whether scanned pages were
// read, valid while the file keeps its identity. Past the size limit the documents used longest
// ago go first.
class DocumentCache {
public:
    static constexpr std::int64_t default_limit_bytes = std::int64_t{1} << 30;

    // Opens or creates the file. Throws StorageError.
    explicit DocumentCache(const std::filesystem::path& file, std::int64_t limit_bytes = default_limit_bytes,
                           ChangeTimeKept change_time_kept = &kernel_keeps_change_time);

    // The record stored for the file as it is now (stamp taken just before), with the path spelt as
    // given; nothing otherwise. A stamp equal to the stored one, older than the stored look at the
    // content by more than the file system's clock step, on a file system that keeps change times,
    // is trusted; a file of the stored size whose stamp tells nothing is hashed, and kept when its
    // content is the stored one. A row whose checksum fails is dropped.
    std::optional<document_processor::DocumentStats> find(const std::string& path, bool ocr, const FileStamp& stamp);
    // `content_hash` was taken at `looked_ns` or later, and the file kept `stamp` from before then
    // until after the reading of `record`.
    void store(const document_processor::DocumentStats& record, bool ocr, const FileStamp& stamp,
               const std::string& content_hash, std::int64_t looked_ns);
    void clear();
    // The bytes of text and records held, from the table of sizes: no text is read to tell.
    std::int64_t held_bytes();

    Database& database() { return database_; }

private:
    void keep_within_limit();
    void drop(const std::string& key, bool ocr);

    Database database_;
    std::int64_t limit_bytes_;
    ChangeTimeKept change_time_kept_;
};

// Where the cache is and how large it may grow; no file means reading afresh.
struct CacheUse {
    std::optional<std::filesystem::path> file;
    std::int64_t limit_bytes = DocumentCache::default_limit_bytes;
    ChangeTimeKept change_time_kept = &kernel_keeps_change_time;
};

// document_processor::process_document_sets, taking the unchanged documents from the cache and
// storing those read. The cache never makes a reading fail: when it cannot be used, all is read.
std::vector<std::pair<std::string, std::vector<document_processor::DocumentStats>>> read_document_sets(
    const CacheUse& cache, const std::vector<std::vector<std::string>>& sets,
    const document_processor::ExtractionOptions& options);

// document_processor::read_documents through the cache.
std::vector<document_processor::DocumentStats> read_documents(const CacheUse& cache,
                                                              const std::vector<std::string>& paths,
                                                              const document_processor::ExtractionOptions& options);

// The steps from an empty cache file to each version of its schema, in order.
const std::vector<std::string>& document_cache_schema();

// Empties the cache file, creating it when missing.
void clear_document_cache(const std::filesystem::path& file);

}  // namespace workspace_store
