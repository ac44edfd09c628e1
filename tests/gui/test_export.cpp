#include <filesystem>
#include <fstream>
#include <iterator>

#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

#include "app/widgets/text_pane.h"
#include "app/frame/theme.h"
#include "window_harness.h"
#include "window_widgets.h"
#include "window_test.h"

namespace {

// Binary mode keeps line endings as they are on disk, so a comparison sees the exact bytes. A file
// that cannot be opened gives an empty string, which then fails against the expected content.
std::string file_bytes(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace

class ExportTest final : public ThemedWindowTest {
    Q_OBJECT

    std::unique_ptr<WindowHarness> harness;
    // Holds only what an export writes. The tests that expect no file check that this directory is
    // empty, so nothing else may be put here in those tests.
    std::unique_ptr<TemporaryDirectory> target;

    VeltarisApp& window() { return *harness->window; }
    FakeDesktop& desktop() { return harness->desktop; }

    // The pane shows a result, and its export button is usable as after a run.
    void show_result(TextPane* pane, const QString& text)
    {
        window().show_answer(pane, text, true);
        window().enable_all_controls();
    }

private slots:
    void init()
    {
        harness = std::make_unique<WindowHarness>();
        target = std::make_unique<TemporaryDirectory>();
    }

    void cleanup()
    {
        // The window goes first, while the directory its exports went to still exists.
        harness.reset();
        target.reset();
    }

    void export_writes_the_exact_text_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("proposed");

        QTest::newRow("references") << 1 << "Riferimenti" << QByteArray("Riferimenti") << "riferimenti_altri_doc.md";
        QTest::newRow("trials, white space at both ends")
            << 2 << "\n  ## Trial è ✓\n\triga\n\n"
            << QByteArray("\n  ## Trial \xC3\xA8 \xE2\x9C\x93\n\triga\n\n") << "riassunto_trial.md";
        QTest::newRow("recommendations, characters the view would change") << 3 << QStringLiteral("a\u00A0b\u2028c 😀")
                                                                           << QByteArray("a\xC2\xA0"
                                                                                         "b\xE2\x80\xA8"
                                                                                         "c \xF0\x9F\x98\x80")
                                                                           << "riassunto_raccomandazioni.md";
        QTest::newRow("cross, a model's placeholders")
            << 4 << "%1 e %2" << QByteArray("%1 e %2") << "sintesi_confronto.md";
    }

    void export_writes_the_exact_text()
    {
        QFETCH(int, tab);
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, proposed);
        const std::vector<std::pair<TextPane*, QPushButton*>> tabs{
            {find_widget<TextPane>(window(), "references_textbox"),
             find_widget<QPushButton>(window(), "export_references_btn")},
            {find_widget<TextPane>(window(), "trials_textbox"),
             find_widget<QPushButton>(window(), "export_trials_btn")},
            {find_widget<TextPane>(window(), "recs_textbox"), find_widget<QPushButton>(window(), "export_recs_btn")},
            {find_widget<TextPane>(window(), "cross_textbox"), find_widget<QPushButton>(window(), "export_cross_btn")}};
        const auto [pane, button] = tabs[static_cast<size_t>(tab - 1)];
        show_result(pane, text);
        // An earlier, longer export at the chosen path is replaced.
        const auto path = target->path() / "risultato.md";
        std::ofstream(path, std::ios::binary) << std::string(200, 'x');
        desktop().files_to_save.push_back(QString::fromStdString(path.string()));

        QTest::mouseClick(button, Qt::LeftButton);

        QTRY_COMPARE(desktop().messages.size(), size_t(1));
        QCOMPARE(QByteArray::fromStdString(file_bytes(path)), bytes);
        QCOMPARE(desktop().dialogs.size(), size_t(1));
        const FakeDesktop::Dialog& dialog = desktop().dialogs[0];
        QCOMPARE(dialog.kind, QStringLiteral("save"));
        QCOMPARE(dialog.title, QStringLiteral("Esporta Risultati"));
        QCOMPARE(dialog.default_suffix, QStringLiteral("md"));
        QCOMPARE(dialog.proposed_name, proposed);
        QCOMPARE(dialog.filters.size(), 4);
        QCOMPARE(dialog.filters[0].name, QStringLiteral("File Markdown"));
        QCOMPARE(dialog.filters[0].patterns, QStringLiteral("*.md"));
        QCOMPARE(dialog.filters[1].name, QStringLiteral("File di Testo"));
        QCOMPARE(dialog.filters[1].patterns, QStringLiteral("*.txt"));
        QCOMPARE(dialog.filters[2].name, QStringLiteral("Pagina web"));
        QCOMPARE(dialog.filters[2].patterns, QStringLiteral("*.html"));
        QCOMPARE(dialog.filters[3].name, QStringLiteral("Documento PDF"));
        QCOMPARE(dialog.filters[3].patterns, QStringLiteral("*.pdf"));
        QCOMPARE(desktop().messages.size(), size_t(1));
        QCOMPARE(desktop().messages[0].kind, QStringLiteral("information"));
        QCOMPARE(desktop().messages[0].title, QStringLiteral("Esportazione"));
        QCOMPARE(desktop().messages[0].text, QStringLiteral("Risultati esportati con successo!"));
        QCOMPARE(pane->text(), text);
    }

    // The rendered answer: a web page holding the table, and an A4 PDF whose text holds the tab's
    // title, the time of the export and the answer's words.
    void rendered_exports_follow_the_extension()
    {
        const QString answer = QStringLiteral("## Confronti mancanti\n\n| Farmaco | Fonte |\n|---|---|\n"
                                              "| Ramipril | Linee.pdf, Pag. 2 |\n\nNessun trial **diretto**.\n");
        show_result(find_widget<TextPane>(window(), "trials_textbox"), answer);
        const auto html = target->path() / "riassunto.HTML";
        const auto pdf = target->path() / "riassunto.pdf";
        const auto markdown = target->path() / "riassunto.md";
        for (const auto& path : {html, pdf, markdown}) {
            desktop().files_to_save.push_back(QString::fromStdString(path.string()));
            const std::size_t messages = desktop().messages.size();
            QTest::mouseClick(find_widget<QPushButton>(window(), "export_trials_btn"), Qt::LeftButton);
            QTRY_COMPARE(desktop().messages.size(), messages + 1);
        }

        const QString page = QString::fromStdString(file_bytes(html));
        QVERIFY2(page.contains(QStringLiteral("<title>Trial di Confronto</title>")), qPrintable(page));
        QVERIFY(page.contains(QStringLiteral("<table")));
        QVERIFY(page.contains(QStringLiteral("Ramipril")));
        QVERIFY(!page.contains(QStringLiteral("|---|")));

        QProcess pdftotext;
        pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                                      QString::fromStdString(pdf.string()), QStringLiteral("-")});
        QVERIFY(pdftotext.waitForFinished(30000));
        QCOMPARE(pdftotext.exitCode(), 0);
        const QString printed = QString::fromUtf8(pdftotext.readAllStandardOutput());
        for (const QString& words : {QStringLiteral("Trial di Confronto"), QStringLiteral("Esportato il"),
                                     QStringLiteral("Confronti mancanti"), QStringLiteral("Ramipril"),
                                     QStringLiteral("Nessun trial diretto.")}) {
            QVERIFY2(printed.contains(words), qPrintable(words + QStringLiteral(" in:\n") + printed));
        }
        QVERIFY(!printed.contains(QStringLiteral("**")));

        QCOMPARE(QString::fromStdString(file_bytes(markdown)), answer);
        QCOMPARE(desktop().messages.size(), size_t(3));
        for (const FakeDesktop::Message& message : desktop().messages) {
            QCOMPARE(message.kind, QStringLiteral("information"));
        }
    }

    // An answer with line breaks in a cell, tags, an image and a link: both rendered exports show
    // every word, and the web page refers to nothing outside itself nor hides any of its text.
    void rendered_exports_show_all_and_fetch_nothing()
    {
        const QString answer = QStringLiteral(
            "| Farmaco | Dose |\n|---|---|\n| Ramipril | 5 mg<br>10 mg |\n| Enalapril | 20 mg |\n\n"
            "![Grafico](https://esempio.it/g.png) <img src=\"https://esempio.it/p.png\"> "
            "[sito](https://esempio.it) <span style=\"display:none\">nascosto</span>\n");
        show_result(find_widget<TextPane>(window(), "trials_textbox"), answer);
        const auto html = target->path() / "riassunto.html";
        const auto pdf = target->path() / "riassunto.pdf";
        for (const auto& path : {html, pdf}) {
            desktop().files_to_save.push_back(QString::fromStdString(path.string()));
            const std::size_t messages = desktop().messages.size();
            QTest::mouseClick(find_widget<QPushButton>(window(), "export_trials_btn"), Qt::LeftButton);
            QTRY_COMPARE(desktop().messages.size(), messages + 1);
        }

        const QString page = QString::fromStdString(file_bytes(html));
        static const QRegularExpression outside(QStringLiteral("<[^>]*(src|href)\\s*="));
        static const QRegularExpression hidden(QStringLiteral("<[^>]*display\\s*:\\s*none"));
        QVERIFY2(!outside.match(page).hasMatch() && !hidden.match(page).hasMatch(), qPrintable(page));
        QVERIFY2(page.contains(QStringLiteral("5 mg<br />10 mg")), qPrintable(page));

        QProcess pdftotext;
        pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                                      QString::fromStdString(pdf.string()), QStringLiteral("-")});
        QVERIFY(pdftotext.waitForFinished(30000));
        // Ligatures as letters.
        const QString printed =
            QString::fromUtf8(pdftotext.readAllStandardOutput()).normalized(QString::NormalizationForm_KC).simplified();
        QVERIFY2(printed.contains(QStringLiteral("Ramipril 5 mg 10 mg Enalapril 20 mg")), qPrintable(printed));
        for (const QString& words : {QStringLiteral("Grafico"), QStringLiteral("<img src="), QStringLiteral("sito"),
                                     QStringLiteral("nascosto")}) {
            QVERIFY2(printed.contains(words), qPrintable(words + QStringLiteral(" in:\n") + printed));
        }
    }

    // A long export shows how far it got and stops at the stop button, before the file is
    // replaced: an earlier file at the path stays as it was, and no new one is left behind.
    void a_stopped_export_writes_nothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("while_printing");
        QTest::addColumn<bool>("earlier_file");
        QTest::newRow("a PDF while its pages are printed, over an earlier one") << "riassunto.pdf" << true << true;
        QTest::newRow("a PDF at once, at a new path") << "riassunto.pdf" << false << false;
        QTest::newRow("a web page at once, over an earlier one") << "riassunto.html" << false << true;
    }

    void a_stopped_export_writes_nothing()
    {
        QFETCH(QString, name);
        QFETCH(bool, while_printing);
        QFETCH(bool, earlier_file);
        QString answer;
        for (int row = 0; answer.size() < 60'000; ++row) {
            answer += row % 40 == 0 ? QStringLiteral("\n| Farmaco | Dose | Fonte |\n|---|---|---|\n") : QString();
            answer += QStringLiteral("| Farmaco %1 | %1 mg<br>%1,5 mg | [Linee.pdf, Pag. %1] |\n").arg(row);
        }
        show_result(find_widget<TextPane>(window(), "trials_textbox"), answer);
        const auto path = target->path() / name.toStdString();
        if (earlier_file) {
            std::ofstream(path, std::ios::binary) << "esportazione precedente";
        }
        desktop().files_to_save.push_back(QString::fromStdString(path.string()));

        QTest::mouseClick(find_widget<QPushButton>(window(), "export_trials_btn"), Qt::LeftButton);
        QVERIFY(!find_widget<QPushButton>(window(), "stop_btn")->isHidden());
        if (while_printing) {
            QTRY_VERIFY(find_widget<QLabel>(window(), "status_label")
                            ->text()
                            .startsWith(QStringLiteral("Esportazione in corso... (pagine stampate: ")));
        }
        QTest::mouseClick(find_widget<QPushButton>(window(), "stop_btn"), Qt::LeftButton);

        QTRY_COMPARE(find_widget<QLabel>(window(), "status_label")->text(),
                     QStringLiteral("Esportazione interrotta: nessun file scritto."));
        QVERIFY(desktop().messages.empty());
        QVERIFY(find_widget<QPushButton>(window(), "stop_btn")->isHidden());
        QCOMPARE(find_widget<QProgressBar>(window(), "progress_bar")->value(), 0);
        std::vector<std::filesystem::path> left;
        for (const auto& entry : std::filesystem::directory_iterator(target->path())) {
            left.push_back(entry.path());
        }
        if (earlier_file) {
            QCOMPARE(left, std::vector<std::filesystem::path>{path});
            QCOMPARE(file_bytes(path), std::string("esportazione precedente"));
        } else {
            QVERIFY(left.empty());
        }

        // The next export runs to its end.
        desktop().files_to_save.push_back(QString::fromStdString(path.string()));
        QTest::mouseClick(find_widget<QPushButton>(window(), "export_trials_btn"), Qt::LeftButton);
        QTRY_COMPARE(desktop().messages.size(), size_t(1));
        QCOMPARE(desktop().messages[0].kind, QStringLiteral("information"));
        QCOMPARE(find_widget<QLabel>(window(), "status_label")->text(), QStringLiteral("Esportazione completata."));
        QVERIFY(file_bytes(path).starts_with(name.endsWith(QStringLiteral(".pdf")) ? "%PDF-" : "<!DOCTYPE HTML"));
    }

    // While another operation holds the controls, the status line, its bar and the stop button stay
    // its own: the stop ends that operation, and the export still writes its file and says so in its box.
    void an_export_beside_a_running_operation_leaves_its_status()
    {
        show_result(find_widget<TextPane>(window(), "trials_textbox"),
                    QStringLiteral("| Farmaco | Dose |\n|---|---|\n| Ramipril | 5 mg |\n"));
        window().disable_all_controls();
        bool operation_stopped = false;
        window().set_stoppable_operation([&operation_stopped] { operation_stopped = true; });
        window().set_status(QStringLiteral("Analisi in corso..."), true);
        const auto path = target->path() / "riassunto.pdf";
        desktop().files_to_save.push_back(QString::fromStdString(path.string()));

        QTest::mouseClick(find_widget<QPushButton>(window(), "export_trials_btn"), Qt::LeftButton);
        QTest::mouseClick(find_widget<QPushButton>(window(), "stop_btn"), Qt::LeftButton);
        QVERIFY(operation_stopped);
        QTRY_COMPARE(desktop().messages.size(), size_t(1));
        QCOMPARE(desktop().messages[0].kind, QStringLiteral("information"));
        QVERIFY(file_bytes(path).starts_with("%PDF-"));
        QCOMPARE(find_widget<QLabel>(window(), "status_label")->text(), QStringLiteral("Analisi in corso..."));
        QCOMPARE(find_widget<QProgressBar>(window(), "progress_bar")->maximum(), 0);
        window().clear_stoppable_operation();
        window().enable_all_controls();
    }

    void cancelling_the_dialog_writes_nothing()
    {
        show_result(find_widget<TextPane>(window(), "trials_textbox"), QStringLiteral("Risultato"));
        desktop().files_to_save.push_back(QString());

        QTest::mouseClick(find_widget<QPushButton>(window(), "export_trials_btn"), Qt::LeftButton);

        QCOMPARE(desktop().dialogs.size(), size_t(1));
        QVERIFY(desktop().messages.empty());
        QVERIFY(std::filesystem::is_empty(target->path()));
    }

    void a_blank_pane_is_not_exported()
    {
        window().update_textbox(find_widget<TextPane>(window(), "trials_textbox"), QStringLiteral(" \n\t \n"));
        window().export_results(find_widget<TextPane>(window(), "trials_textbox")->text(),
                                QStringLiteral("riassunto_trial.md"));
        QVERIFY(desktop().dialogs.empty());
        QVERIFY(desktop().messages.empty());
    }

    void an_unwritable_path_is_reported_data()
    {
        QTest::addColumn<QString>("place");
        // The parent directory is missing and must stay so: creating it would fail the check that
        // the target is empty.
        QTest::newRow("in a directory that does not exist") << "mancante/risultato.md";
        QTest::newRow("a directory") << "";
    }

    void an_unwritable_path_is_reported()
    {
        QFETCH(QString, place);
        show_result(find_widget<TextPane>(window(), "cross_textbox"), QStringLiteral("Sintesi"));
        const auto path = target->path() / place.toStdString();
        desktop().files_to_save.push_back(QString::fromStdString(path.string()));

        QTest::mouseClick(find_widget<QPushButton>(window(), "export_cross_btn"), Qt::LeftButton);

        QTRY_COMPARE(desktop().messages.size(), size_t(1));
        const FakeDesktop::Message& message = desktop().messages[0];
        QCOMPARE(message.kind, QStringLiteral("error"));
        QCOMPARE(message.title, QStringLiteral("Errore Esportazione"));
        const QString prefix = QStringLiteral("Impossibile esportare il file:\n");
        QVERIFY2(message.text.startsWith(prefix) && message.text.size() > prefix.size(), qPrintable(message.text));
        QVERIFY(std::filesystem::is_empty(target->path()));
        QCOMPARE(find_widget<TextPane>(window(), "cross_textbox")->text(), QStringLiteral("Sintesi"));
    }
};

QTEST_MAIN(ExportTest)
#include "test_export.moc"
