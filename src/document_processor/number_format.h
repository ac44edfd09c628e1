#pragma once

#include <string_view>

namespace document_processor {

// What a cell's number format makes of a stored number.
enum class NumberFormatKind {
    number,
    date,      // a date, a time of day or both, told apart by the value
    duration,  // elapsed time: [h], [m] or [s]
};

// Only the first section (before the first ';') counts; quoted text, escaped characters and
// bracketed parts other than elapsed-time fields are not format letters.
NumberFormatKind classify_format_code(std::string_view format_code);

// The kind of a built-in format id, which workbooks use without declaring it.
NumberFormatKind builtin_format_kind(int format_id);

}  // namespace document_processor
