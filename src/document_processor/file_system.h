#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace document_processor {

// The last component of the path, extension included.
std::string base_name(std::string_view path);

// The base name's extension from its last full stop on, lower-cased; empty when the name has none
// (full stops that only lead the name, as in ".pdf", do not start an extension).
std::string lower_case_extension(std::string_view path);

// The file's last-modification date in local time, "%d/%m/%Y"; nothing when it cannot be read.
std::optional<std::string> modification_date(const std::string& path);

// The file's size in bytes; 0 when it cannot be read.
std::uint64_t file_size(const std::string& path);

// Throws ReadError unless the path names a regular file: a directory, a missing file or a FIFO
// must fail at once instead of reaching a reader that would misreport or block on it.
void require_regular_file(const std::string& path);

}  // namespace document_processor
