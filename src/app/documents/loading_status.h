#pragma once

#include <cstdint>
#include <optional>

#include <QString>

// What the status line and the bar show for the counters of a running processing.
struct LoadingStatus {
    QString text;
    double fraction;  // 0 to 1
};

// Nothing while no page is counted yet (the bar keeps its activity animation). Scanned pages are
// read after every page's text is taken, so their count takes over once it is known.
std::optional<LoadingStatus> loading_status(std::int64_t pages_total, std::int64_t pages_done,
                                            std::int64_t scanned_total, std::int64_t scanned_done);
