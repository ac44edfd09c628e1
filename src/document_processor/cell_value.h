#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "document_processor/number_format.h"

namespace document_processor {

struct DateTime {
    std::int64_t year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int microsecond = 0;
};

struct TimeOfDay {
    int hour = 0;
    int minute = 0;
    int second = 0;
    int microsecond = 0;
};

struct Duration {
    std::int64_t microseconds = 0;
};

// A cell's cached value as the spreadsheet reader types it; monostate is an absent value.
using CellValue = std::variant<std::monostate, std::string, std::int64_t, double, bool, DateTime, TimeOfDay, Duration>;

// Appends the value's text: floats as the shortest text that reads back the same (fixed notation
// with a decimal digit for exponents from -4 to 15, else with an exponent), booleans as
// True/False, date-times and times with microseconds only when there are some, durations with
// their days ("1 day, 2:00:00").
void append_cell_text(std::string& out, const CellValue& value);

// Absent values, empty texts, zero numbers, false and the zero duration leave a row unwritten;
// any other value counts.
bool counts_as_set(const CellValue& value);

// A stored number under a date or duration format (`kind` is not number), as the date, time of
// day or duration it stands for, to the millisecond; nothing when it lies outside the years 1 to
// 9999 or is not finite, and the number stays a number. Serials from 0 to below 1 are times of
// day; in the 1900 system serials below 60 are shifted by the day that system wrongly counts for
// 29 February 1900.
std::optional<CellValue> from_serial(double serial, NumberFormatKind kind, bool date1904);

}  // namespace document_processor
