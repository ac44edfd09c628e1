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

// What tells one version of a file from another.
struct FileIdentity {
    std::string content_hash;  // SHA-256, hexadecimal
    std::int64_t size = 0;
    std::int64_t modified_ns = 0;  // modification time, nanoseconds since the epoch

    bool operator==(const FileIdentity&) const = default;
};

// The identity of the file as it is now, or nothing when it cannot be read.
std::optional<FileIdentity> identify_file(const std::string& path);

// The text and record of each document read, by its absolute path and whether scanned pages were
// read, valid while the file keeps its identity. Past the size limit the documents used longest
// ago go first.
class DocumentCache {
public:
    static constexpr std::int64_t default_limit_bytes = std::int64_t{1} << 30;

    // Opens or creates the file. Throws StorageError.
    explicit DocumentCache(const std::filesystem::path& file, std::int64_t limit_bytes = default_limit_bytes);

    // The record stored for this identity, with the path spelt as given; nothing otherwise.
    std::optional<document_processor::DocumentStats> find(const std::string& path, bool ocr,
                                                          const FileIdentity& identity);
    void store(const document_processor::DocumentStats& record, bool ocr, const FileIdentity& identity);
    void clear();
    // The bytes of text and records held.
    std::int64_t held_bytes();

    Database& database() { return database_; }

private:
    void keep_within_limit();

    Database database_;
    std::int64_t limit_bytes_;
};

// Where the cache is and how large it may grow; no file means reading afresh.
struct CacheUse {
    std::optional<std::filesystem::path> file;
    std::int64_t limit_bytes = DocumentCache::default_limit_bytes;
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

// Empties the cache file, creating it when missing.
void clear_document_cache(const std::filesystem::path& file);

}  // namespace workspace_store
