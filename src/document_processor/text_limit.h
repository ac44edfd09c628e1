#pragma once

#include <cstddef>
#include <string>

#include "document_processor/read_error.h"

namespace document_processor {

// The most text a reader holds at once for one document: its delimited text, one XML token or
// element's text, and what it keeps of a part (the shared strings, the styles, the relationships).
// The models take about 4 MiB of text; a document sixteen times that is useless to them, while a
// small package whose content expands or repeats would otherwise be held in memory without bound.
inline constexpr std::size_t max_text_size = std::size_t{64} << 20;

// Throws ReadError when a text reaches past max_text_size.
inline void check_text_size(std::size_t size)
{
    if (size > max_text_size) {
        throw ReadError("il testo supera il limite di " + std::to_string(max_text_size) + " byte");
    }
}

// The memory a reader keeps from one part, counted as the bytes of its strings and a fixed cost
// per entry, and held to max_text_size.
class HeldText {
public:
    void add(std::size_t entry_size, std::size_t text_size)
    {
        total_ += entry_size + text_size;
        check_text_size(total_);
    }

private:
    std::size_t total_ = 0;
};

}  // namespace document_processor
