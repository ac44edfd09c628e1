#pragma once

// Documents made to exhaust the readers: compression bombs, entity expansion, deep nesting, many
// entries, a grid claimed whole, text that repeats itself, a looping page tree. The unit tests
// read each; bench/hostile measures the memory and time each takes.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace fixtures {

struct HostileDocument {
    std::string name;                    // its extension picks the reader
    std::string message;                 // what follows "{name}: " in the error, or empty for a valid document
    std::int64_t pages_or_sections = 0;  // of a valid document
    std::int64_t char_count = 0;         // of a valid document
    std::function<void(const std::string& path)> write;
};

const std::vector<HostileDocument>& hostile_documents();

}  // namespace fixtures
