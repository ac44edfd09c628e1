#pragma once

#include <optional>
#include <string_view>

#include "document_processor/cell_value.h"

namespace document_processor {

// A date-time written in ISO 8601 / W3CDTF, fields as written.
struct IsoDateTime {
    bool has_date = false;
    DateTime value{0, 1, 1};            // the date fields stay 1 January when only a time is written
    std::optional<int> offset_minutes;  // east of UTC; "Z" is 0
};

// "YYYY", "YYYY-MM", "YYYY-MM-DD", each optionally followed by "Thh:mm[:ss[.fraction]]" and a
// zone ("Z", "+hh:mm", "-hh:mm"), or a time alone ("hh:mm[:ss[.fraction]]"). Nothing when the
// text is none of these or a field is out of range.
std::optional<IsoDateTime> parse_iso8601(std::string_view text);

}  // namespace document_processor
