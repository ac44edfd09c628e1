#include <QCheckBox>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

#include "app/widgets/find_bar.h"
#include "app/widgets/scrollable_frame.h"
#include "app/widgets/text_pane.h"
#include "app/frame/theme.h"
#include "document_files.h"
#include "document_processor/document_processor.h"
#include "user_input.h"
#include "window_harness.h"
#include "window_widgets.h"
#include "window_probe.h"
#include "window_test.h"

namespace {

QString q(const std::string& text) { return QString::fromStdString(text); }

// Gives one string for each row, its label texts joined by a bar: the short name comes first, then
// type, size and date, as in "a.pdf|PDF • ...".
QStringList row_texts(const ScrollableFrame* list)
{
    QStringList texts;
    for (const QFrame* row : list->rows()) {
        QStringList labels;
        for (const QLabel* label : row->findChildren<QLabel*>()) {
            labels << label->text();
        }
        texts << labels.join(u'|');
    }
    return texts;
}

// The tooltip of each row's names, which says where the date was found.
QStringList row_tooltips(const ScrollableFrame* list)
{
    QStringList tooltips;
    for (const QFrame* row : list->rows()) {
        tooltips << row->findChild<QLabel*>()->parentWidget()->toolTip();
    }
    return tooltips;
}

// Finds a button by its caption, since the buttons of a row have no names here. A row that does
// not exist throws from at(); an unknown caption gives nullptr.
QPushButton* row_button(const ScrollableFrame* list, int row, const QString& text)
{
    for (QPushButton* button : list->rows().at(static_cast<size_t>(row))->findChildren<QPushButton*>()) {
        if (button->text() == text) {
            return button;
        }
    }
    return nullptr;
}

// The guidelines fill %1 and the other documents %2. The calls below pass both texts to one arg(),
// which replaces them in a single pass, so a percent marker inside the first text would stay as it
// is.
const QString overview_template = QStringLiteral(
    "======================================================================\n"
    "SINTESI E STRUTTURA DELLE LINEE GUIDA CARICATE\n"
    "======================================================================\n\n"
    "%1\n\n"
    "======================================================================\n"
    "SINTESI E STRUTTURA DEGLI ALTRI DOCUMENTI CARICATI (PDF/Word/Excel)\n"
    "======================================================================\n\n"
    "%2");

}  // namespace

class DocumentLoadingTest final : public ThemedWindowTest {
    Q_OBJECT

    std::unique_ptr<WindowHarness> harness;
    // Set again by init(), because every test gets a new harness and with it another directory.
    std::string dir;

    VeltarisApp& window() { return *harness->window; }
    FakeDesktop& desktop() { return harness->desktop; }

    // Picks the files in the next open dialog, presses the button and waits for the processing.
    void load(QPushButton* button, const QStringList& paths)
    {
        // The dialog takes its answer from this queue during the click, so the paths have to be
        // there first.
        desktop().files_to_open.push_back(paths);
        // Counted before the press, so that a box opened by this processing can be told from older
        // ones.
        const auto messages = desktop().messages.size();
        QTest::mouseClick(button, Qt::LeftButton);
        wait_until_idle(messages);
    }

    void wait_until_idle(size_t messages_before)
    {
        QTRY_VERIFY(find_widget<QPushButton>(window(), "upload_btn")->isEnabled()
                    || desktop().messages.size() > messages_before);
        QTRY_COMPARE(find_widget<QProgressBar>(window(), "progress_bar")->maximum(), 1);
    }

private slots:
    void init()
    {
        harness = std::make_unique<WindowHarness>();
        dir = harness->directory.path().string();
    }

    void cleanup() { harness.reset(); }

    void loading_guidelines_without_a_key_shows_the_local_overview()
    {
        const std::string path = write_pdf(dir, "linee_guida-ESC_cardio.pdf", "Pubblicato marzo 2020");
        desktop().files_to_open.push_back({q(path)});

        QTest::mouseClick(find_widget<QPushButton>(window(), "upload_btn"), Qt::LeftButton);

        QCOMPARE(desktop().dialogs.at(0).title, QStringLiteral("Seleziona Documenti da Analizzare"));
        QCOMPARE(desktop().dialogs.at(0).filters.size(), 3);
        QCOMPARE(desktop().dialogs.at(0).filters[0].name, QStringLiteral("Documenti supportati"));
        QCOMPARE(desktop().dialogs.at(0).filters[0].patterns, QStringLiteral("*.pdf *.docx"));
        QCOMPARE(desktop().dialogs.at(0).filters[2].name, QStringLiteral("Documenti Word"));
        // While the worker extracts: placeholders, running status, locked controls.
        QCOMPARE(find_widget<QLabel>(window(), "topic_title_label")->text(), QStringLiteral("Analisi in corso..."));
        QCOMPARE(find_widget<TextPane>(window(), "doc_preview_text")->text(),
                 overview_template.arg(QStringLiteral("Rilevamento dell'argomento principale e sintesi delle linee "
                                                      "guida in corso..."),
                                       QStringLiteral("Nessun altro documento caricato.")));
        QCOMPARE(find_widget<QLabel>(window(), "status_label")->text(),
                 QStringLiteral("Estrazione del testo in corso..."));
        QCOMPARE(find_widget<QProgressBar>(window(), "progress_bar")->maximum(), 0);
        QVERIFY(!find_widget<QPushButton>(window(), "upload_btn")->isEnabled());

        wait_until_idle(0);

        QCOMPARE(find_widget<QLabel>(window(), "status_label")->text(),
                 QStringLiteral("Caricati con successo 1 documenti."));
        QVERIFY(find_widget<QPushButton>(window(), "upload_btn")->isEnabled());
        QCOMPARE(find_widget<QLabel>(window(), "topic_title_label")->text(),
                 QStringLiteral("Linee Guida: Linee Guida Esc Cardio"));
        QCOMPARE(find_widget<QLabel>(window(), "doc_info_label")->text(),
                 QStringLiteral("Linee Guida: 1 | Altri Doc: 0"));
        QCOMPARE(row_texts(find_widget<ScrollableFrame>(window(), "files_scroll_frame")),
                 QStringList{QStringLiteral("linee_guida-ESC_car...|PDF • 23 car.\nPubbl./Agg.: Marzo 2020")});
        QCOMPARE(find_widget<TextPane>(window(), "doc_preview_text")->text(),
                 overview_template.arg(QStringLiteral("• Documento: linee_guida-ESC_cardio.pdf\n  - Tipo: PDF\n"
                                                      "  - Dimensione: 23 caratteri\n  - Data: Marzo 2020 "
                                                      "(da: «Pubblicato marzo 2020», pagina 1)"),
                                       QStringLiteral("Nessun altro documento caricato.")));
        QCOMPARE(row_tooltips(find_widget<ScrollableFrame>(window(), "files_scroll_frame")),
                 QStringList{QStringLiteral("Data: Marzo 2020 (da: «Pubblicato marzo 2020», pagina 1)")});
        QVERIFY(WindowProbe(window()).corpus_text().find("Pubblicato marzo 2020") != std::string::npos);
        QVERIFY(WindowProbe(window()).other_corpus_text().empty());
        QVERIFY(WindowProbe(window()).last_analyzed_lg_files().empty());
    }

    void adding_appends_only_new_paths()
    {
        const QString a = q(write_pdf(dir, "a.pdf", "A")), b = q(write_pdf(dir, "b.pdf", "B"));
        const QString c = q(write_docx(dir, "c.docx", "C")), d = q(write_pdf(dir, "d.pdf", "D"));
        load(find_widget<QPushButton>(window(), "upload_btn"), {a, b});

        load(find_widget<QPushButton>(window(), "upload_btn"), {c, a, d});
        QCOMPARE(listed_documents(window(), "files_scroll_frame"),
                 (QStringList{QStringLiteral("a.pdf"), QStringLiteral("b.pdf"), QStringLiteral("c.docx"),
                              QStringLiteral("d.pdf")}));
        QCOMPARE(find_widget<ScrollableFrame>(window(), "files_scroll_frame")->rows().size(), size_t(4));
        QCOMPARE(find_widget<QLabel>(window(), "topic_title_label")->text(),
                 QStringLiteral("Linee Guida: A / B e altri"));

        window().set_status(QStringLiteral("marker"));
        desktop().files_to_open.push_back({a, b});
        QTest::mouseClick(find_widget<QPushButton>(window(), "upload_btn"), Qt::LeftButton);
        desktop().files_to_open.push_back({});
        QTest::mouseClick(find_widget<QPushButton>(window(), "upload_btn"), Qt::LeftButton);
        QCOMPARE(find_widget<QLabel>(window(), "status_label")->text(), QStringLiteral("marker"));
        QCOMPARE(listed_documents(window(), "files_scroll_frame").size(), qsizetype{4});
    }

    void other_documents_alone_give_the_other_title()
    {
        const QString x = q(write_xlsx(dir, "dati.xlsx", "riga"));
        load(find_widget<QPushButton>(window(), "upload_other_btn"), {x});

        QCOMPARE(desktop().dialogs.at(0).title, QStringLiteral("Seleziona Altri Documenti"));
        QCOMPARE(desktop().dialogs.at(0).filters.size(), 4);
        QCOMPARE(desktop().dialogs.at(0).filters[0].patterns, QStringLiteral("*.pdf *.docx *.xlsx"));
        QCOMPARE(desktop().dialogs.at(0).filters[3].name, QStringLiteral("Fogli Excel"));
        QCOMPARE(find_widget<QLabel>(window(), "topic_title_label")->text(), QStringLiteral("Altri Documenti"));
        QVERIFY(find_widget<TextPane>(window(), "doc_preview_text")
                    ->text()
                    .contains(QStringLiteral("======\n\nNessuna linea guida caricata.\n\n======")));
        const QString today = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
        QVERIFY(find_widget<TextPane>(window(), "doc_preview_text")
                    ->text()
                    .endsWith(QStringLiteral("• Documento Aggiuntivo: dati.xlsx\n"
                                             "  - Tipo: Excel (XLSX)\n"
                                             "  - Dimensione: 4 caratteri\n"
                                             "  - Data: ")
                              + today + QStringLiteral(" (data del file)")));
        QCOMPARE(row_texts(find_widget<ScrollableFrame>(window(), "other_scroll_frame")),
                 QStringList{QStringLiteral("dati.xlsx|Excel (XLSX) • 4 car.\nPubbl./Agg.: ") + today
                             + QStringLiteral(" (data del file)")});
        QCOMPARE(row_tooltips(find_widget<ScrollableFrame>(window(), "other_scroll_frame")),
                 QStringList{QStringLiteral("Data: ") + today + QStringLiteral(" (data del file)")});
        QCOMPARE(find_widget<QLabel>(window(), "doc_info_label")->text(),
                 QStringLiteral("Linee Guida: 0 | Altri Doc: 1"));
    }

    // The words around a date come from the document: markup among them is shown as it stands.
    void the_date_tooltip_shows_the_documents_words_as_text()
    {
        load(find_widget<QPushButton>(window(), "upload_btn"),
             {q(write_pdf(dir, "a.pdf", "<b>Last updated</b>: 4 May 2021"))});
        const QString tooltip = row_tooltips(find_widget<ScrollableFrame>(window(), "files_scroll_frame")).at(0);
        QTextDocument shown;
        if (Qt::mightBeRichText(tooltip)) {
            shown.setHtml(tooltip);
        } else {
            shown.setPlainText(tooltip);
        }
        QCOMPARE(shown.toPlainText(),
                 QStringLiteral("Data: 4 May 2021 (da: «<b>Last updated</b>: 4 May 2021», pagina 1)"));
    }

    void short_names_are_cut_after_nineteen_characters()
    {
        const QString whole = q(write_pdf(dir, "abcdefghijklmnop.pdf", "x"));  // 20 characters
        const QString at_21 = q(write_pdf(dir, "abcdefghijklmnopq.pdf", "x"));
        const QString at_22 = q(write_pdf(dir, "àbcdefghijklmnopqr.pdf", "x"));
        load(find_widget<QPushButton>(window(), "upload_btn"), {whole, at_21, at_22});
        const QStringList rows = row_texts(find_widget<ScrollableFrame>(window(), "files_scroll_frame"));
        QVERIFY(rows[0].startsWith(QStringLiteral("abcdefghijklmnop.pdf|")));
        QVERIFY(rows[1].startsWith(QStringLiteral("abcdefghijklmnopq.pdf|")));
        QVERIFY(rows[2].startsWith(QStringLiteral("àbcdefghijklmnopqr....|")));
    }

    void a_skipped_extension_counts_as_a_path_but_has_no_row()
    {
        QStringList paths;
        for (const char* name : {"uno.pdf", "due.pdf", "tre.pdf"}) {
            paths << q(write_pdf(dir, name, "x"));
        }
        fixtures::write_file(dir + "/note.txt", "testo");
        paths.insert(1, q(dir + "/note.txt"));
        load(find_widget<QPushButton>(window(), "upload_btn"), paths);

        QCOMPARE(find_widget<QLabel>(window(), "doc_info_label")->text(),
                 QStringLiteral("Linee Guida: 4 | Altri Doc: 0"));
        QCOMPARE(find_widget<QLabel>(window(), "status_label")->text(),
                 QStringLiteral("Caricati con successo 4 documenti."));
        QCOMPARE(find_widget<ScrollableFrame>(window(), "files_scroll_frame")->rows().size(), size_t(3));
        QCOMPARE(find_widget<QLabel>(window(), "topic_title_label")->text(),
                 QStringLiteral("Linee Guida: Uno / Due e altri"));
    }

    void removing_the_last_document_resets_the_window()
    {
        const QString a = q(write_pdf(dir, "a.pdf", "A"));
        load(find_widget<QPushButton>(window(), "upload_btn"), {a});
        const std::vector<std::tuple<TextPane*, QPushButton*, QString>> panes{
            {find_widget<TextPane>(window(), "trials_textbox"), find_widget<QPushButton>(window(), "export_trials_btn"),
             QStringLiteral("Fai clic su 'Genera Riassunto' per avviare l'analisi del testo...")},
            {find_widget<TextPane>(window(), "recs_textbox"), find_widget<QPushButton>(window(), "export_recs_btn"),
             QStringLiteral("Fai clic su 'Genera Riassunto' per avviare l'analisi del testo...")},
            {find_widget<TextPane>(window(), "cross_textbox"), find_widget<QPushButton>(window(), "export_cross_btn"),
             QStringLiteral("Fai clic su 'Genera Sintesi' per avviare l'analisi comparativa...")},
            {find_widget<TextPane>(window(), "references_textbox"),
             find_widget<QPushButton>(window(), "export_references_btn"),
             QStringLiteral("Fai clic su 'Cerca Riferimenti in Altri Doc' per avviare la ricerca...")},
        };
        for (const auto& [pane, export_button, placeholder] : panes) {
            window().update_textbox(pane, QStringLiteral("Risultato"));
            type_into(window().find_bar_of(pane)->entry(), QStringLiteral("Ris"));
            QTest::keyRelease(window().find_bar_of(pane)->entry(), Qt::Key_S);
        }
        window().enable_all_controls();

        QTest::mouseClick(
            row_button(find_widget<ScrollableFrame>(window(), "files_scroll_frame"), 0, QStringLiteral("✕")),
            Qt::LeftButton);

        for (const auto& [pane, export_button, placeholder] : panes) {
            QCOMPARE(pane->text(), placeholder);
            QVERIFY(!export_button->isEnabled());
            QCOMPARE(window().find_bar_of(pane)->entry()->text(), QString());
            QCOMPARE(window().find_bar_of(pane)->count_label()->text(), QString());
        }
        QVERIFY(listed_documents(window(), "files_scroll_frame").isEmpty());
        QCOMPARE(find_widget<QLabel>(window(), "topic_title_label")->text(),
                 QStringLiteral("Nessun documento caricato"));
        QCOMPARE(find_widget<QLabel>(window(), "doc_info_label")->text(),
                 QStringLiteral("Nessun documento caricato. Clicca su 'Carica Linee Guida' a sinistra."));
        QCOMPARE(find_widget<TextPane>(window(), "doc_preview_text")->text(),
                 QStringLiteral("La sintesi e la struttura dei documenti appariranno qui dopo il caricamento."));
        QCOMPARE(find_widget<QLabel>(window(), "status_label")->text(), QStringLiteral("Nessun documento caricato."));
        QVERIFY(find_widget<ScrollableFrame>(window(), "files_scroll_frame")->rows().empty());
        QVERIFY(WindowProbe(window()).corpus_text().empty());
        QVERIFY(listed_documents(window(), "files_scroll_frame").isEmpty());
        QVERIFY(find_widget<QPushButton>(window(), "upload_btn")->isEnabled());
    }

    void clearing_asks_first()
    {
        const QString a = q(write_pdf(dir, "a.pdf", "A"));
        const QString o = q(write_pdf(dir, "o.pdf", "O"));
        load(find_widget<QPushButton>(window(), "upload_btn"), {a});
        load(find_widget<QPushButton>(window(), "upload_other_btn"), {o});

        desktop().yes_no_answers.push_back(false);
        QTest::mouseClick(find_widget<QPushButton>(window(), "clear_all_btn"), Qt::LeftButton);
        QCOMPARE(desktop().messages.back().title, QStringLiteral("Rimuovi Linee Guida"));
        QCOMPARE(desktop().messages.back().text,
                 QStringLiteral("Sei sicuro di voler rimuovere tutte le linee guida caricate?"));
        QCOMPARE(listed_documents(window(), "files_scroll_frame").size(), qsizetype{1});

        desktop().yes_no_answers.push_back(true);
        QTest::mouseClick(find_widget<QPushButton>(window(), "clear_all_btn"), Qt::LeftButton);
        wait_until_idle(desktop().messages.size());
        QVERIFY(listed_documents(window(), "files_scroll_frame").isEmpty());
        QVERIFY(find_widget<ScrollableFrame>(window(), "files_scroll_frame")->rows().empty());
        QCOMPARE(find_widget<QLabel>(window(), "topic_title_label")->text(), QStringLiteral("Altri Documenti"));
        QVERIFY(find_widget<TextPane>(window(), "doc_preview_text")
                    ->text()
                    .contains(QStringLiteral("Nessuna linea guida caricata.")));

        desktop().yes_no_answers.push_back(true);
        QTest::mouseClick(find_widget<QPushButton>(window(), "clear_other_btn"), Qt::LeftButton);
        QCOMPARE(desktop().messages.back().title, QStringLiteral("Rimuovi Altri Documenti"));
        QCOMPARE(desktop().messages.back().text,
                 QStringLiteral("Sei sicuro di voler rimuovere tutti gli altri documenti?"));
        QCOMPARE(find_widget<QLabel>(window(), "topic_title_label")->text(),
                 QStringLiteral("Nessun documento caricato"));

        const auto questions = desktop().messages.size();
        QTest::mouseClick(find_widget<QPushButton>(window(), "clear_other_btn"), Qt::LeftButton);
        QCOMPARE(desktop().messages.size(), questions);
    }

    void a_failed_processing_puts_the_sets_back()
    {
        const QString good = q(write_pdf(dir, "buono.pdf", "Testo buono"));
        const QString bad = q(dir + "/rotto.pdf");
        fixtures::write_file(bad.toStdString(), "questo non è un PDF");
        load(find_widget<QPushButton>(window(), "upload_btn"), {good});
        const std::string corpus = WindowProbe(window()).corpus_text();

        QString status_while_box_open;
        desktop().on_message = [&](const FakeDesktop::Message&) {
            status_while_box_open = find_widget<QLabel>(window(), "status_label")->text();
        };
        load(find_widget<QPushButton>(window(), "upload_btn"), {bad});

        QCOMPARE(desktop().messages.back().kind, QStringLiteral("error"));
        QCOMPARE(desktop().messages.back().title, QStringLiteral("Errore Lettura File"));
        QVERIFY2(desktop().messages.back().text.startsWith(QStringLiteral("Errore nella lettura del PDF rotto.pdf: ")),
                 qPrintable(desktop().messages.back().text));
        // The running status, with the pages counted so far when the count had been shown.
        QVERIFY2(status_while_box_open.startsWith(QStringLiteral("Estrazione del testo in corso...")),
                 qPrintable(status_while_box_open));
        QCOMPARE(find_widget<QLabel>(window(), "status_label")->text(),
                 QStringLiteral("Errore nel caricamento dei file"));
        QCOMPARE(find_widget<QProgressBar>(window(), "progress_bar")->maximum(), 1);
        QCOMPARE(find_widget<QLabel>(window(), "topic_title_label")->text(), QStringLiteral("Errore nel caricamento"));
        QVERIFY(find_widget<TextPane>(window(), "doc_preview_text")
                    ->text()
                    .contains(QStringLiteral("Impossibile estrarre il testo dalle linee guida.")));
        QVERIFY(find_widget<TextPane>(window(), "doc_preview_text")
                    ->text()
                    .endsWith(QStringLiteral("Impossibile estrarre il testo dagli altri documenti.")));
        QVERIFY(find_widget<QPushButton>(window(), "upload_btn")->isEnabled());
        QCOMPARE(listed_documents(window(), "files_scroll_frame"), file_names({good.toStdString()}));
        QCOMPARE(WindowProbe(window()).corpus_text(), corpus);
        QCOMPARE(find_widget<ScrollableFrame>(window(), "files_scroll_frame")->rows().size(), size_t(1));

        // The next change does not stumble over the unreadable file again.
        const QString other = q(write_docx(dir, "altro.docx", "Altro"));
        desktop().on_message = nullptr;
        load(find_widget<QPushButton>(window(), "upload_btn"), {other});
        QCOMPARE(find_widget<QLabel>(window(), "status_label")->text(),
                 QStringLiteral("Caricati con successo 2 documenti."));
    }

    // The first loading that leaves scanned pages unread says why in the status line and in one box;
    // the overview counts them each time, the box is not shown again.
    void scans_left_unread_are_told_once_and_counted()
    {
        WindowProbe(window()).read_document_sets() = [](const std::vector<std::vector<std::string>>& sets,
                                                        const document_processor::ExtractionOptions& options) {
            auto result = document_processor::process_document_sets(sets, options);
            for (auto& [corpus, records] : result) {
                for (auto& record : records) {
                    record.ocr_unread_pages = 2;
                    record.ocr_unread_reason = "dati della lingua italiana non installati";
                }
            }
            return result;
        };
        const QString message = QStringLiteral(
            "OCR non disponibile: dati della lingua italiana non installati. Le pagine scansionate restano senza testo.");

        load(find_widget<QPushButton>(window(), "upload_btn"), {q(write_pdf(dir, "scansione.pdf", "Testo"))});
        QCOMPARE(desktop().messages.size(), size_t(1));
        QCOMPARE(desktop().messages.back().kind, QStringLiteral("warning"));
        QCOMPARE(desktop().messages.back().title, QStringLiteral("OCR non disponibile"));
        QCOMPARE(desktop().messages.back().text, message);
        QCOMPARE(find_widget<QLabel>(window(), "status_label")->text(), message);
        const QString unread_size = QStringLiteral("  - Dimensione: 7 caratteri (pagine scansionate non lette: 2)\n");
        QVERIFY2(find_widget<TextPane>(window(), "doc_preview_text")->text().count(unread_size) == 1,
                 qPrintable(find_widget<TextPane>(window(), "doc_preview_text")->text()));

        load(find_widget<QPushButton>(window(), "upload_other_btn"), {q(write_pdf(dir, "altra.pdf", "Altro"))});
        QCOMPARE(desktop().messages.size(), size_t(1));
        QCOMPARE(find_widget<QLabel>(window(), "status_label")->text(),
                 QStringLiteral("Caricati con successo 2 documenti."));
        QVERIFY2(find_widget<TextPane>(window(), "doc_preview_text")->text().count(unread_size) == 2,
                 qPrintable(find_widget<TextPane>(window(), "doc_preview_text")->text()));
    }

    void a_failure_in_the_other_set_shows_both_failure_texts()
    {
        const QString bad = q(dir + "/tabella.xlsx");
        fixtures::write_file(bad.toStdString(), "PK not really");
        load(find_widget<QPushButton>(window(), "upload_other_btn"), {bad});
        QVERIFY(desktop().messages.back().text.startsWith(
            QStringLiteral("Errore nella lettura dell'Excel tabella.xlsx: ")));
        QVERIFY(find_widget<TextPane>(window(), "doc_preview_text")
                    ->text()
                    .endsWith(QStringLiteral("Impossibile estrarre il testo dagli altri documenti.")));
        QVERIFY(find_widget<TextPane>(window(), "doc_preview_text")
                    ->text()
                    .contains(QStringLiteral("Impossibile estrarre il testo dalle linee guida.")));
        QVERIFY(listed_documents(window(), "other_scroll_frame").isEmpty());
    }

    void open_button_reports_missing_files_and_desktop_failures()
    {
        const std::string path = write_pdf(dir, "apri.pdf", "x");
        load(find_widget<QPushButton>(window(), "upload_btn"), {q(path)});
        QPushButton* open = row_button(find_widget<ScrollableFrame>(window(), "files_scroll_frame"), 0,
                                       QStringLiteral("📂"));

        QTest::mouseClick(open, Qt::LeftButton);
        QCOMPARE(desktop().opened_files, std::vector<QString>{q(path)});
        QVERIFY(desktop().messages.empty());

        desktop().open_file_failure = QStringLiteral("nessuna applicazione");
        QTest::mouseClick(open, Qt::LeftButton);
        QCOMPARE(desktop().messages.back().title, QStringLiteral("Errore apertura"));
        QCOMPARE(desktop().messages.back().text,
                 QStringLiteral("Impossibile aprire il file con l'applicazione predefinita del sistema:\n"
                                "nessuna applicazione"));

        std::filesystem::remove(path);
        QTest::mouseClick(open, Qt::LeftButton);
        QCOMPARE(desktop().messages.back().title, QStringLiteral("File non trovato"));
        QCOMPARE(desktop().messages.back().text,
                 QStringLiteral("Il file non esiste nel percorso specificato:\n") + q(path));
        QCOMPARE(desktop().opened_files.size(), size_t(2));
    }

    void dropped_files_join_the_set_unless_locked()
    {
        const QString a = q(write_pdf(dir, "a.pdf", "A"));
        fixtures::write_file(dir + "/b.txt", "b");

        window().disable_all_controls();
        drop_files(find_widget<ScrollableFrame>(window(), "files_scroll_frame"), {a});
        QVERIFY(listed_documents(window(), "files_scroll_frame").isEmpty());
        window().enable_all_controls();

        drop_files(find_widget<ScrollableFrame>(window(), "files_scroll_frame"), {a, q(dir + "/b.txt")});
        wait_until_idle(0);
        QCOMPARE(listed_documents(window(), "files_scroll_frame"), QStringList{QStringLiteral("a.pdf")});
        QCOMPARE(find_widget<ScrollableFrame>(window(), "files_scroll_frame")->rows().size(), size_t(1));
    }
};

QTEST_MAIN(DocumentLoadingTest)
#include "test_document_loading.moc"
