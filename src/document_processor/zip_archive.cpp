#include "document_processor/zip_archive.h"

#include <zip.h>

#include "document_processor/read_error.h"

namespace document_processor {

void ZipArchive::ArchiveCloser::operator()(zip* archive) const { zip_discard(archive); }

void ZipArchive::Part::FileCloser::operator()(zip_file* file) const { zip_fclose(file); }

ZipArchive::ZipArchive(const std::string& path, std::uint64_t part_limit)
    : part_limit_(part_limit)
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
}

bool ZipArchive::contains(std::string_view part_name) const
{
    return zip_name_locate(archive_.get(), std::string(part_name).c_str(), ZIP_FL_NOCASE) >= 0;
}

ZipArchive::Part ZipArchive::open(std::string_view part_name) const
{
    const std::string name(part_name);
    const zip_int64_t index = zip_name_locate(archive_.get(), name.c_str(), ZIP_FL_NOCASE);
    if (index < 0) {
        throw ReadError("manca la parte " + name);
    }
    zip_file_t* file = zip_fopen_index(archive_.get(), static_cast<zip_uint64_t>(index), 0);
    if (file == nullptr) {
        throw ReadError("impossibile aprire la parte " + name + " (" + zip_strerror(archive_.get()) + ")");
    }
    return Part(file, name, part_limit_);
}

std::uint64_t ZipArchive::declared_size(std::string_view part_name) const
{
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat(archive_.get(), std::string(part_name).c_str(), ZIP_FL_NOCASE, &stat) != 0
        || (stat.valid & ZIP_STAT_SIZE) == 0) {
        return 0;
    }
    return stat.size;
}

ZipArchive::Part::Part(zip_file* file, std::string name, std::uint64_t limit)
    : file_(file)
    , name_(std::move(name))
    , limit_(limit)
{
}

std::size_t ZipArchive::Part::read(char* buffer, std::size_t capacity)
{
    const zip_int64_t count = zip_fread(file_.get(), buffer, capacity);
    if (count < 0) {
        throw ReadError("la parte " + name_ + " è danneggiata (" + zip_file_strerror(file_.get()) + ")");
    }
    total_ += static_cast<std::uint64_t>(count);
    if (total_ > limit_) {
        throw ReadError("la parte " + name_ + " decompressa supera il limite di " + std::to_string(limit_) + " byte");
    }
    return static_cast<std::size_t>(count);
}

}  // namespace document_processor
