#include "app/recommendations/recommendation_table.h"

#include <set>

#include <QBrush>
#include <QColor>

#include "app/frame/texts.h"
#include "recommendations/search.h"

namespace {

using recommendations::Recommendation;
using recommendations::Strength;

int strength_index(Strength strength) { return static_cast<int>(strength); }

}  // namespace

QColor RecommendationTable::class_colour(Strength strength)
{
    switch (strength) {
    case Strength::i:
        return {0x1E, 0x4D, 0x2B};
    case Strength::iia:
        return {0x5C, 0x51, 0x14};
    case Strength::iib:
        return {0x6B, 0x3A, 0x10};
    case Strength::iii:
        return {0x6B, 0x1F, 0x1F};
    }
    return {};
}

void RecommendationTable::set_recommendations(std::vector<Recommendation> found)
{
    beginResetModel();
    found_ = std::move(found);
    std::set<std::size_t> documents;
    for (const Recommendation& recommendation : found_) {
        documents.insert(recommendation.document);
    }
    guideline_count_ = static_cast<int>(documents.size());
    endResetModel();
}

int RecommendationTable::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(found_.size());
}

int RecommendationTable::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : column_count; }

QString RecommendationTable::cell_text(const Recommendation& recommendation, int column)
{
    switch (column) {
    case guideline:
        return recommendation.file;
    case page:
        return recommendation.page > 0 ? QString::number(recommendation.page) : recommendation.place;
    case topic:
        return recommendation.topic;
    case text:
        return recommendation.text;
    case recommendation_class:
        return recommendation.recommendation_class;
    case level:
        return recommendation.level;
    default:
        return {};
    }
}

QVariant RecommendationTable::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const Recommendation& recommendation = at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return cell_text(recommendation, index.column());
    case Qt::ToolTipRole:
        // A cut cell is read whole in its tooltip.
        return cell_text(recommendation, index.column());
    case Qt::BackgroundRole:
        return QBrush(class_colour(recommendation.strength));
    case sort_role:
        switch (index.column()) {
        case page:
            // Word places have no page: they sort after the pages, by their place.
            return recommendation.page > 0 ? QVariant(recommendation.page) : QVariant(1'000'000);
        case recommendation_class:
            return strength_index(recommendation.strength);
        default:
            return cell_text(recommendation, index.column()).toLower();
        }
    default:
        return {};
    }
}

QVariant RecommendationTable::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical) {
        return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
    }
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole && role != Qt::ToolTipRole) {
        return {};
    }
    static const std::array<const char*, column_count> headers{
        texts::recommendation_column_guideline, texts::recommendation_column_page,  texts::recommendation_column_topic,
        texts::recommendation_column_text,      texts::recommendation_column_class, texts::recommendation_column_level};
    return section >= 0 && section < column_count ? QString::fromUtf8(headers[static_cast<std::size_t>(section)])
                                                  : QVariant();
}

void RecommendationFilter::set_query(const QString& typed)
{
    query_ = recommendations::query_words(typed);
    invalidateFilter();
}

void RecommendationFilter::set_strength_shown(Strength strength, bool shown)
{
    shown_[static_cast<std::size_t>(strength)] = shown;
    invalidateFilter();
}

const RecommendationTable& RecommendationFilter::table() const
{
    return *static_cast<const RecommendationTable*>(sourceModel());
}

bool RecommendationFilter::filterAcceptsRow(int source_row, const QModelIndex&) const
{
    const RecommendationTable& rows = table();
    return shown_[static_cast<std::size_t>(rows.at(source_row).strength)]
           && recommendations::matches(rows.at(source_row).words, query_);
}
