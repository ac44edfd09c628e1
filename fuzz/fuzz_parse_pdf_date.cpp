// A PDF metadata date of any bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "document_processor/publication_date.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    document_processor::parse_pdf_date(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
