#include "document_processor/cell_value.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "document_processor/calendar.h"

namespace document_processor {

namespace {

constexpr std::int64_t microseconds_per_second = 1000000;
constexpr std::int64_t microseconds_per_day = 86400 * microseconds_per_second;
constexpr std::int64_t milliseconds_per_day = 86400 * 1000;

// Rounds down where plain division rounds toward zero, so with a positive divisor the remainder is
// never negative. One microsecond before zero, divided by a day, gives -1 and leaves 86399999999.
std::int64_t floor_divide(std::int64_t value, std::int64_t divisor)
{
    const std::int64_t quotient = value / divisor;
    return (value % divisor != 0 && (value < 0) != (divisor < 0)) ? quotient - 1 : quotient;
}

// printf's "%0{width}lld": at least `width` characters, zeros after the sign. Rows hold many
// dates and times, and this costs a fraction of a formatted print.
void append_padded(std::string& out, std::int64_t value, std::size_t width)
{
    if (width == 2 && value >= 0 && value < 100) {
        const char two[2] = {static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)};
        out.append(two, 2);
        return;
    }
    char digits[24];
    const char* const end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    const auto length = static_cast<std::size_t>(end - digits);
    const std::size_t sign = value < 0 ? 1 : 0;
    // The sign goes first so that the zeros land between it and the digits: -5 at width 4 becomes
    // -005.
    out.append(digits, sign);
    if (length < width) {
        out.append(width - length, '0');
    }
    out.append(digits + sign, length - sign);
}

// Python's repr of a float.
void append_float(std::string& out, double value)
{
    if (std::isnan(value)) {
        out += "nan";
        return;
    }
    if (std::isinf(value)) {
        out += value < 0 ? "-inf" : "inf";
        return;
    }
    char scientific[64];
    // Without a precision, to_chars gives the shortest digits that read back as the same double,
    // at most 17, so the buffers here suffice.
    const auto result = std::to_chars(scientific, scientific + sizeof scientific, value, std::chars_format::scientific);
    std::string_view text(scientific, static_cast<std::size_t>(result.ptr - scientific));
    const auto e = text.find('e');
    const std::string_view mantissa = text.substr(0, e);
    int exponent = 0;
    // from_chars rejects a leading plus, so it is skipped; a minus is kept and parsed.
    std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), exponent);
    // Exponents from -4 to 15 are written out in full, others stay scientific: 1e15 becomes
    // 1000000000000000.0, but 1e16 stays 1e+16.
    if (exponent < -4 || exponent > 15) {
        out += text;
        return;
    }
    const bool negative = mantissa.front() == '-';
    char digit_buffer[32];
    std::size_t digit_count = 0;
    for (const char c : mantissa.substr(negative ? 1 : 0)) {
        if (c != '.') {
            digit_buffer[digit_count++] = c;
        }
    }
    const std::string_view digits(digit_buffer, digit_count);
    if (negative) {
        out += '-';
    }
    // 0.00012 has the digits 12 and exponent -4, so three zeros follow the point.
    if (exponent < 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-exponent - 1), '0');
        out += digits;
        return;
    }
    const auto integer_digits = static_cast<std::size_t>(exponent) + 1;
    // 1500 has the digits 15 and exponent 3: two zeros fill the four integer places and ".0" marks
    // it as a float. 12.5 has more digits than integer places and is split after the second.
    if (digits.size() <= integer_digits) {
        out += digits;
        out.append(integer_digits - digits.size(), '0');
        out += ".0";
    } else {
        out += digits.substr(0, integer_digits);
        out += '.';
        out += digits.substr(integer_digits);
    }
}

// Six digits or nothing: 1500 microseconds append .001500, zero appends no point at all.
void append_fraction(std::string& out, int microsecond)
{
    if (microsecond != 0) {
        out += '.';
        append_padded(out, microsecond, 6);
    }
}

// Two digits into `at`; for the fields that always have two.
char* put_two_digits(char* at, int value)
{
    at[0] = static_cast<char>('0' + value / 10);
    at[1] = static_cast<char>('0' + value % 10);
    return at + 2;
}

bool is_two_digit(int value) { return value >= 0 && value < 100; }

// "YYYY-MM-DD hh:mm:ss" and "hh:mm:ss" in one piece for the values every row holds; other values
// (years before 1000 or after 9999, odd fields) take the general path.
bool append_common_date_time(std::string& out, const DateTime* date, int hour, int minute, int second)
{
    // The range checks come before the append, so a false return leaves the output untouched. They
    // also keep put_two_digits() within 0 to 99, outside which it would write characters that are
    // not digits.
    if (!is_two_digit(hour) || !is_two_digit(minute) || !is_two_digit(second)) {
        return false;
    }
    // The longest form, date and time together, takes 19 characters.
    char text[20];
    char* at = text;
    if (date != nullptr) {
        if (date->year < 1000 || date->year > 9999 || !is_two_digit(date->month) || !is_two_digit(date->day)) {
            return false;
        }
        const int year = static_cast<int>(date->year);
        at = put_two_digits(put_two_digits(at, year / 100), year % 100);
        *at++ = '-';
        at = put_two_digits(at, date->month);
        *at++ = '-';
        at = put_two_digits(at, date->day);
        *at++ = ' ';
    }
    at = put_two_digits(at, hour);
    *at++ = ':';
    at = put_two_digits(at, minute);
    *at++ = ':';
    at = put_two_digits(at, second);
    out.append(text, static_cast<std::size_t>(at - text));
    return true;
}

void append_clock(std::string& out, int hour, int minute, int second, int microsecond, bool pad_hour)
{
    append_padded(out, hour, pad_hour ? 2 : 0);
    out += ':';
    append_padded(out, minute, 2);
    out += ':';
    append_padded(out, second, 2);
    append_fraction(out, microsecond);
}

void append_duration(std::string& out, Duration duration)
{
    const std::int64_t days = floor_divide(duration.microseconds, microseconds_per_day);
    const std::int64_t rest = duration.microseconds - days * microseconds_per_day;
    if (days != 0) {
        append_padded(out, days, 0);
        out += days == 1 || days == -1 ? " day, " : " days, ";
    }
    const auto seconds = static_cast<int>(rest / microseconds_per_second);
    append_clock(out, seconds / 3600, seconds / 60 % 60, seconds % 60, static_cast<int>(rest % microseconds_per_second),
                 false);
}

// nearbyint follows the current rounding mode, which by default sends halves to the even
// neighbour.
std::int64_t round_half_even(double value) { return static_cast<std::int64_t>(std::nearbyint(value)); }

// Rounds to the millisecond, a half going to the even millisecond.
std::int64_t to_milliseconds(std::int64_t microseconds)
{
    // 2500 microseconds give 2 ms and 3500 give 4. Rounding down first makes the same test work
    // below zero: -1500 splits into -2 and 500, and stays -2.
    const std::int64_t milliseconds = floor_divide(microseconds, 1000);
    const std::int64_t rest = microseconds - milliseconds * 1000;
    return milliseconds + ((rest > 500 || (rest == 500 && milliseconds % 2 != 0)) ? 1 : 0);
}

}  // namespace

void append_cell_text(std::string& out, const CellValue& value)
{
    struct Renderer {
        std::string& out;
        void operator()(std::monostate) const {}
        void operator()(const std::string& text) const { out += text; }
        void operator()(std::int64_t number) const { append_padded(out, number, 0); }
        void operator()(double number) const { append_float(out, number); }
        void operator()(bool flag) const { out += flag ? "True" : "False"; }
        void operator()(const DateTime& date) const
        {
            if (append_common_date_time(out, &date, date.hour, date.minute, date.second)) {
                append_fraction(out, date.microsecond);
                return;
            }
            append_padded(out, date.year, 4);
            out += '-';
            append_padded(out, date.month, 2);
            out += '-';
            append_padded(out, date.day, 2);
            out += ' ';
            append_clock(out, date.hour, date.minute, date.second, date.microsecond, true);
        }
        void operator()(const TimeOfDay& time) const
        {
            if (append_common_date_time(out, nullptr, time.hour, time.minute, time.second)) {
                append_fraction(out, time.microsecond);
                return;
            }
            append_clock(out, time.hour, time.minute, time.second, time.microsecond, true);
        }
        void operator()(Duration duration) const { append_duration(out, duration); }
    };
    std::visit(Renderer{out}, value);
}

bool counts_as_set(const CellValue& value)
{
    struct IsSet {
        bool operator()(std::monostate) const { return false; }
        bool operator()(const std::string& text) const { return !text.empty(); }
        bool operator()(std::int64_t number) const { return number != 0; }
        bool operator()(double number) const { return number != 0.0; }
        bool operator()(bool flag) const { return flag; }
        bool operator()(const DateTime&) const { return true; }
        bool operator()(const TimeOfDay&) const { return true; }
        bool operator()(Duration duration) const { return duration.microseconds != 0; }
    };
    return std::visit(IsSet{}, value);
}

std::optional<CellValue> from_serial(double serial, NumberFormatKind kind, bool date1904)
{
    // Wide enough for every serial of the years 1 to 9999, narrow enough for exact microseconds.
    if (!std::isfinite(serial) || std::fabs(serial) > 1e7) {
        return std::nullopt;
    }
    if (kind == NumberFormatKind::duration) {
        const std::int64_t microseconds = round_half_even(serial * static_cast<double>(microseconds_per_day));
        return Duration{to_milliseconds(microseconds) * 1000};
    }
    const double whole_days = std::floor(serial);
    const std::int64_t time_ms = round_half_even((serial - whole_days) * static_cast<double>(milliseconds_per_day));
    if (serial >= 0 && serial < 1 && time_ms < milliseconds_per_day) {
        return TimeOfDay{static_cast<int>(time_ms / 3600000), static_cast<int>(time_ms / 60000 % 60),
                         static_cast<int>(time_ms / 1000 % 60), static_cast<int>(time_ms % 1000) * 1000};
    }
    auto days = static_cast<std::int64_t>(whole_days);
    if (!date1904 && serial > 0 && serial < 60) {
        ++days;
    }
    const std::int64_t epoch = date1904 ? days_from_civil({1904, 1, 1}) : days_from_civil({1899, 12, 30});
    const std::int64_t total_ms = days * milliseconds_per_day + time_ms;
    const std::int64_t day_number = floor_divide(total_ms, milliseconds_per_day);
    const std::int64_t ms_of_day = total_ms - day_number * milliseconds_per_day;
    const CivilDate date = civil_from_days(epoch + day_number);
    if (date.year < 1 || date.year > 9999) {
        return std::nullopt;
    }
    return DateTime{date.year,
                    date.month,
                    date.day,
                    static_cast<int>(ms_of_day / 3600000),
                    static_cast<int>(ms_of_day / 60000 % 60),
                    static_cast<int>(ms_of_day / 1000 % 60),
                    static_cast<int>(ms_of_day % 1000) * 1000};
}

}  // namespace document_processor
