// The date cascade over any text and any file name. The first line is the file name, the rest the
// document's text; the path does not exist, so the modification-time rung always fails.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "document_processor/publication_date.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t line_end = input.find('\n');
    const std::string_view name = input.substr(0, line_end);
    const std::string_view text = line_end == std::string_view::npos ? std::string_view() : input.substr(line_end + 1);
    const std::string date = document_processor::extract_publication_date(
        "/nonexistent-veltaris-fuzz/" + std::string(name), text);
    if (date.empty()) {
        __builtin_trap();
    }
    return 0;
}
