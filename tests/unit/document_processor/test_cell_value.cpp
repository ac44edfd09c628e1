#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "document_processor/cell_value.h"
#include "document_processor/number_format.h"

using namespace document_processor;

namespace {

// append_cell_text adds to the string it is given, so each case starts from an empty one and sees
// only its own text.
std::string rendered(const CellValue& value)
{
    std::string text;
    append_cell_text(text, value);
    return text;
}

struct RenderCase {
    CellValue value;
    std::string expected;
};

class CellText : public testing::TestWithParam<RenderCase> {};

TEST_P(CellText, IsRenderedAsShown) { EXPECT_EQ(rendered(GetParam().value), GetParam().expected); }

// Duration counts microseconds, so one second is 1000000 and Duration {1500000} prints as
// 0:00:01.500000.
constexpr std::int64_t second = 1000000;
constexpr std::int64_t hour = 3600 * second;
constexpr double infinity = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Values, CellText,
    testing::Values(
        RenderCase{std::monostate{}, ""}, RenderCase{std::string("#N/A"), "#N/A"}, RenderCase{std::int64_t{5}, "5"},
        RenderCase{std::int64_t{-12}, "-12"}, RenderCase{5.0, "5.0"}, RenderCase{0.1, "0.1"},
        RenderCase{0.0001, "0.0001"}, RenderCase{0.00012345, "0.00012345"}, RenderCase{1e-05, "1e-05"},
        RenderCase{2.5e-07, "2.5e-07"}, RenderCase{100.0, "100.0"}, RenderCase{123.456, "123.456"},
        RenderCase{-0.0, "-0.0"}, RenderCase{1e15, "1000000000000000.0"},
        RenderCase{1234567890123456.8, "1234567890123456.8"}, RenderCase{1e16, "1e+16"},
        RenderCase{12345678901234567.0, "1.2345678901234568e+16"}, RenderCase{1.5e300, "1.5e+300"},
        RenderCase{-2.5e-300, "-2.5e-300"}, RenderCase{infinity, "inf"}, RenderCase{-infinity, "-inf"},
        RenderCase{std::nan(""), "nan"}, RenderCase{true, "True"}, RenderCase{false, "False"},
        RenderCase{DateTime{2022, 8, 15}, "2022-08-15 00:00:00"},
        RenderCase{DateTime{2022, 8, 15, 14, 30, 5, 500000}, "2022-08-15 14:30:05.500000"},
        RenderCase{DateTime{999, 1, 2}, "0999-01-02 00:00:00"}, RenderCase{TimeOfDay{14, 30, 0}, "14:30:00"},
        RenderCase{TimeOfDay{9, 5, 7, 1000}, "09:05:07.001000"}, RenderCase{Duration{0}, "0:00:00"},
        RenderCase{Duration{2 * hour}, "2:00:00"}, RenderCase{Duration{26 * hour}, "1 day, 2:00:00"},
        RenderCase{Duration{74 * hour}, "3 days, 2:00:00"}, RenderCase{Duration{-second}, "-1 day, 23:59:59"},
        RenderCase{Duration{-48 * hour}, "-2 days, 0:00:00"}, RenderCase{Duration{1500000}, "0:00:01.500000"}));

struct SetCase {
    CellValue value;
    bool set;
};

class RowSkipping : public testing::TestWithParam<SetCase> {};

TEST_P(RowSkipping, CountsOnlyMeaningfulValues) { EXPECT_EQ(counts_as_set(GetParam().value), GetParam().set); }

INSTANTIATE_TEST_SUITE_P(Values, RowSkipping,
                         testing::Values(SetCase{std::monostate{}, false}, SetCase{std::string(), false},
                                         SetCase{std::string(" "), true}, SetCase{std::string("0"), true},
                                         SetCase{std::int64_t{0}, false}, SetCase{std::int64_t{-1}, true},
                                         SetCase{0.0, false}, SetCase{-0.0, false}, SetCase{0.5, true},
                                         SetCase{std::nan(""), true}, SetCase{false, false}, SetCase{true, true},
                                         SetCase{Duration{0}, false}, SetCase{Duration{1}, true},
                                         SetCase{DateTime{1900, 1, 1}, true}, SetCase{TimeOfDay{}, true}));

// With date1904 the count of days starts 1462 days later, so the same day has a smaller serial:
// 43326 there is 44788 in the 1900 system.
struct SerialCase {
    double serial;
    NumberFormatKind kind;
    bool date1904;
    std::string expected;  // empty: the number stays a number
};

class Serial : public testing::TestWithParam<SerialCase> {};

// from_serial gives no value for a serial it cannot convert; that is mapped to the empty text the
// table uses for it.
TEST_P(Serial, BecomesTheDateOrDurationItStandsFor)
{
    const auto value = from_serial(GetParam().serial, GetParam().kind, GetParam().date1904);
    EXPECT_EQ(value ? rendered(*value) : "", GetParam().expected);
}

constexpr auto date = NumberFormatKind::date;
constexpr auto duration = NumberFormatKind::duration;

INSTANTIATE_TEST_SUITE_P(
    Values, Serial,
    testing::Values(
        SerialCase{44788, date, false, "2022-08-15 00:00:00"},
        SerialCase{44788.604166666664, date, false, "2022-08-15 14:30:00"},
        SerialCase{44788.5000057870, date, false, "2022-08-15 12:00:00.500000"},
        SerialCase{0.6041666666666666, date, false, "14:30:00"}, SerialCase{0, date, false, "00:00:00"},
        SerialCase{1.5 / 86400, date, false, "00:00:01.500000"}, SerialCase{1, date, false, "1900-01-01 00:00:00"},
        SerialCase{59, date, false, "1900-02-28 00:00:00"}, SerialCase{60, date, false, "1900-02-28 00:00:00"},
        SerialCase{61, date, false, "1900-03-01 00:00:00"}, SerialCase{43326, date, true, "2022-08-15 00:00:00"},
        SerialCase{1, date, true, "1904-01-02 00:00:00"},
        SerialCase{2958465.99999999, date, false, "9999-12-31 23:59:59.999000"}, SerialCase{2958466, date, false, ""},
        SerialCase{-700000, date, false, ""}, SerialCase{infinity, date, false, ""},
        SerialCase{0.08333333333333333, duration, false, "2:00:00"},
        SerialCase{1.0833333333333333, duration, false, "1 day, 2:00:00"},
        SerialCase{-1.0 / 86400, duration, false, "-1 day, 23:59:59"}, SerialCase{0, duration, false, "0:00:00"},
        SerialCase{1e300, duration, false, ""}));

struct FormatCase {
    std::string code;
    NumberFormatKind kind;
};

class FormatCode : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatCode, IsClassifiedByItsFirstSection) { EXPECT_EQ(classify_format_code(GetParam().code), GetParam().kind); }

constexpr auto number = NumberFormatKind::number;

INSTANTIATE_TEST_SUITE_P(Codes, FormatCode,
                         testing::Values(FormatCase{"General", number}, FormatCase{"0.00", number},
                                         FormatCase{"#,##0.00 €", number}, FormatCase{"0%", number},
                                         FormatCase{"@", number}, FormatCase{"0.00E+00", number},
                                         FormatCase{"\"Giorni\" 0", number}, FormatCase{"0 \\d", number},
                                         FormatCase{"[Red]0.00", number}, FormatCase{"0.00;[Red]dd/mm", number},
                                         FormatCase{"yyyy-mm-dd", date}, FormatCase{"dd/mm/yyyy hh:mm", date},
                                         FormatCase{"h:mm AM/PM", date}, FormatCase{"[$-410]d mmmm yyyy", date},
                                         FormatCase{"mm:ss", date}, FormatCase{"[h]:mm:ss", duration},
                                         FormatCase{"[mm]:ss", duration}, FormatCase{"[H]:MM", duration},
                                         FormatCase{"[ss].000", duration}));

// A workbook may use these ids without declaring a format code, so the kind must come from the id
// alone.
TEST(BuiltinFormat, KnowsTheUndeclaredDateAndTimeIds)
{
    for (const int id : {14, 15, 16, 17, 18, 19, 20, 21, 22, 45, 47}) {
        EXPECT_EQ(builtin_format_kind(id), date) << id;
    }
    EXPECT_EQ(builtin_format_kind(46), duration);
    // 44 and 48 sit just outside the run 45 to 47, and an id with no known date or time meaning,
    // such as 164, falls back to number.
    for (const int id : {0, 1, 2, 9, 10, 11, 37, 44, 48, 49, 164}) {
        EXPECT_EQ(builtin_format_kind(id), number) << id;
    }
}

}  // namespace
