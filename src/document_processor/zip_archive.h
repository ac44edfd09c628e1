#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct zip;
struct zip_file;

namespace document_processor {

// A zip package (DOCX, XLSX) opened read-only. Parts are read as streams, and a part that inflates
// past the limit fails, so that a small archive cannot make the reader allocate without bound.
class ZipArchive {
public:
    static constexpr std::uint64_t default_part_limit = std::uint64_t {1} << 30;

    // Throws ReadError when the file is not a readable zip archive.
    explicit ZipArchive(const std::string& path, std::uint64_t part_limit = default_part_limit);

    // Part names are compared without regard to case, as packages require.
    bool contains(std::string_view part_name) const;

    // One part's inflated bytes, read in chunks.
    class Part {
    public:
        // Fills the buffer with the next bytes; 0 at the end. Throws ReadError on damaged data or
        // past the limit.
        std::size_t read(char* buffer, std::size_t capacity);

    private:
        friend class ZipArchive;
        struct FileCloser {
            void operator()(zip_file* file) const;
        };
        Part(zip_file* file, std::string name, std::uint64_t limit);

        std::unique_ptr<zip_file, FileCloser> file_;
        std::string name_;
        std::uint64_t limit_;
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
    std::uint64_t part_limit_;
};

}  // namespace document_processor
