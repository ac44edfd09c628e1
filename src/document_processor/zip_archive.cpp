#include "document_processor/zip_archive.h"

#include <zip.h>

#include "document_processor/read_error.h"

namespace document_processor {

namespace {

std::string lower_case(std::string_view name)
{
    std::string lower(name);
    for (char& c : lower) {
        // Only ASCII letters change, whatever the locale; the bytes of other UTF-8 characters stay
        // as they are.
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lower;
}

}  // namespace

// Discarding closes the archive without writing anything back.
void ZipArchive::ArchiveCloser::operator()(zip* archive) const { zip_discard(archive); }

void ZipArchive::Part::FileCloser::operator()(zip_file* file) const { zip_fclose(file); }

ZipArchive::ZipArchive(const std::string& path, std::uint64_t part_limit, std::uint64_t package_limit)
    : part_limit_(part_limit),
      package_limit_(package_limit)
{
    int error_code = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error_code);
    if (archive == nullptr) {
        zip_error_t error;
        zip_error_init_with_code(&error, error_code);
        const std::string reason = zip_error_strerror(&error);
        zip_error_fini(&error);
        throw ReadError("il file non è un pacchetto zip leggibile (" + reason + ")");
    }
    archive_.reset(archive);
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t index = 0; index < count; ++index) {
        if (const char* name = zip_get_name(archive, static_cast<zip_uint64_t>(index), 0)) {
            entries_.try_emplace(lower_case(name), static_cast<std::uint64_t>(index));
        }
    }
}

std::int64_t ZipArchive::entry(std::string_view part_name) const
{
    const auto found = entries_.find(lower_case(part_name));
    return found == entries_.end() ? -1 : static_cast<std::int64_t>(found->second);
}

bool ZipArchive::contains(std::string_view part_name) const { return entry(part_name) >= 0; }

ZipArchive::Part ZipArchive::open(std::string_view part_name) const
{
    const std::string name(part_name);
    const std::int64_t index = entry(name);
    if (index < 0) {
        throw ReadError("manca la parte " + name);
    }
    zip_stat_t stat;
    zip_stat_init(&stat);
    zip_file_t* file = nullptr;
    // The size is required because read() measures the data against it. Opening comes last, so a
    // failure here leaves no file to close.
    if (zip_stat_index(archive_.get(), static_cast<zip_uint64_t>(index), 0, &stat) != 0
        || (stat.valid & ZIP_STAT_SIZE) == 0
        || (file = zip_fopen_index(archive_.get(), static_cast<zip_uint64_t>(index), 0)) == nullptr) {
        throw ReadError("impossibile aprire la parte " + name + " (" + zip_strerror(archive_.get()) + ")");
    }
    return Part(file, name, stat.size, *this);
}

// Gives 0 for a part that is absent or of unknown size, where open() would throw.
std::uint64_t ZipArchive::declared_size(std::string_view part_name) const
{
    const std::int64_t index = entry(part_name);
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (index < 0 || zip_stat_index(archive_.get(), static_cast<zip_uint64_t>(index), 0, &stat) != 0
        || (stat.valid & ZIP_STAT_SIZE) == 0) {
        return 0;
    }
    return stat.size;
}

ZipArchive::Part::Part(zip_file* file, std::string name, std::uint64_t declared_size, const ZipArchive& archive)
    : file_(file),
      name_(std::move(name)),
      declared_size_(declared_size),
      archive_(&archive)
{}

// The library inflates a part for as long as its data goes on, whatever size the archive gives it:
// the reader holds it to that size, and refuses at once a part that gives a size past the limit.
std::size_t ZipArchive::Part::read(char* buffer, std::size_t capacity)
{
    if (declared_size_ > archive_->part_limit_) {
        throw ReadError("la parte " + name_ + " decompressa supera il limite di "
                        + std::to_string(archive_->part_limit_) + " byte");
    }
    const zip_int64_t count = zip_fread(file_.get(), buffer, capacity);
    if (count < 0) {
        throw ReadError("la parte " + name_ + " è danneggiata (" + zip_file_strerror(file_.get()) + ")");
    }
    total_ += static_cast<std::uint64_t>(count);
    if (total_ > declared_size_) {
        throw ReadError("la parte " + name_ + " è danneggiata (decompressa supera i " + std::to_string(declared_size_)
                        + " byte dichiarati)");
    }
    const std::uint64_t package_total = archive_->package_total_ += static_cast<std::uint64_t>(count);
    if (package_total > archive_->package_limit_) {
        throw ReadError("il pacchetto decompresso supera il limite di " + std::to_string(archive_->package_limit_)
                        + " byte");
    }
    return static_cast<std::size_t>(count);
}

}  // namespace document_processor
