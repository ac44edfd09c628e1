#include "app/documents/loading_status.h"

#include <algorithm>

#include "app/frame/texts.h"

namespace {

double fraction(std::int64_t done, std::int64_t total)
{
    return std::clamp(static_cast<double>(done) / static_cast<double>(total), 0.0, 1.0);
}

}  // namespace

std::optional<LoadingStatus> loading_status(std::int64_t pages_total, std::int64_t pages_done,
                                            std::int64_t scanned_total, std::int64_t scanned_done)
{
    if (scanned_total > 0) {
        return LoadingStatus{QString::fromUtf8(texts::status_reading_scans).arg(scanned_done).arg(scanned_total),
                             fraction(scanned_done, scanned_total)};
    }
    if (pages_total > 0) {
        return LoadingStatus{QString::fromUtf8(texts::status_extracting_pages).arg(pages_done).arg(pages_total),
                             fraction(pages_done, pages_total)};
    }
    return std::nullopt;
}
