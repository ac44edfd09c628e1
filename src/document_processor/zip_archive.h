#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

struct zip;
struct zip_file;

namespace document_processor {

// A zip package (DOCX, XLSX) opened read-only. Parts are read as streams. A part that inflates past
// the size the archive gives it, or is given a size past the part limit, fails, so that a small
// archive cannot make the reader allocate or inflate without bound; so does reading more than the
// package limit from all parts together, so that a package of many such parts cannot keep the
// reader inflating for hours. No document whose text stays within max_text_size (text_limit.h)
// needs that much markup.
class ZipArchive {
public:
    static constexpr std::uint64_t default_part_limit = std::uint64_t{1} << 30;
    static constexpr std::uint64_t default_package_limit = std::uint64_t{2} << 30;

    // Throws ReadError when the file is not a readable zip archive.
    explicit ZipArchive(const std::string& path, std::uint64_t part_limit = default_part_limit,
                        std::uint64_t package_limit = default_package_limit);

    // Part names are compared without regard to case, as packages require.
    bool contains(std::string_view part_name) const;

    // The archive entry that holds a part, the same for every case of its name; -1 when none does.
    std::int64_t entry(std::string_view part_name) const;

    // One part's inflated bytes, read in chunks.
    class Part {
    public:
        // Fills the buffer with the next bytes; 0 at the end. Throws ReadError on damaged data or
        // past a limit.
        std::size_t read(char* buffer, std::size_t capacity);

    private:
        friend class ZipArchive;
        struct FileCloser {
            void operator()(zip_file* file) const;
        };
        Part(zip_file* file, std::string name, std::uint64_t declared_size, const ZipArchive& archive);

        std::unique_ptr<zip_file, FileCloser> file_;
        std::string name_;
        std::uint64_t declared_size_;
        const ZipArchive* archive_;
        std::uint64_t total_ = 0;
    };

    // Throws ReadError when the part is missing or cannot be opened.
    Part open(std::string_view part_name) const;

    // The inflated size the archive claims for a part (0 when missing): a hint for sizing
    // buffers, never a bound.
    std::uint64_t declared_size(std::string_view part_name) const;

private:
    struct ArchiveCloser {
        void operator()(zip* archive) const;
    };
    std::unique_ptr<zip, ArchiveCloser> archive_;
    // Entry indexes by lower-cased name, the first entry of a name winning. The library's own
    // case-blind lookup goes through every entry, which makes a package of many parts quadratic.
    std::unordered_map<std::string, std::uint64_t> entries_;
    std::uint64_t part_limit_;
    std::uint64_t package_limit_;
    // Parts may be read on a helper thread (read_ahead.h).
    mutable std::atomic<std::uint64_t> package_total_{0};
};

}  // namespace document_processor
