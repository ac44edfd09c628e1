#include <algorithm>
#include <set>

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/frame/desktop.h"
#include "app/frame/texts.h"
#include "app/frame/theme.h"
#include "app/frame/veltaris_app.h"
#include "app/recommendations/recommendation_table.h"
#include "recommendations/comparison.h"

namespace {

QString text(const char* utf8_text) { return QString::fromUtf8(utf8_text); }

QString grade_line(const recommendations::Recommendation& recommendation)
{
    QString line = recommendation.recommendation_class;
    if (!recommendation.level.isEmpty()) {
        line += QStringLiteral(" / ") + recommendation.level;
    }
    return line + QStringLiteral(" — ") + recommendation.place;
}

}  // namespace

void VeltarisApp::compare_recommendations()
{
    std::vector<const recommendations::Recommendation*> rows;
    for (int row = 0; row < recommendation_filter->rowCount(); ++row) {
        rows.push_back(
            &recommendation_table->at(recommendation_filter->mapToSource(recommendation_filter->index(row, 0)).row()));
    }
    const auto comparison = recommendations::compare(rows, recommendation_filter_entry->text());
    if (!comparison) {
        desktop_.show_information(this, text(texts::recommendation_compare_no_drug_title),
                                  text(texts::recommendation_compare_no_drug_text));
        return;
    }
    if (recommendation_compare_window == nullptr) {
        recommendation_compare_window = new QWidget(this, Qt::Window);
        recommendation_compare_window->setObjectName(QStringLiteral("recommendation_compare_window"));
        recommendation_compare_window->resize(1000, 600);
        auto* layout = new QVBoxLayout(recommendation_compare_window);
        layout->setContentsMargins(10, 10, 10, 10);
        recommendation_differences_lbl = new QLabel(recommendation_compare_window);
        recommendation_differences_lbl->setObjectName(QStringLiteral("recommendation_differences_lbl"));
        recommendation_differences_lbl->setFont(theme::font(13, true));
        recommendation_differences_lbl->setWordWrap(true);
        theme::set_text_color(recommendation_differences_lbl, theme::warning);
        layout->addWidget(recommendation_differences_lbl);
        recommendation_compare_grid = new QTableWidget(recommendation_compare_window);
        recommendation_compare_grid->setObjectName(QStringLiteral("recommendation_compare_grid"));
        recommendation_compare_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        recommendation_compare_grid->setWordWrap(true);
        recommendation_compare_grid->verticalHeader()->hide();
        recommendation_compare_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
        layout->addWidget(recommendation_compare_grid, 1);
    }
    const QString title = text(texts::recommendation_compare_title).arg(comparison->drug);
    recommendation_compare_window->setWindowTitle(title);
    recommendation_compare_window->setAccessibleName(title);
    recommendation_compare_grid->setAccessibleName(text(texts::recommendation_compare_name).arg(comparison->drug));

    std::set<std::size_t> differing;
    QStringList differences;
    for (const auto& [first, second, shared] : comparison->differences) {
        differing.insert(first);
        differing.insert(second);
        differences << QStringLiteral("%1 %2, %3 %4 (%5)")
                           .arg(rows[first]->recommendation_class, rows[first]->file,
                                rows[second]->recommendation_class, rows[second]->file,
                                text(texts::recommendation_compare_shared).arg(shared.join(QStringLiteral(", "))));
    }
    differences.removeDuplicates();
    recommendation_differences_lbl->setText(
        differences.isEmpty()
            ? QString()
            : text(texts::recommendation_compare_difference).arg(differences.join(QStringLiteral("; "))));
    recommendation_differences_lbl->setVisible(!differences.isEmpty());

    QTableWidget* grid = recommendation_compare_grid;
    grid->clear();
    std::size_t longest = 0;
    QStringList files;
    for (const auto& guideline : comparison->guidelines) {
        longest = std::max(longest, guideline.rows.size());
        files << guideline.file;
    }
    grid->setColumnCount(static_cast<int>(files.size()));
    grid->setRowCount(static_cast<int>(longest));
    grid->setHorizontalHeaderLabels(files);
    for (std::size_t column = 0; column < comparison->guidelines.size(); ++column) {
        const auto& guideline = comparison->guidelines[column];
        for (std::size_t row = 0; row < guideline.rows.size(); ++row) {
            const std::size_t index = guideline.rows[row];
            const recommendations::Recommendation& recommendation = *rows[index];
            const bool differs = differing.count(index) > 0;
            auto* item = new QTableWidgetItem((differs ? QStringLiteral("⚠ ") : QString()) + grade_line(recommendation)
                                              + u'\n' + recommendation.text);
            item->setBackground(RecommendationTable::class_colour(recommendation.strength));
            item->setToolTip(recommendation.topic);
            grid->setItem(static_cast<int>(row), static_cast<int>(column), item);
        }
    }
    grid->resizeRowsToContents();
    recommendation_compare_window->show();
    recommendation_compare_window->raise();
}
