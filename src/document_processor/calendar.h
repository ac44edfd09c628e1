#pragma once

#include <cstdint>

namespace document_processor {

struct CivilDate {
    std::int64_t year = 0;
    int month = 0;
    int day = 0;
};

// Days since 1970-01-01 in the proleptic Gregorian calendar, and back.
std::int64_t days_from_civil(CivilDate date);
CivilDate civil_from_days(std::int64_t days);

}  // namespace document_processor
