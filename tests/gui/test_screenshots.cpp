// Saves a PNG of every tab of the real window, of a rendered answer with its citations and of the
// source view of one, so the window can be looked at without a display.
// The pictures go to $VELTARIS_SCREENSHOT_DIR, or to "screenshots" beside this program.
#include <QDir>
#include <QLabel>
#include <QTabWidget>
#include <QtTest>

#include "app/widgets/text_pane.h"
#include "app/frame/theme.h"
#include "document_files.h"
#include "recommendations/recommendation.h"
#include "page_texts.h"
#include "window_harness.h"
#include "window_widgets.h"
#include "window_test.h"

namespace {

// Draws the application window into PNG files and checks a few facts about each picture before or
// while saving it. One test puts a guideline and an answer straight into the window, then pictures
// the rendered answer and the source view of its first citation; the other steps through the tabs.
// Both take their target directory from this function, where a variable that is set wins over the
// default even if it is empty. The window must be exposed before it is grabbed.
QString screenshot_directory()
{
    return qEnvironmentVariableIsSet("VELTARIS_SCREENSHOT_DIR")
               ? qEnvironmentVariable("VELTARIS_SCREENSHOT_DIR")
               : QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
}

// A guideline of two pages, written into `directory`.
QString write_guideline(const std::string& directory)
{
    const std::string path = directory + "/Linee guida ESC 2021.pdf";
    fixtures::write_file(
        path,
        fixtures::pdf({"BT /F1 12 Tf 72 720 Td (Linee guida ESC 2021 per la diagnosi e il trattamento dello "
                       "scompenso cardiaco acuto e cronico.) Tj ET",
                       "BT /F1 12 Tf 72 720 Td 14 TL (Raccomandazioni per il trattamento dei pazienti con HFrEF) "
                       "Tj T* (Un ACE-I e' raccomandato nei pazienti con HFrEF per ridurre il rischio di "
                       "ospedalizzazione e morte.) Tj T* (Classe I, livello A.) Tj T* (Un ARNI e' raccomandato in "
                       "sostituzione dell'ACE-I nei pazienti con HFrEF.) Tj T* (Classe I, livello B.) Tj ET"}));
    return QString::fromStdString(path);
}

// The recommendation tables of two guidelines, as the reader writes their rows.
std::vector<recommendations::Recommendation> listed_recommendations()
{
    const QString esc = QStringLiteral("Linee guida ESC 2021.pdf");
    const QString aha = QStringLiteral("Linee guida AHA 2022.pdf");
    auto found = recommendations::find(
        pdf_pages(esc,
                  {QStringLiteral(
                      "Recommendation Table 3 — Recommendations for the treatment of patients with HFrEF\n"
                      "Recommendations | Classa | Levelb\n"
                      "An ACE-I is recommended for patients with HFrEF to reduce the risk of HF hospitalization "
                      "and death.110-113 | I | A\n"
                      "Dapagliflozin or empagliflozin are recommended for patients with HFrEF to reduce the risk "
                      "of HF hospitalization and death.108,109 | I | A\n"
                      "Ivabradine should be considered in symptomatic patients in sinus rhythm.134 | IIa | B\n"
                      "Digoxin may be considered in patients in sinus rhythm with symptomatic HFrEF.147 | IIb | B\n"
                      "Aliskiren is not recommended in combination with an ACE-I.159 | III | B")},
                  14),
        esc, 0);
    auto more = recommendations::find(
        pdf_pages(aha,
                  {QStringLiteral(
                      "7.3.2 Renin-Angiotensin System Inhibition\nCOR | LOE | Recommendations\n"
                      "1 | A | In patients with HFrEF and NYHA class II to III symptoms, the use of ARNi is "
                      "recommended to reduce morbidity and mortality.\n"
                      "2b | B-R | In patients with HFrEF, dapagliflozin may be reasonable to reduce hospitalization.\n"
                      "3: Harm | B-R | ARNi should not be administered concomitantly with ACEi.")},
                  7),
        aha, 1);
    found.insert(found.end(), more.begin(), more.end());
    return found;
}

// Holds five citations, one of them in round brackets. The three of page 2 are found; page 14 and
// the AHA file are not. Changing the text or the guideline changes the counts checked below.
const char* const answer = R"(## Scompenso cardiaco a frazione di eiezione ridotta

| Farmaco | Indicazione | Grado | Fonte |
|---|---|---|---|
| Ramipril (ACE-I) | HFrEF, riduzione di ospedalizzazione e morte | I A | [Linee guida ESC 2021.pdf, Pag. 2] |
| Sacubitril/valsartan (ARNI) | HFrEF, in sostituzione dell'ACE-I | I B | [Linee guida ESC 2021.pdf, Pag. 2] |
| Dapagliflozin (SGLT2-i) | HFrEF | I A | [Linee guida ESC 2021.pdf, Pag. 14] |

- **Trial di confronto diretto:** nessuno tra ACE-I e ARNI a dosi equivalenti *(Linee guida ESC 2021.pdf, Pag. 2)*.
- Il confronto con le linee guida AHA non è possibile: [Linee guida AHA 2022.pdf, Pag. 7].
)";

}  // namespace

class ScreenshotTest final : public ThemedWindowTest {
    Q_OBJECT

private slots:
    void a_rendered_answer_and_its_source_can_be_drawn()
    {
        const QString directory = screenshot_directory();
        QVERIFY(QDir().mkpath(directory));
        WindowHarness harness;
        VeltarisApp& window = *harness.window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(load_documents(window, "files_scroll_frame", {write_guideline(harness.directory.path().string())}));
        find_widget<QTabWidget>(window, "tabview")->setCurrentIndex(3);
        window.show_answer(find_widget<TextPane>(window, "recs_textbox"), QString::fromUtf8(answer), true);
        window.enable_all_controls();
        QCOMPARE(find_widget<TextPane>(window, "recs_textbox")->citation_summary()->text(),
                 QStringLiteral("Citazioni: 3 verificate, 2 non trovate"));
        // The rows and the title laid out for the new document before the picture is taken.
        QTest::qWait(100);
        const QString rendered = directory + QStringLiteral("/answer-rendered.png");
        QVERIFY2(window.grab().save(rendered), qPrintable(rendered));

        window.open_citation(find_widget<TextPane>(window, "recs_textbox")->linked_citations().at(0));
        QVERIFY(QTest::qWaitForWindowExposed(find_widget<QWidget>(window, "source_view_window")));
        const QString source = directory + QStringLiteral("/source-view.png");
        QVERIFY2(find_widget<QWidget>(window, "source_view_window")->grab().save(source), qPrintable(source));
    }

    void every_tab_can_be_drawn()
    {
        const QString directory = screenshot_directory();
        QVERIFY(QDir().mkpath(directory));

        WindowHarness harness;
        VeltarisApp& window = *harness.window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.show_recommendations(listed_recommendations());

        for (int tab = 0; tab < find_widget<QTabWidget>(window, "tabview")->count(); ++tab) {
            find_widget<QTabWidget>(window, "tabview")->setCurrentIndex(tab);
            const QImage picture = window.grab().toImage();
            QCOMPARE(picture.size(), window.size());
            const QString name = QStringLiteral("%1/tab-%2.png").arg(directory).arg(tab + 1);
            QVERIFY2(picture.save(name), qPrintable(name));
        }
    }
};

QTEST_MAIN(ScreenshotTest)
#include "test_screenshots.moc"
