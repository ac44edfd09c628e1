#pragma once

#include <optional>
#include <utility>
#include <vector>

#include <QString>
#include <QStringList>
#include <QStringView>

#include "recommendations/recommendation.h"

// What each guideline recommends for one drug, side by side, and where they grade the same drug for
// the same indication differently.
namespace recommendations {

struct Comparison {
    QString drug;  // as the first recommendation that names it writes it
    struct Guideline {
        QString file;
        std::vector<std::size_t> rows;  // indices into the rows compared, in their order
    };
    std::vector<Guideline> guidelines;  // in the order they first come among the rows
    // Rows of two guidelines on the drug that share the words of their indication and differ in class.
    struct Difference {
        std::size_t first = 0;
        std::size_t second = 0;
        QStringList shared;  // the indication's words both name, as the first writes them, in its order
        bool operator==(const Difference&) const = default;
    };
    std::vector<Difference> differences;
};

// The comparison for the first word typed that starts the name of a drug the rows name; nothing when
// no word typed does.
std::optional<Comparison> compare(const std::vector<const Recommendation*>& rows, QStringView typed);

}  // namespace recommendations
