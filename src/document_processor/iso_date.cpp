#include "document_processor/iso_date.h"

#include <array>
#include <charconv>

namespace document_processor {

namespace {

class Cursor {
public:
    explicit Cursor(std::string_view text) : text_(text) {}

    bool digits(std::size_t count, int& value)
    {
        if (text_.size() < count) {
            return false;
        }
        const auto [end, error] = std::from_chars(text_.data(), text_.data() + count, value);
        // The number must fill the whole width: "1:" read as two characters stops after one and is
        // refused.
        if (error != std::errc() || end != text_.data() + count) {
            return false;
        }
        text_.remove_prefix(count);
        return true;
    }

    bool literal(char c)
    {
        if (text_.empty() || text_.front() != c) {
            return false;
        }
        text_.remove_prefix(1);
        return true;
    }

    // Up to six digits of a fraction of a second, as microseconds; further digits are dropped.
    bool fraction(int& microsecond)
    {
        std::size_t count = 0;
        microsecond = 0;
        while (count < text_.size() && text_[count] >= '0' && text_[count] <= '9') {
            if (count < 6) {
                microsecond = microsecond * 10 + (text_[count] - '0');
            }
            ++count;
        }
        // Scales a short fraction up to microseconds: "5" becomes 500000, while "1234567" has
        // already been cut to 123456 and needs no scaling.
        for (std::size_t scale = count; scale < 6; ++scale) {
            microsecond *= 10;
        }
        text_.remove_prefix(count);
        return count > 0;
    }

    bool done() const { return text_.empty(); }

private:
    std::string_view text_;
};

// Seconds are optional and stay at their default when absent, but a separator that has been
// consumed must be followed by its digits. The ranges are checked last, so 24:00 and a second of
// 60 are refused.
bool read_time(Cursor& cursor, IsoDateTime& result)
{
    if (!cursor.digits(2, result.value.hour) || !cursor.literal(':') || !cursor.digits(2, result.value.minute)) {
        return false;
    }
    if (cursor.literal(':')) {
        if (!cursor.digits(2, result.value.second)) {
            return false;
        }
        if (cursor.literal('.') && !cursor.fraction(result.value.microsecond)) {
            return false;
        }
    }
    return result.value.hour <= 23 && result.value.minute <= 59 && result.value.second <= 59;
}

bool read_zone(Cursor& cursor, IsoDateTime& result)
{
    if (cursor.literal('Z')) {
        result.offset_minutes = 0;
        return true;
    }
    const bool east = cursor.literal('+');
    if (!east && !cursor.literal('-')) {
        return true;
    }
    int hours = 0;
    int minutes = 0;
    if (!cursor.digits(2, hours) || !cursor.literal(':') || !cursor.digits(2, minutes) || hours > 23 || minutes > 59) {
        return false;
    }
    result.offset_minutes = (east ? 1 : -1) * (hours * 60 + minutes);
    return true;
}

int days_in_month(int year, int month)
{
    static constexpr std::array<int, 12> days{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[static_cast<std::size_t>(month - 1)];
}

}  // namespace

std::optional<IsoDateTime> parse_iso8601(std::string_view text)
{
    IsoDateTime result;
    Cursor cursor(text);
    // A colon in third place can only be a lone time, because a date has a year digit there. This
    // form takes no zone.
    if (text.size() >= 3 && text[2] == ':') {
        if (!read_time(cursor, result) || !cursor.done()) {
            return std::nullopt;
        }
        return result;
    }
    result.has_date = true;
    int year = 0;
    if (!cursor.digits(4, year)) {
        return std::nullopt;
    }
    // Month and day keep their default of 1 when not written, so "2024-03" is 1 March 2024.
    if (cursor.literal('-')
        && (!cursor.digits(2, result.value.month) || (cursor.literal('-') && !cursor.digits(2, result.value.day)))) {
        return std::nullopt;
    }
    result.value.year = year;
    // The month is tested before days_in_month uses it; the order of these conditions matters.
    if (result.value.month < 1 || result.value.month > 12 || result.value.day < 1
        || result.value.day > days_in_month(year, result.value.month)) {
        return std::nullopt;
    }
    if (cursor.literal('T') && (!read_time(cursor, result) || !read_zone(cursor, result))) {
        return std::nullopt;
    }
    if (!cursor.done()) {
        return std::nullopt;
    }
    return result;
}

}  // namespace document_processor
