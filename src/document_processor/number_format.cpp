#include "document_processor/number_format.h"

#include <array>
#include <string>

namespace document_processor {

namespace {

bool is_elapsed_field(std::string_view bracketed)
{
    static constexpr std::array fields{"h", "hh", "m", "mm", "s", "ss"};
    std::string lower(bracketed);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    for (const std::string_view field : fields) {
        if (lower == field) {
            return true;
        }
    }
    return false;
}

bool is_date_letter(char c) { return std::string_view("dmhysDMHYS").find(c) != std::string_view::npos; }

}  // namespace

NumberFormatKind classify_format_code(std::string_view format_code)
{
    // Only the first section decides; without a semicolon, find gives npos and substr keeps the
    // whole code.
    const std::string_view section = format_code.substr(0, format_code.find(';'));
    bool has_date_letter = false;
    bool has_elapsed_field = false;
    for (std::size_t i = 0; i < section.size(); ++i) {
        const char c = section[i];
        if (c == '\\') {
            // The escaped character is literal, so "\d" does not count as a day.
            ++i;
        } else if (c == '"' && section.find('"', i + 1) != std::string_view::npos) {
            // Jumps to the closing quote. A quote with no partner fails the condition, and the
            // characters after it are scanned as usual.
            i = section.find('"', i + 1);
        } else if (c == '[' && section.find(']', i + 1) != std::string_view::npos) {
            const std::size_t close = section.find(']', i + 1);
            const std::string_view inside = section.substr(i + 1, close - i - 1);
            if (is_elapsed_field(inside)) {
                has_elapsed_field = true;
            }
            // A bracketed part that starts like a time field still counts as format letters.
            if (!inside.empty() && (inside[0] == 'h' || inside[0] == 'm' || inside[0] == 's')) {
                has_date_letter = true;
            }
            // Skipping the bracket keeps the "d" of "[Red]0.00" from making it a date.
            i = close;
        } else if (is_date_letter(c)) {
            has_date_letter = true;
        }
    }
    if (!has_date_letter) {
        return NumberFormatKind::number;
    }
    // "[h]:mm" sets both flags and is a duration; "h:mm" sets only the first and is a date.
    return has_elapsed_field ? NumberFormatKind::duration : NumberFormatKind::date;
}

NumberFormatKind builtin_format_kind(int format_id)
{
    if (format_id == 46) {
        return NumberFormatKind::duration;
    }
    // Ids 45 and 47 are listed singly because 46, between them, is the duration handled above; ids
    // outside these ranges count as numbers.
    if ((format_id >= 14 && format_id <= 22) || (format_id >= 27 && format_id <= 36) || format_id == 45
        || format_id == 47 || (format_id >= 50 && format_id <= 58)) {
        return NumberFormatKind::date;
    }
    return NumberFormatKind::number;
}

}  // namespace document_processor
