#pragma once

#include <array>
#include <vector>

#include <QAbstractTableModel>
#include <QColor>
#include <QSortFilterProxyModel>
#include <QString>

#include "recommendations/recommendation.h"

// The recommendations of the loaded guidelines as a table: one row each, the columns "Linea guida",
// "Pag.", "Argomento", "Raccomandazione", "Classe", "Livello", each row coloured by its class.
class RecommendationTable final : public QAbstractTableModel {
public:
    enum Column { guideline, page, topic, text, recommendation_class, level, column_count };
    // What a column sorts by: the page as a number, the class by its strength.
    static constexpr int sort_role = Qt::UserRole;

    using QAbstractTableModel::QAbstractTableModel;

    void set_recommendations(std::vector<recommendations::Recommendation> found);
    const std::vector<recommendations::Recommendation>& recommendations() const { return found_; }
    const recommendations::Recommendation& at(int row) const { return found_[static_cast<std::size_t>(row)]; }
    // How many guidelines the rows come from.
    int guideline_count() const { return guideline_count_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The societies' colour of a class, in the dark theme's tones: a row stays readable in its light text.
    static QColor class_colour(recommendations::Strength strength);
    // The text a cell shows.
    static QString cell_text(const recommendations::Recommendation& recommendation, int column);

private:
    std::vector<recommendations::Recommendation> found_;
    int guideline_count_ = 0;
};

// The rows that the words typed and the classes ticked leave.
class RecommendationFilter final : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    void set_query(const QString& typed);
    // Whether the rows of a class (its strength, I to III) are shown.
    void set_strength_shown(recommendations::Strength strength, bool shown);

protected:
    bool filterAcceptsRow(int source_row, const QModelIndex& source_parent) const override;

private:
    const RecommendationTable& table() const;

    std::vector<QString> query_;
    std::array<bool, 4> shown_{true, true, true, true};
};
