#include <QDate>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

#include "app/widgets/option_menu.h"
#include "app/widgets/scrollable_frame.h"
#include "app/frame/program_identity.h"
#include "app/frame/theme.h"
#include "window_harness.h"
#include "window_widgets.h"
#include "window_probe.h"
#include "window_test.h"

namespace {

// The sidebar grid row that holds the widget, or -1.
int sidebar_row(const VeltarisApp& window, QWidget* widget)
{
    auto* grid = static_cast<QGridLayout*>(find_widget<QFrame>(window, "sidebar")->layout());
    for (int index = 0; index < grid->count(); ++index) {
        QLayoutItem* item = grid->itemAt(index);
        if (item->widget() == widget || (item->layout() && item->layout()->indexOf(widget) >= 0)) {
            int row = 0;
            int column = 0;
            int row_span = 0;
            int column_span = 0;
            grid->getItemPosition(index, &row, &column, &row_span, &column_span);
            return row;
        }
    }
    return -1;
}

}  // namespace

class MainWindowTest final : public ThemedWindowTest {
    Q_OBJECT

private slots:
    void start_up_data()
    {
        QTest::addColumn<QString>("config_file");  // empty: no file
        QTest::addColumn<QString>("stored_key");   // empty: nothing stored
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("model");
        QTest::addColumn<bool>("only_drugs");
        QTest::addColumn<bool>("ocr");
        QTest::addColumn<QString>("status");

        const QString needed = QStringLiteral("Configurazione richiesta: inserire Chiave API Gemini");
        const QString loaded = QStringLiteral("Pronto (Chiave API salvata caricata)");
        QTest::newRow("no file") << ""
                                 << ""
                                 << ""
                                 << "gemini-2.5-flash" << false << true << needed;
        QTest::newRow("saved key") << R"({"model": "gemini-2.5-pro", "only_drugs": true, "ocr": false})"
                                   << "AIzaSaved"
                                   << "AIzaSaved"
                                   << "gemini-2.5-pro" << true << false << loaded;
        QTest::newRow("legacy key in file") << R"({"api_key": "AQ.legacy"})"
                                            << ""
                                            << "AQ.legacy"
                                            << "gemini-2.5-flash" << false << true << loaded;
        QTest::newRow("unknown model") << R"({"model": "gemini-3.0-experimental", "ocr": true})"
                                       << ""
                                       << ""
                                       << "gemini-3.0-experimental" << false << true << needed;
        QTest::newRow("members of the wrong type")
            << R"({"api_key": 7, "model": null, "only_drugs": "yes", "ocr": "no"})"
            << ""
            << ""
            << "gemini-2.5-flash" << false << true << needed;
        QTest::newRow("ocr of null") << R"({"ocr": null})"
                                     << ""
                                     << ""
                                     << "gemini-2.5-flash" << false << true << needed;
    }

    void start_up()
    {
        QFETCH(QString, config_file);
        QFETCH(QString, stored_key);
        QFETCH(QString, key);
        QFETCH(QString, model);
        QFETCH(bool, only_drugs);
        QFETCH(bool, ocr);
        QFETCH(QString, status);

        WindowHarness harness(config_file.isEmpty() ? std::nullopt : std::optional(config_file.toStdString()),
                              stored_key.isEmpty() ? std::nullopt : std::optional(stored_key.toStdString()));
        VeltarisApp& window = *harness.window;

        QCOMPARE(find_widget<QLineEdit>(window, "api_key_entry")->text(), key);
        QCOMPARE(find_widget<QLineEdit>(window, "api_key_entry")->echoMode(), QLineEdit::Password);
        QCOMPARE(find_widget<QLineEdit>(window, "api_key_entry")->placeholderText(), QStringLiteral("AIza..."));
        QCOMPARE(find_widget<OptionMenu>(window, "model_menu")->value(), model);
        QCOMPARE(find_widget<QCheckBox>(window, "only_drugs_checkbox")->isChecked(), only_drugs);
        QCOMPARE(WindowProbe(window).only_drugs_var(), only_drugs);
        QCOMPARE(find_widget<QCheckBox>(window, "ocr_checkbox")->isChecked(), ocr);
        QCOMPARE(WindowProbe(window).ocr_var(), ocr);
        QCOMPARE(find_widget<QLabel>(window, "status_label")->text(), status);
        QCOMPARE(find_widget<QProgressBar>(window, "progress_bar")->maximum(), 1);
        QCOMPARE(find_widget<QProgressBar>(window, "progress_bar")->value(), 0);
        QCOMPARE(find_widget<QLabel>(window, "topic_title_label")->text(), QStringLiteral("Nessun documento caricato"));
        QCOMPARE(harness.store.writes, 0);
    }

    void frame_has_its_texts_and_tabs_in_order()
    {
        WindowHarness harness;
        VeltarisApp& window = *harness.window;

        // A first start opens a new workspace, named after the day.
        QCOMPARE(window.windowTitle(), QStringLiteral("Clinical Veltaris IA - Analisi Linee Guida — Lavoro del ")
                                           + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
        QCOMPARE(window.size(), QSize(1220, 750));
        QCOMPARE(window.minimumSize(), QSize(950, 650));
        QCOMPARE(find_widget<QFrame>(window, "sidebar")->width(), 300);

        const QStringList tabs{
            "Documenti",       "Riferimenti in Altri Doc", "Trial di Confronto", "Grado Raccomandazione",
            "Raccomandazioni", "Confronto Documenti",      "Domande & Risposte", "Limiti API"};
        QCOMPARE(find_widget<QTabWidget>(window, "tabview")->count(), tabs.size());
        for (int i = 0; i < tabs.size(); ++i) {
            QCOMPARE(find_widget<QTabWidget>(window, "tabview")
                         ->tabText(i)
                         .replace(QStringLiteral("&&"), QStringLiteral("&")),
                     tabs[i]);
        }
        QCOMPARE(find_widget<QTabWidget>(window, "tabview")->currentIndex(), 0);
        QCOMPARE(find_widget<QTabWidget>(window, "sidebar_tabview")->tabText(0), QStringLiteral("Linee Guida"));
        QCOMPARE(find_widget<QTabWidget>(window, "sidebar_tabview")->tabText(1), QStringLiteral("Altri Doc."));
        QCOMPARE(find_widget<QTabWidget>(window, "sidebar_tabview")->currentIndex(), 0);

        QStringList sidebar_labels;
        for (const QLabel* label :
             find_widget<QFrame>(window, "sidebar")->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
            sidebar_labels << label->text();
        }
        QCOMPARE(sidebar_labels,
                 (QStringList{"Clinical Veltaris", "Analisi Assistita da IA", "Chiave API Gemini:", "Modello IA:"}));
        QCOMPARE(find_widget<OptionMenu>(window, "model_menu")->count(), 2);
        QCOMPARE(find_widget<OptionMenu>(window, "model_menu")->itemText(0), QStringLiteral("gemini-2.5-flash"));
        QCOMPARE(find_widget<OptionMenu>(window, "model_menu")->itemText(1), QStringLiteral("gemini-2.5-pro"));
        QCOMPARE(find_widget<QCheckBox>(window, "only_drugs_checkbox")->text(),
                 QStringLiteral("Limita ricerche/riassunti a farmaci"));
        QCOMPARE(find_widget<QCheckBox>(window, "ocr_checkbox")->text(),
                 QStringLiteral("Leggi le pagine scansionate (OCR)"));
        QCOMPARE(find_widget<QCheckBox>(window, "ocr_checkbox")->accessibleName(),
                 QStringLiteral("Leggi le pagine scansionate (OCR)"));
        // The OCR box stands right under the drugs-only box, above the save button.
        QCOMPARE(sidebar_row(window, find_widget<QCheckBox>(window, "ocr_checkbox")),
                 sidebar_row(window, find_widget<QCheckBox>(window, "only_drugs_checkbox")) + 1);
        // Then the request budget, and the save button.
        QCOMPARE(sidebar_row(window, find_widget<QComboBox>(window, "request_budget_menu")->parentWidget()),
                 sidebar_row(window, find_widget<QCheckBox>(window, "ocr_checkbox")) + 1);
        QCOMPARE(sidebar_row(window, find_widget<QPushButton>(window, "save_btn")),
                 sidebar_row(window, find_widget<QCheckBox>(window, "ocr_checkbox")) + 2);
        QCOMPARE(find_widget<QPushButton>(window, "stop_btn")->text(), QStringLiteral("⏹ Interrompi"));
        QVERIFY(!find_widget<QPushButton>(window, "stop_btn")->accessibleName().isEmpty());
        QVERIFY(find_widget<QPushButton>(window, "stop_btn")->isHidden());
        QCOMPARE(find_widget<QPushButton>(window, "save_btn")->text(), QStringLiteral("Salva Chiave e Modello"));
        QCOMPARE(find_widget<QPushButton>(window, "upload_btn")->text(), QStringLiteral("➕ Carica Linee Guida"));
        QCOMPARE(find_widget<QPushButton>(window, "upload_other_btn")->text(),
                 QStringLiteral("➕ Carica Altri Documenti"));
        QCOMPARE(find_widget<QPushButton>(window, "clear_all_btn")->text(), QStringLiteral("🗑 Rimuovi Linee Guida"));
        QCOMPARE(find_widget<QPushButton>(window, "clear_other_btn")->text(),
                 QStringLiteral("🗑 Rimuovi Altri Documenti"));
        QCOMPARE(find_widget<ScrollableFrame>(window, "files_scroll_frame")->caption()->text(),
                 QStringLiteral("Linee Guida Caricate"));
        QCOMPARE(find_widget<ScrollableFrame>(window, "other_scroll_frame")->caption()->text(),
                 QStringLiteral("Altri Documenti Caricati"));
        QCOMPARE(find_widget<QPushButton>(window, "show_key_btn")->text(), QStringLiteral("👁"));
    }

    void picking_a_choice_replaces_an_unknown_model()
    {
        WindowHarness harness(std::string(R"({"model": "my-model"})"));
        OptionMenu& menu = *find_widget<OptionMenu>(*harness.window, "model_menu");
        QCOMPARE(menu.value(), QStringLiteral("my-model"));
        menu.setCurrentIndex(1);
        QCOMPARE(menu.value(), QStringLiteral("gemini-2.5-pro"));
    }

    void ticking_the_box_changes_the_flag()
    {
        WindowHarness harness;
        QTest::mouseClick(find_widget<QCheckBox>(*harness.window, "only_drugs_checkbox"), Qt::LeftButton);
        QVERIFY(WindowProbe(*harness.window).only_drugs_var());
        QTest::mouseClick(find_widget<QCheckBox>(*harness.window, "only_drugs_checkbox"), Qt::LeftButton);
        QVERIFY(!WindowProbe(*harness.window).only_drugs_var());
        QTest::mouseClick(find_widget<QCheckBox>(*harness.window, "ocr_checkbox"), Qt::LeftButton);
        QVERIFY(!WindowProbe(*harness.window).ocr_var());
        QTest::mouseClick(find_widget<QCheckBox>(*harness.window, "ocr_checkbox"), Qt::LeftButton);
        QVERIFY(WindowProbe(*harness.window).ocr_var());
    }

    void show_key_button_masks_and_unmasks_without_touching_the_key()
    {
        WindowHarness harness(std::nullopt, std::string("AIzaSecret"));
        VeltarisApp& window = *harness.window;

        QTest::mouseClick(find_widget<QPushButton>(window, "show_key_btn"), Qt::LeftButton);
        QCOMPARE(find_widget<QLineEdit>(window, "api_key_entry")->echoMode(), QLineEdit::Normal);
        QCOMPARE(find_widget<QPushButton>(window, "show_key_btn")->text(), QStringLiteral("🔒"));
        QTest::mouseClick(find_widget<QPushButton>(window, "show_key_btn"), Qt::LeftButton);
        QCOMPARE(find_widget<QLineEdit>(window, "api_key_entry")->echoMode(), QLineEdit::Password);
        QCOMPARE(find_widget<QPushButton>(window, "show_key_btn")->text(), QStringLiteral("👁"));
        QCOMPARE(find_widget<QLineEdit>(window, "api_key_entry")->text(), QStringLiteral("AIzaSecret"));
        QCOMPARE(find_widget<QLineEdit>(window, "api_key_entry")->displayText(), QStringLiteral("**********"));
    }

    void lock_is_counted_and_covers_the_list_rows()
    {
        WindowHarness harness;
        VeltarisApp& window = *harness.window;
        std::vector<QPushButton*> row_buttons;
        for (auto [list, rows] : {std::pair{find_widget<ScrollableFrame>(window, "files_scroll_frame"), 3},
                                  std::pair{find_widget<ScrollableFrame>(window, "other_scroll_frame"), 2}}) {
            for (int i = 0; i < rows; ++i) {
                QFrame* row = list->add_row();
                row_buttons.push_back(new QPushButton(QStringLiteral("📂"), row));
                row_buttons.push_back(new QPushButton(QStringLiteral("✕"), row));
            }
        }
        std::vector<QWidget*> covered{
            find_widget<QLineEdit>(window, "api_key_entry"),   find_widget<QPushButton>(window, "show_key_btn"),
            find_widget<OptionMenu>(window, "model_menu"),     find_widget<QCheckBox>(window, "only_drugs_checkbox"),
            find_widget<QCheckBox>(window, "ocr_checkbox"),    find_widget<QPushButton>(window, "save_btn"),
            find_widget<QPushButton>(window, "upload_btn"),    find_widget<QPushButton>(window, "upload_other_btn"),
            find_widget<QPushButton>(window, "clear_all_btn"), find_widget<QPushButton>(window, "clear_other_btn")};
        covered.insert(covered.end(), row_buttons.begin(), row_buttons.end());
        QCOMPARE(row_buttons.size(), size_t(10));

        window.disable_all_controls();
        window.disable_all_controls();
        for (QWidget* control : covered) {
            QVERIFY2(!control->isEnabled(), qPrintable(control->metaObject()->className()));
        }
        QVERIFY(find_widget<QTabWidget>(window, "tabview")->isEnabled());
        QVERIFY(find_widget<QTabWidget>(window, "sidebar_tabview")->isEnabled());

        // Two operations hold the lock: the first one to end does not hand the controls back.
        window.enable_all_controls();
        for (QWidget* control : covered) {
            QVERIFY(!control->isEnabled());
        }
        window.enable_all_controls();
        for (QWidget* control : covered) {
            QVERIFY(control->isEnabled());
        }
        QCOMPARE(find_widget<QLineEdit>(window, "api_key_entry")->echoMode(), QLineEdit::Password);
    }

    void status_bar_shows_activity_only_while_asked()
    {
        WindowHarness harness;
        VeltarisApp& window = *harness.window;

        window.set_status(QStringLiteral("Lavoro"), true);
        QCOMPARE(find_widget<QLabel>(window, "status_label")->text(), QStringLiteral("Lavoro"));
        QCOMPARE(find_widget<QProgressBar>(window, "progress_bar")->maximum(), 0);
        window.set_status(QStringLiteral("Ancora"), true);
        QCOMPARE(find_widget<QProgressBar>(window, "progress_bar")->maximum(), 0);
        window.set_status(QStringLiteral("Fatto"));
        QCOMPARE(find_widget<QLabel>(window, "status_label")->text(), QStringLiteral("Fatto"));
        QCOMPARE(find_widget<QProgressBar>(window, "progress_bar")->maximum(), 1);
        QCOMPARE(find_widget<QProgressBar>(window, "progress_bar")->value(), 0);
    }

    // Run from the build tree, where no icon theme has the program's icon, the window still shows it.
    void window_icon_without_an_icon_theme()
    {
        const QStringList theme_paths = QIcon::themeSearchPaths();
        QIcon::setThemeSearchPaths({});
        identify_program();
        WindowHarness harness;
        const QIcon icon = harness.window->windowIcon();
        QIcon::setThemeSearchPaths(theme_paths);

        for (const int size : {48, 128, 256}) {
            QCOMPARE(icon.pixmap(size).size(), QSize(size, size));
        }
    }
};

// The class with Q_OBJECT is defined in this source file, so its generated moc code is included
// after it.
QTEST_MAIN(MainWindowTest)
#include "test_main_window.moc"
