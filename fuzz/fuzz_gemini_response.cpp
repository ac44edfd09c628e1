// An answer of the service with any status and any body. The first two bytes choose the status.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ai_engine/gemini_response.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2) {
        return 0;
    }
    const long status = 100 + (data[0] << 8 | data[1]) % 500;
    ai_engine::interpret_response(status, std::string_view(reinterpret_cast<const char*>(data) + 2, size - 2));
    return 0;
}
