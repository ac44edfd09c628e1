#include <filesystem>
#include <fstream>
#include <iterator>

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QtTest>

#include "app/frame/theme.h"
#include "app/recommendations/recommendation_table.h"
#include "app/widgets/text_pane.h"
#include "document_files.h"
#include "document_processor/document_processor.h"
#include "user_input.h"
#include "window_harness.h"
#include "window_widgets.h"
#include "window_probe.h"

namespace {

// A PDF page whose lines are drawn one under the other, as the reader gives them back.
std::string page_of_lines(const std::vector<std::string>& lines)
{
    std::string content = "BT /F1 10 Tf 40 800 Td";
    for (const std::string& line : lines) {
        content += " (" + line + ") Tj 0 -14 Td";
    }
    return content + " ET";
}

std::string write_guideline(const std::string& directory, const std::string& name,
                            const std::vector<std::vector<std::string>>& pages)
{
    std::vector<std::string> contents;
    for (const auto& lines : pages) {
        contents.push_back(page_of_lines(lines));
    }
    const std::string path = directory + "/" + name;
    fixtures::write_file(path, fixtures::pdf(contents));
    return path;
}

std::string file_bytes(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace

class RecommendationListTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<WindowHarness> harness;

    VeltarisApp& window() { return *harness->window; }
    FakeDesktop& desktop() { return harness->desktop; }
    std::string directory() const { return harness->directory.path().string(); }

    void load(const QStringList& paths)
    {
        desktop().files_to_open.push_back(paths);
        QTest::mouseClick(find_widget<QPushButton>(window(), "upload_btn"), Qt::LeftButton);
        QTRY_VERIFY(find_widget<QPushButton>(window(), "upload_btn")->isEnabled());
        QTRY_COMPARE(find_widget<QProgressBar>(window(), "progress_bar")->maximum(), 1);
    }

    void load_two_guidelines()
    {
        const std::string esc = write_guideline(
            directory(), "ESC 2021.pdf",
            {{"Recommendations for the treatment of diabetes | Classa | Levelb",
              "Metformin is recommended as first-line therapy in T2DM. | I | A",
              "Insulin should be considered when HbA1c stays high. | IIa | B"},
             {"Recommendations for the treatment of diabetes | Classa | Levelb",
              "Dapagliflozin is recommended in T2DM with heart failure to reduce hospitalization. | I | A"}});
        const std::string ada = write_guideline(
            directory(), "ADA 2024.pdf",
            {{"COR | LOE | Recommendations",
              "2b | B-R | In T2DM with heart failure, dapagliflozin may be reasonable to reduce hospitalization.",
              "3: Harm | C-LD | Glibenclamide is harmful in older adults."}});
        load({QString::fromStdString(esc), QString::fromStdString(ada)});
    }

    QStringList shown_row(int row)
    {
        QStringList cells;
        for (int column = 0; column < RecommendationTable::column_count; ++column) {
            cells << find_widget<RecommendationFilter>(window(), "recommendation_filter")
                         ->index(row, column)
                         .data()
                         .toString();
        }
        return cells;
    }

private slots:
    void initTestCase() { theme::apply(*qApp); }
    void init() { harness = std::make_unique<WindowHarness>(); }
    void cleanup() { harness.reset(); }

    void every_tab_title_is_whole_at_the_default_size()
    {
        window().show();
        QVERIFY(QTest::qWaitForWindowExposed(&window()));
        const QTabBar* bar = find_widget<QTabWidget>(window(), "tabview")->tabBar();
        // Every tab as wide as its title asks, the last one still inside the bar: no tab scrolled
        // away, no title cut.
        const QFontMetrics metrics(bar->font());
        for (int i = 0; i < bar->count(); ++i) {
            const QString title = bar->tabText(i).replace(QStringLiteral("&&"), QStringLiteral("&"));
            QVERIFY2(bar->tabRect(i).width() > metrics.horizontalAdvance(title), qPrintable(title));
        }
        const QRect last = bar->tabRect(bar->count() - 1);
        QVERIFY2(last.right() < bar->width() && bar->width() <= find_widget<QTabWidget>(window(), "tabview")->width(),
                 qPrintable(QStringLiteral("%1, %2, %3")
                                .arg(last.right())
                                .arg(bar->width())
                                .arg(find_widget<QTabWidget>(window(), "tabview")->width())));
        QCOMPARE(find_widget<QTabWidget>(window(), "tabview")->tabText(VeltarisApp::recommendation_list_tab),
                 QStringLiteral("Raccomandazioni"));
    }

    void lists_the_recommendations_read_with_the_documents()
    {
        QCOMPARE(find_widget<QStackedWidget>(window(), "recommendation_stack")->currentWidget(),
                 find_widget<QLabel>(window(), "recommendation_empty_lbl"));
        QCOMPARE(find_widget<QLabel>(window(), "recommendation_empty_lbl")->text(),
                 QStringLiteral("Nessuna raccomandazione trovata nei documenti caricati."));
        QCOMPARE(find_widget<QLineEdit>(window(), "recommendation_filter_entry")->placeholderText(),
                 QStringLiteral("Filtra (farmaco, parola)..."));

        load_two_guidelines();

        QCOMPARE(find_widget<QStackedWidget>(window(), "recommendation_stack")->currentWidget(),
                 find_widget<QTableView>(window(), "recommendation_view"));
        QCOMPARE(find_widget<QLabel>(window(), "recommendation_count_lbl")->text(),
                 QStringLiteral("5 raccomandazioni in 2 linee guida"));
        QStringList headers;
        for (int column = 0; column < RecommendationTable::column_count; ++column) {
            headers << find_widget<RecommendationFilter>(window(), "recommendation_filter")
                           ->headerData(column, Qt::Horizontal)
                           .toString();
        }
        QCOMPARE(headers, (QStringList{"Linea guida", "Pag.", "Argomento", "Raccomandazione", "Classe", "Livello"}));
        // Sorted by guideline at first, each guideline's rows in their order.
        QCOMPARE(shown_row(0), (QStringList{"ADA 2024.pdf", "1", "",
                                            "In T2DM with heart failure, dapagliflozin may be "
                                            "reasonable to reduce hospitalization.",
                                            "2b", "B-R"}));
        QCOMPARE(shown_row(4), (QStringList{"ESC 2021.pdf", "2", "Recommendations for the treatment of diabetes",
                                            "Dapagliflozin is recommended in T2DM with heart failure to reduce "
                                            "hospitalization.",
                                            "I", "A"}));
        // Rows of the same class share a colour; each class has its own.
        const auto colour = [&](int row) {
            return find_widget<RecommendationFilter>(window(), "recommendation_filter")
                ->index(row, 0)
                .data(Qt::BackgroundRole)
                .value<QBrush>()
                .color();
        };
        QCOMPARE(colour(2), colour(4));
        QVERIFY(colour(0) != colour(1));
        QVERIFY(colour(0) != colour(2));
        QVERIFY(colour(2) != colour(3));

        // Sorted by class: I before IIa before IIb before III, whatever the scheme prints.
        find_widget<QTableView>(window(), "recommendation_view")
            ->sortByColumn(RecommendationTable::recommendation_class, Qt::AscendingOrder);
        QStringList classes;
        for (int row = 0; row < 5; ++row) {
            classes << shown_row(row)[RecommendationTable::recommendation_class];
        }
        QCOMPARE(classes, (QStringList{"I", "I", "IIa", "2b", "3: Harm"}));
    }

    void filters_by_words_across_spellings_and_by_class()
    {
        load_two_guidelines();
        type_into(find_widget<QLineEdit>(window(), "recommendation_filter_entry"), QStringLiteral("Dapagliflozina"));
        QCOMPARE(find_widget<RecommendationFilter>(window(), "recommendation_filter")->rowCount(), 2);
        QCOMPARE(find_widget<QLabel>(window(), "recommendation_count_lbl")->text(),
                 QStringLiteral("2 di 5 raccomandazioni"));

        set_ticked(find_widget<QCheckBox>(window(), "recommendation_class_IIb"), false);
        QCOMPARE(find_widget<QLabel>(window(), "recommendation_count_lbl")->text(),
                 QStringLiteral("1 di 5 raccomandazioni"));
        QCOMPARE(shown_row(0)[RecommendationTable::guideline], QStringLiteral("ESC 2021.pdf"));

        type_into(find_widget<QLineEdit>(window(), "recommendation_filter_entry"),
                  QStringLiteral("nessuna parola simile"));
        QCOMPARE(find_widget<QLabel>(window(), "recommendation_count_lbl")->text(),
                 QStringLiteral("0 di 5 raccomandazioni"));
        QVERIFY(!find_widget<QPushButton>(window(), "recommendation_export_btn")->isEnabled());
        find_widget<QLineEdit>(window(), "recommendation_filter_entry")->clear();
        set_ticked(find_widget<QCheckBox>(window(), "recommendation_class_IIb"), true);
        QCOMPARE(find_widget<QLabel>(window(), "recommendation_count_lbl")->text(),
                 QStringLiteral("5 raccomandazioni in 2 linee guida"));
    }

    void return_opens_the_source_view_at_the_recommendation()
    {
        load_two_guidelines();
        window().show();
        find_widget<QTabWidget>(window(), "tabview")->setCurrentIndex(VeltarisApp::recommendation_list_tab);
        QTableView* view = find_widget<QTableView>(window(), "recommendation_view");
        view->setFocus();
        view->setCurrentIndex(find_widget<RecommendationFilter>(window(), "recommendation_filter")->index(4, 0));
        QTest::keyClick(view, Qt::Key_Return);

        QVERIFY(find_widget<QWidget>(window(), "source_view_window") != nullptr
                && find_widget<QWidget>(window(), "source_view_window")->isVisible());
        QCOMPARE(find_widget<QWidget>(window(), "source_view_window")->windowTitle(),
                 QStringLiteral("Fonte: ESC 2021.pdf, Pag. 2"));
        const auto* source = qobject_cast<QPlainTextEdit*>(find_widget<TextPane>(window(), "source_view_text")->view());
        QVERIFY(source != nullptr);
        QStringList marked;
        for (const QTextEdit::ExtraSelection& selection : source->extraSelections()) {
            if (selection.format.background().color() == theme::confirmed_item_background) {
                marked << selection.cursor.selectedText();
            }
        }
        QCOMPARE(marked,
                 QStringList{QStringLiteral(
                     "Dapagliflozin is recommended in T2DM with heart failure to reduce hospitalization. | I | A")});
    }

    void export_writes_the_rows_shown_in_the_format_chosen()
    {
        load_two_guidelines();
        type_into(find_widget<QLineEdit>(window(), "recommendation_filter_entry"), QStringLiteral("dapagliflozin"));
        TemporaryDirectory target;
        const auto csv = target.path() / "raccomandazioni.csv";
        desktop().files_to_save.push_back(QString::fromStdString(csv.string()));
        QTest::mouseClick(find_widget<QPushButton>(window(), "recommendation_export_btn"), Qt::LeftButton);
        QTRY_COMPARE(desktop().messages.size(), size_t(1));
        QCOMPARE(desktop().messages[0].text, QStringLiteral("Risultati esportati con successo!"));
        QCOMPARE(desktop().dialogs.back().title, QStringLiteral("Esporta Raccomandazioni"));
        QCOMPARE(desktop().dialogs.back().proposed_name, QStringLiteral("raccomandazioni.xlsx"));
        QCOMPARE(desktop().dialogs.back().filters.size(), 3);
        QCOMPARE(QByteArray::fromStdString(file_bytes(csv)),
                 QByteArray("\xEF\xBB\xBF"
                            "Linea guida,Pag.,Argomento,Raccomandazione,Classe,Livello\r\n"
                            "ADA 2024.pdf,1,,\"In T2DM with heart failure, dapagliflozin may be reasonable to reduce "
                            "hospitalization.\",2b,B-R\r\n"
                            "ESC 2021.pdf,2,Recommendations for the treatment of diabetes,Dapagliflozin is recommended "
                            "in T2DM with heart failure to reduce hospitalization.,I,A\r\n"));

        const auto xlsx = target.path() / "raccomandazioni.xlsx";
        desktop().files_to_save.push_back(QString::fromStdString(xlsx.string()));
        QTest::mouseClick(find_widget<QPushButton>(window(), "recommendation_export_btn"), Qt::LeftButton);
        QTRY_COMPARE(desktop().messages.size(), size_t(2));
        const auto sheet = document_processor::extract_excel_text(xlsx.string()).second;
        QVERIFY2(sheet.text.find("[Riga 3]: ESC 2021.pdf | 2 | Recommendations for the treatment of diabetes | "
                                 "Dapagliflozin is recommended")
                     != std::string::npos,
                 sheet.text.c_str());
    }

    void the_list_comes_back_with_the_workspace_and_follows_the_set()
    {
        load_two_guidelines();
        const auto rows_before =
            find_widget<RecommendationTable>(window(), "recommendation_table")->recommendations().size();
        // The next start reopens the workspace: its documents are read again, the list derived again.
        window().close();
        harness->window.reset();
        harness->window = std::make_unique<VeltarisApp>(harness->desktop, harness->store);
        QTRY_COMPARE(listed_documents(window(), "files_scroll_frame").size(), qsizetype{2});
        QTRY_VERIFY(!window().controls_locked());
        QCOMPARE(find_widget<RecommendationTable>(window(), "recommendation_table")->recommendations().size(),
                 rows_before);
        QCOMPARE(find_widget<QLabel>(window(), "recommendation_count_lbl")->text(),
                 QStringLiteral("5 raccomandazioni in 2 linee guida"));

        QTest::mouseClick(find_widget<ScrollableFrame>(window(), "files_scroll_frame")
                              ->rows()
                              .front()
                              ->findChild<QPushButton*>(QStringLiteral("remove_button")),
                          Qt::LeftButton);
        QTRY_VERIFY(!window().controls_locked());
        QTRY_COMPARE(listed_documents(window(), "files_scroll_frame").size(), qsizetype{1});
        QCOMPARE(find_widget<QLabel>(window(), "recommendation_count_lbl")->text(),
                 QStringLiteral("2 raccomandazioni in 1 linee guida"));

        desktop().yes_no_answers.push_back(true);
        QTest::mouseClick(find_widget<QPushButton>(window(), "clear_all_btn"), Qt::LeftButton);
        QTRY_VERIFY(!window().controls_locked());
        QCOMPARE(find_widget<QStackedWidget>(window(), "recommendation_stack")->currentWidget(),
                 find_widget<QLabel>(window(), "recommendation_empty_lbl"));
        QCOMPARE(find_widget<QLabel>(window(), "recommendation_count_lbl")->text(),
                 QStringLiteral("0 raccomandazioni in 0 linee guida"));
    }

    void compare_sets_the_guidelines_side_by_side_and_marks_a_different_class()
    {
        load_two_guidelines();
        QTest::mouseClick(find_widget<QPushButton>(window(), "recommendation_compare_btn"), Qt::LeftButton);
        QCOMPARE(desktop().messages.size(), size_t(1));
        QCOMPARE(desktop().messages[0].text,
                 QStringLiteral("Scrivi nel filtro il nome di un farmaco che le raccomandazioni nominano, poi premi "
                                "Confronta."));

        type_into(find_widget<QLineEdit>(window(), "recommendation_filter_entry"), QStringLiteral("dapagliflozina"));
        QTest::mouseClick(find_widget<QPushButton>(window(), "recommendation_compare_btn"), Qt::LeftButton);
        QVERIFY(find_widget<QWidget>(window(), "recommendation_compare_window")->isVisible());
        QCOMPARE(find_widget<QWidget>(window(), "recommendation_compare_window")->windowTitle(),
                 QStringLiteral("Confronto delle raccomandazioni: dapagliflozin"));
        QTableWidget* grid = find_widget<QTableWidget>(window(), "recommendation_compare_grid");
        QCOMPARE(grid->columnCount(), 2);
        QCOMPARE(grid->horizontalHeaderItem(0)->text(), QStringLiteral("ADA 2024.pdf"));
        QCOMPARE(grid->horizontalHeaderItem(1)->text(), QStringLiteral("ESC 2021.pdf"));
        QVERIFY(grid->item(0, 0)->text().startsWith(QStringLiteral("⚠ 2b / B-R — Pag. 1\n")));
        QVERIFY(grid->item(0, 1)->text().startsWith(QStringLiteral("⚠ I / A — Pag. 2\n")));
        QCOMPARE(find_widget<QLabel>(window(), "recommendation_differences_lbl")->text(),
                 QStringLiteral("⚠ Classi diverse tra le linee guida per la stessa indicazione: 2b ADA 2024.pdf, "
                                "I ESC 2021.pdf (parole in comune: heart, failure, hospitalization)"));
    }
};

QTEST_MAIN(RecommendationListTest)
#include "test_recommendation_list.moc"
