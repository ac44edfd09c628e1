#include <algorithm>
#include <array>

#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "app/answers/export_formats.h"
#include "app/frame/desktop.h"
#include "app/frame/texts.h"
#include "app/frame/theme.h"
#include "app/frame/veltaris_app.h"
#include "app/recommendations/recommendation_table.h"
#include "app/widgets/text_pane.h"
#include "recommendations/table_files.h"

namespace {

QString text(const char* utf8_text) { return QString::fromUtf8(utf8_text); }

using recommendations::Strength;

struct ClassBox {
    Strength strength;
    const char* description;
};

constexpr std::array class_boxes{ClassBox{Strength::i, texts::recommendation_classes_i},
                                 ClassBox{Strength::iia, texts::recommendation_classes_iia},
                                 ClassBox{Strength::iib, texts::recommendation_classes_iib},
                                 ClassBox{Strength::iii, texts::recommendation_classes_iii}};

}  // namespace

void VeltarisApp::setup_recommendation_list_tab()
{
    QWidget* page = tab_page(recommendation_list_tab);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(8);

    auto* introduction = new QLabel(text(texts::recommendation_list_intro), page);
    introduction->setFont(theme::font(12));
    introduction->setWordWrap(true);
    introduction->setMaximumWidth(600);
    auto* introduction_row = new QHBoxLayout;
    introduction_row->addWidget(introduction, 1);
    introduction_row->addStretch(0);
    layout->addLayout(introduction_row);

    auto* controls = new QHBoxLayout;
    controls->setSpacing(10);
    recommendation_filter_entry = new QLineEdit(page);
    recommendation_filter_entry->setObjectName(QStringLiteral("recommendation_filter_entry"));
    recommendation_filter_entry->setPlaceholderText(text(texts::recommendation_filter_placeholder));
    recommendation_filter_entry->setAccessibleName(text(texts::recommendation_filter_name));
    recommendation_filter_entry->setClearButtonEnabled(true);
    recommendation_filter_entry->setMinimumWidth(220);
    controls->addWidget(recommendation_filter_entry, 1);
    for (std::size_t i = 0; i < class_boxes.size(); ++i) {
        const QString name = recommendations::strength_name(class_boxes[i].strength);
        auto* box = new QCheckBox(name, page);
        box->setObjectName(QStringLiteral("recommendation_class_%1").arg(name));
        box->setChecked(true);
        box->setAccessibleName(text(texts::recommendation_class_name).arg(name));
        box->setAccessibleDescription(text(class_boxes[i].description));
        box->setToolTip(text(class_boxes[i].description));
        recommendation_class_boxes[i] = box;
        controls->addWidget(box);
    }
    recommendation_compare_btn = new QPushButton(text(texts::recommendation_compare_button), page);
    recommendation_compare_btn->setObjectName(QStringLiteral("recommendation_compare_btn"));
    recommendation_export_btn = new QPushButton(text(texts::recommendation_export_button), page);
    recommendation_export_btn->setObjectName(QStringLiteral("recommendation_export_btn"));
    theme::set_button_colors(recommendation_export_btn, QStringLiteral("#455A64"), QStringLiteral("#37474F"));
    controls->addWidget(recommendation_compare_btn);
    controls->addWidget(recommendation_export_btn);
    layout->addLayout(controls);

    recommendation_count_lbl = new QLabel(page);
    recommendation_count_lbl->setObjectName(QStringLiteral("recommendation_count_lbl"));
    recommendation_count_lbl->setFont(theme::font(11));
    recommendation_count_lbl->setAccessibleDescription(text(texts::recommendation_count_description));
    theme::set_text_color(recommendation_count_lbl, Qt::gray);
    layout->addWidget(recommendation_count_lbl);

    recommendation_table = new RecommendationTable(this);
    recommendation_table->setObjectName(QStringLiteral("recommendation_table"));
    recommendation_filter = new RecommendationFilter(this);
    recommendation_filter->setObjectName(QStringLiteral("recommendation_filter"));
    recommendation_filter->setSourceModel(recommendation_table);
    recommendation_filter->setSortRole(RecommendationTable::sort_role);

    recommendation_stack = new QStackedWidget(page);
    recommendation_stack->setObjectName(QStringLiteral("recommendation_stack"));
    recommendation_empty_lbl = new QLabel(text(texts::recommendation_empty), recommendation_stack);
    recommendation_empty_lbl->setObjectName(QStringLiteral("recommendation_empty_lbl"));
    recommendation_empty_lbl->setFont(theme::font(13));
    recommendation_empty_lbl->setAlignment(Qt::AlignCenter);
    recommendation_empty_lbl->setWordWrap(true);
    recommendation_stack->addWidget(recommendation_empty_lbl);
    recommendation_view = new QTableView(recommendation_stack);
    recommendation_view->setObjectName(QStringLiteral("recommendation_view"));
    recommendation_view->setModel(recommendation_filter);
    recommendation_view->setAccessibleName(text(texts::recommendation_view_name));
    recommendation_view->setSortingEnabled(true);
    recommendation_view->sortByColumn(RecommendationTable::guideline, Qt::AscendingOrder);
    recommendation_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    recommendation_view->setSelectionMode(QAbstractItemView::SingleSelection);
    recommendation_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    recommendation_view->setWordWrap(true);
    recommendation_view->setTextElideMode(Qt::ElideRight);
    recommendation_view->verticalHeader()->hide();
    // Rows as high as one line: the whole text is in the tooltip and in the source view.
    recommendation_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    QHeaderView* header = recommendation_view->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setSectionResizeMode(RecommendationTable::text, QHeaderView::Stretch);
    header->resizeSection(RecommendationTable::guideline, 150);
    header->resizeSection(RecommendationTable::page, 50);
    header->resizeSection(RecommendationTable::topic, 170);
    header->resizeSection(RecommendationTable::recommendation_class, 90);
    header->resizeSection(RecommendationTable::level, 70);
    recommendation_stack->addWidget(recommendation_view);
    layout->addWidget(recommendation_stack, 1);

    connect(recommendation_filter_entry, &QLineEdit::textChanged, this, [this](const QString& typed) {
        recommendation_filter->set_query(typed);
        show_recommendation_count();
    });
    for (std::size_t i = 0; i < class_boxes.size(); ++i) {
        connect(recommendation_class_boxes[i], &QCheckBox::toggled, this, [this, i](bool shown) {
            recommendation_filter->set_strength_shown(class_boxes[i].strength, shown);
            show_recommendation_count();
        });
    }
    connect(recommendation_view, &QAbstractItemView::activated, this, &VeltarisApp::open_recommendation);
    connect(recommendation_export_btn, &QPushButton::clicked, this, &VeltarisApp::export_recommendations);
    connect(recommendation_compare_btn, &QPushButton::clicked, this, &VeltarisApp::compare_recommendations);
    show_recommendations({});
}

void VeltarisApp::show_recommendations(std::vector<recommendations::Recommendation> found)
{
    recommendation_table->set_recommendations(std::move(found));
    recommendation_stack->setCurrentWidget(recommendation_table->rowCount() == 0
                                               ? static_cast<QWidget*>(recommendation_empty_lbl)
                                               : static_cast<QWidget*>(recommendation_view));
    show_recommendation_count();
}

void VeltarisApp::show_recommendation_count()
{
    const int all = recommendation_table->rowCount();
    const int shown = recommendation_filter->rowCount();
    recommendation_count_lbl->setText(
        shown == all ? text(texts::recommendation_count).arg(all).arg(recommendation_table->guideline_count())
                     : text(texts::recommendation_filtered_count).arg(shown).arg(all));
    recommendation_export_btn->setEnabled(shown > 0);
    recommendation_compare_btn->setEnabled(shown > 0);
}

void VeltarisApp::open_recommendation(const QModelIndex& index)
{
    if (!index.isValid()) {
        return;
    }
    const recommendations::Recommendation& shown = recommendation_table->at(
        recommendation_filter->mapToSource(index).row());
    const citations::Sources& sources = *citation_sources;
    // The guidelines come first among the sources, in the order the recommendations were read.
    if (shown.document >= sources.documents().size() || sources.documents()[shown.document].filename != shown.file) {
        return;
    }
    if (source_view_window == nullptr) {
        build_source_view();
    }
    const QString title = text(texts::source_title).arg(shown.file, shown.place);
    source_view_window->setWindowTitle(title);
    source_view_window->setAccessibleName(title);
    source_view_title_lbl->setText(title);
    source_view_items_lbl->hide();
    source_view_window->show();
    source_view_window->raise();
    update_textbox(source_view_text, sources.documents()[shown.document].text);
    source_view_text->set_marks({{static_cast<int>(shown.begin), static_cast<int>(shown.end)}});
    source_view_text->show_range(static_cast<int>(shown.begin), static_cast<int>(shown.end));
}

recommendations::Sheet VeltarisApp::shown_recommendations() const
{
    recommendations::Sheet sheet;
    sheet.name = text(texts::recommendation_sheet);
    for (int column = 0; column < RecommendationTable::column_count; ++column) {
        sheet.headers << recommendation_table->headerData(column, Qt::Horizontal).toString();
    }
    const int rows = recommendation_filter->rowCount();
    sheet.rows.reserve(static_cast<std::size_t>(rows));
    for (int row = 0; row < rows; ++row) {
        const auto& recommendation = recommendation_table->at(
            recommendation_filter->mapToSource(recommendation_filter->index(row, 0)).row());
        QStringList cells;
        for (int column = 0; column < RecommendationTable::column_count; ++column) {
            cells << RecommendationTable::cell_text(recommendation, column);
        }
        sheet.rows.push_back(std::move(cells));
    }
    return sheet;
}

void VeltarisApp::export_recommendations()
{
    recommendations::Sheet sheet = shown_recommendations();
    if (sheet.rows.empty()) {
        return;
    }
    const std::optional<QString> path = desktop_.choose_file_to_save(
        this, text(texts::recommendation_export_title), text(texts::recommendation_export_suffix),
        text(texts::recommendation_file),
        {{text(texts::filter_xlsx), QStringLiteral("*.xlsx")},
         {text(texts::filter_csv), QStringLiteral("*.csv")},
         {text(texts::filter_markdown), QStringLiteral("*.md")}});
    if (!path) {
        return;
    }
    // The format follows the extension, which the dialog takes from the chosen filter when none is typed.
    const QString suffix = QFileInfo(*path).suffix().toLower();
    run_export([path = *path, suffix, sheet = std::move(sheet)](ExportProgress& progress) {
        const std::size_t rows = std::max<std::size_t>(sheet.rows.size(), 1);
        const auto keep_going = [&progress, rows](std::size_t written) {
            progress.rendered = static_cast<int>(written * 1000 / rows);
            return !progress.stop.load();
        };
        const recommendations::Written written = suffix == QLatin1String("csv")
                                                     ? recommendations::csv_file(sheet, keep_going)
                                                 : suffix == QLatin1String("md")
                                                     ? recommendations::markdown_file(sheet, keep_going)
                                                     : recommendations::xlsx_file(sheet, keep_going);
        if (!written.bytes) {
            return written.failure.isEmpty() ? ExportOutcome{ExportOutcome::End::stopped, QString()}
                                             : ExportOutcome{ExportOutcome::End::failed, written.failure};
        }
        return write_bytes_file(path, *written.bytes, progress);
    });
}
