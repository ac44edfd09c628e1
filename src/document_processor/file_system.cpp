#include "document_processor/file_system.h"

#include <sys/stat.h>

#include <cerrno>
#include <ctime>
#include <system_error>

#include "document_processor/read_error.h"

namespace document_processor {

std::string base_name(std::string_view path)
{
    const auto slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string lower_case_extension(std::string_view path)
{
    // Working on the base name keeps a full stop in a directory from counting: "a.b/c" gives an
    // empty result.
    const std::string name = base_name(path);
    const auto first_other = name.find_first_not_of('.');
    const auto dot = name.rfind('.');
    // For ".pdf" the last full stop is at 0 and the first other character at 1, so there is no
    // extension; "a.tar.GZ" gives ".gz".
    if (first_other == std::string::npos || dot == std::string::npos || dot < first_other) {
        return {};
    }
    std::string extension = name.substr(dot);
    for (char& c : extension) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return extension;
}

std::optional<std::string> modification_date(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return std::nullopt;
    }
    std::tm local{};
    if (::localtime_r(&info.st_mtime, &local) == nullptr) {
        return std::nullopt;
    }
    char text[64];
    if (std::strftime(text, sizeof text, "%d/%m/%Y", &local) == 0) {
        return std::nullopt;
    }
    return std::string(text);
}

std::uint64_t file_size(const std::string& path)
{
    struct stat info {};
    // An empty file also gives 0, so callers cannot tell it from a failure.
    if (::stat(path.c_str(), &info) != 0 || info.st_size < 0) {
        return 0;
    }
    return static_cast<std::uint64_t>(info.st_size);
}

void require_regular_file(const std::string& path)
{
    // stat follows symbolic links, so a link to a regular file is accepted.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        throw ReadError(std::system_category().message(errno));
    }
    if (S_ISDIR(info.st_mode)) {
        throw ReadError("il percorso indica una cartella, non un file");
    }
    if (!S_ISREG(info.st_mode)) {
        throw ReadError("il percorso non indica un file regolare");
    }
}

}  // namespace document_processor
