// Answers rendered from their Markdown, their citations linked to the loaded documents and
// checked, the raw view, and the source view of a cited place.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextTable>
#include <QtTest>

#include "app/widgets/find_bar.h"
#include "ai_engine/service_settings.h"
#include "app/widgets/text_pane.h"
#include "app/frame/theme.h"
#include "document_files.h"
#include "served_window.h"
#include "window_widgets.h"
#include "window_probe.h"
#include "window_test.h"

namespace {

// Drives the real application window against a scripted model server and checks what its text
// panes show. Before each test a new window loads a PDF and a spreadsheet. A test then queues a
// reply, starts an analysis or asks a question, and waits for the status line before it reads the
// pane. A pane has two texts: text() is the Markdown as received, document() is what is displayed.
// Citation ranges are positions in the displayed document, so the helpers below use them for
// reading formats and for placing mouse clicks.
const QString pdf_name = QStringLiteral("Linee guida ESC è.pdf");

// A table of drugs with their sources, two citations found in the loaded documents and two not.
const QString answer = QStringLiteral(
    "## Farmaci con lo stesso grado\n\n"
    "| Farmaco | Grado | Fonte |\n"
    "|---|---|---|\n"
    "| Ramipril | IA | [Linee guida ESC è.pdf, Pag. 2] |\n"
    "| Enalapril | IA | [Linee guida ESC è.pdf, Pag. 9] |\n\n"
    "Studi: **PARADIGM** [Dati.xlsx, Foglio: Foglio1, Riga 1] e [Assente.pdf, Pag. 1].\n");

// The character format in the middle of a citation.
QTextCharFormat format_of(TextPane* pane, const citations::Citation& citation)
{
    // A cursor reports the format of the character before it, so at the citation's first position
    // it would give the format of the text in front. The middle is inside the link: a range from
    // 10 to 34 is read at 22.
    QTextCursor cursor(pane->document());
    cursor.setPosition(static_cast<int>((citation.begin + citation.end) / 2));
    return cursor.charFormat();
}

QString shown_text(TextPane* pane, const citations::Citation& citation)
{
    // The range is half open, and the raw text has one character for each document position, so
    // begin and end can be used as string offsets.
    return pane->document()->toRawText().mid(citation.begin, citation.end - citation.begin);
}

void click_citation(TextPane* pane, const citations::Citation& citation)
{
    // Clicks two characters into the citation, away from its left edge. The order matters:
    // cursorRect() is in viewport coordinates and changes with scrolling, so the cursor is made
    // visible first. The click goes to the viewport, the widget that receives a scroll area's
    // mouse events.
    QTextBrowser* view = pane->rendered_view();
    QTextCursor cursor(view->document());
    cursor.setPosition(static_cast<int>(citation.begin) + 2);
    view->setTextCursor(cursor);
    view->ensureCursorVisible();
    const QPoint point = view->cursorRect(cursor).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, point);
}

}  // namespace

class RenderedAnswersTest final : public ServedWindowTest {
    Q_OBJECT

    std::unique_ptr<ServedWindow> served;

    // These two references are valid only between init() and cleanup(), while served holds an
    // object.
    VeltarisApp& window() { return served->window(); }
    FakeDesktop& desktop() { return served->desktop(); }

    // Loads a three-page PDF and a spreadsheet as guidelines, without a key, then sets the key.
    void load_documents()
    {
        const std::string dir = served->harness.directory.path().string();
        const std::string pdf = dir + "/" + pdf_name.toStdString();
        fixtures::write_file(pdf, fixtures::pdf({"BT /F1 12 Tf 72 720 Td (Premessa) Tj ET",
                                                 "BT /F1 12 Tf 72 720 Td (Ramipril 10 mg) Tj ET",
                                                 "BT /F1 12 Tf 72 720 Td (Bibliografia) Tj ET"}));
        const std::string xlsx = write_xlsx(dir, "Dati.xlsx", "PARADIGM-HF");
        desktop().files_to_open.push_back({QString::fromStdString(pdf), QString::fromStdString(xlsx)});
        QTest::mouseClick(find_widget<QPushButton>(window(), "upload_btn"), Qt::LeftButton);
        QTRY_COMPARE(find_widget<QLabel>(window(), "status_label")->text(),
                     QStringLiteral("Caricati con successo 2 documenti."));
        type_into(find_widget<QLineEdit>(window(), "api_key_entry"), QStringLiteral("AIzaTest"));
    }

    void run_trials(const fake_gemini::ScriptedResponse& response)
    {
        served->server().enqueue(response);
        QTest::mouseClick(find_widget<QPushButton>(window(), "gen_trials_btn"), Qt::LeftButton);
        QTRY_COMPARE(find_widget<QLabel>(window(), "status_label")->text(),
                     QStringLiteral("Analisi trial completata."));
    }

private slots:
    void init()
    {
        served = std::make_unique<ServedWindow>();
        window().resize(1200, 800);
        window().show();
        QVERIFY(QTest::qWaitForWindowExposed(&window()));
        find_widget<QTabWidget>(window(), "tabview")->setCurrentIndex(2);
        load_documents();
    }

    void cleanup() { served.reset(); }

    void an_answer_is_rendered_with_its_citations_checked()
    {
        run_trials(fake_gemini::text_answer(answer.toStdString()));
        TextPane* pane = find_widget<TextPane>(window(), "trials_textbox");

        QVERIFY(pane->shows_rendered());
        QCOMPARE(pane->text(), answer);
        QCOMPARE(pane->document()->firstBlock().text(), QStringLiteral("Farmaci con lo stesso grado"));
        QTextTable* table = nullptr;
        for (QTextFrame* frame : pane->document()->rootFrame()->childFrames()) {
            table = table != nullptr ? table : qobject_cast<QTextTable*>(frame);
        }
        QVERIFY(table != nullptr);
        QCOMPARE(table->rows(), 3);
        QCOMPARE(table->columns(), 3);
        QCOMPARE(table->format().border(), 1.0);
        QVERIFY(table->format().cellPadding() > 0);
        QCOMPARE(table->cellAt(1, 0).firstCursorPosition().block().text(), QStringLiteral("Ramipril"));
        QVERIFY(!pane->document()->toRawText().contains(u'|'));

        QVERIFY(pane->citation_summary()->isVisible());
        // The claims follow the answer: only the ramipril row holds an item, which its page confirms.
        QTRY_COMPARE(
            pane->citation_summary()->text(),
            QStringLiteral("Citazioni: 2 verificate, 2 non trovate · Affermazioni: 1 confermate, 0 da controllare"));

        const auto& linked = pane->linked_citations();
        QCOMPARE(linked.size(), size_t(4));
        const QList<std::pair<QString, bool>> expected{{pdf_name + QStringLiteral(", Pag. 2"), true},
                                                       {pdf_name + QStringLiteral(", Pag. 9"), false},
                                                       {QStringLiteral("Dati.xlsx, Foglio: Foglio1, Riga 1"), true},
                                                       {QStringLiteral("Assente.pdf, Pag. 1"), false}};
        for (std::size_t i = 0; i < linked.size(); ++i) {
            QCOMPARE(shown_text(pane, linked[i]), expected[static_cast<qsizetype>(i)].first);
            QCOMPARE(linked[i].verified, expected[static_cast<qsizetype>(i)].second);
            const QTextCharFormat format = format_of(pane, linked[i]);
            QVERIFY(format.isAnchor());
            if (linked[i].verified) {
                QCOMPARE(format.foreground().color(), theme::link);
                QVERIFY(format.toolTip().isEmpty());
            } else {
                QCOMPARE(format.foreground().color(), theme::warning);
                QCOMPARE(format.toolTip(), QStringLiteral("Fonte non trovata nei documenti caricati"));
            }
        }
    }

    void a_verified_citation_opens_its_source_and_a_missing_one_nothing()
    {
        run_trials(fake_gemini::text_answer(answer.toStdString()));
        TextPane* pane = find_widget<TextPane>(window(), "trials_textbox");
        const auto linked = pane->linked_citations();

        click_citation(pane, linked[1]);
        click_citation(pane, linked[3]);
        QVERIFY(find_widget<QWidget>(window(), "source_view_window") == nullptr
                || !find_widget<QWidget>(window(), "source_view_window")->isVisible());

        click_citation(pane, linked[0]);
        QTRY_VERIFY(find_widget<QWidget>(window(), "source_view_window") != nullptr
                    && find_widget<QWidget>(window(), "source_view_window")->isVisible());
        QCOMPARE(find_widget<QWidget>(window(), "source_view_window")->windowTitle(),
                 QStringLiteral("Fonte: ") + pdf_name + ", Pag. 2");
        QCOMPARE(find_widget<QLabel>(window(), "source_view_title_lbl")->text(),
                 find_widget<QWidget>(window(), "source_view_window")->windowTitle());
        const QString pdf_text = QString::fromStdString(WindowProbe(window()).doc_stats().at(0).text);
        QCOMPARE(find_widget<TextPane>(window(), "source_view_text")->text(), pdf_text);
        const auto* source = qobject_cast<QPlainTextEdit*>(find_widget<TextPane>(window(), "source_view_text")->view());
        QVERIFY(source != nullptr);
        // The page from its start line to its end line, as the model received it.
        const QString end_line = QStringLiteral("--- FINE PAGINA 2 DI %1 ---\n").arg(pdf_name);
        const qsizetype page_start = pdf_text.indexOf(QStringLiteral("--- INIZIO PAGINA 2 DI %1 ---\n").arg(pdf_name));
        const QString page = pdf_text.mid(page_start, pdf_text.indexOf(end_line) + end_line.size() - page_start);
        QVERIFY2(page.contains(QStringLiteral("\nRamipril 10 mg\n")) && !page.contains(QStringLiteral("PAGINA 1")),
                 qPrintable(page));
        QCOMPARE(source->textCursor().selectedText(), QString(page).replace(u'\n', QChar::ParagraphSeparator));
        QCOMPARE(source->textCursor().position(), static_cast<int>(pdf_text.indexOf(page)));

        // The source view's own find bar.
        FindBar& bar = *window().find_bar_of(find_widget<TextPane>(window(), "source_view_text"));
        type_into(bar.entry(), QStringLiteral("pagina"));
        QTest::keyRelease(bar.entry(), Qt::Key_End);
        QCOMPARE(bar.count_label()->text(), QStringLiteral("1 di 6"));

        click_citation(pane, linked[2]);
        QTRY_COMPARE(find_widget<QWidget>(window(), "source_view_window")->windowTitle(),
                     QStringLiteral("Fonte: Dati.xlsx, Foglio: Foglio1, Riga 1"));
        QCOMPARE(source->textCursor().selectedText(), QStringLiteral("[Riga 1]: PARADIGM-HF\u2029"));
        QCOMPARE(bar.count_label()->text(), QString());
    }

    void a_cited_row_of_a_word_table_opens_that_row()
    {
        const std::string docx = served->harness.directory.path().string() + "/Tabelle.docx";
        const auto cell = [](const std::string& text) {
            return "<w:tc><w:p><w:r><w:t>" + text + "</w:t></w:r></w:p></w:tc>";
        };
        fixtures::write_zip(docx, fixtures::docx_parts("<w:p><w:r><w:t>Dosi</w:t></w:r></w:p><w:tbl><w:tr>"
                                                           + cell("Farmaco") + cell("Dose") + "</w:tr><w:tr>"
                                                           + cell("Ramipril") + cell("10 mg") + "</w:tr></w:tbl>",
                                                       ""));
        // Without a key, so that the new set is not sent for its topic.
        find_widget<QLineEdit>(window(), "api_key_entry")->clear();
        desktop().files_to_open.push_back({QString::fromStdString(docx)});
        QTest::mouseClick(find_widget<QPushButton>(window(), "upload_btn"), Qt::LeftButton);
        QTRY_COMPARE(find_widget<QLabel>(window(), "status_label")->text(),
                     QStringLiteral("Caricati con successo 3 documenti."));
        type_into(find_widget<QLineEdit>(window(), "api_key_entry"), QStringLiteral("AIzaTest"));

        run_trials(fake_gemini::text_answer(
            "Ramipril 10 mg [Tabelle.docx - Sezione: 'Introduzione/Inizio Documento', Tabella 1, Riga 2] "
            "e [Tabelle.docx, Riquadro 1].\n"));
        TextPane* pane = find_widget<TextPane>(window(), "trials_textbox");
        QTRY_COMPARE(pane->linked_citations().size(), size_t(2));
        const auto linked = pane->linked_citations();
        QVERIFY(linked[0].verified);
        QVERIFY(!linked[1].verified);

        click_citation(pane, linked[0]);
        QTRY_VERIFY(find_widget<QWidget>(window(), "source_view_window") != nullptr
                    && find_widget<QWidget>(window(), "source_view_window")->isVisible());
        QCOMPARE(find_widget<QWidget>(window(), "source_view_window")->windowTitle(),
                 QStringLiteral("Fonte: Tabelle.docx, Sezione: Introduzione/Inizio Documento, Tabella 1, Riga 2"));
        const auto* source = qobject_cast<QPlainTextEdit*>(find_widget<TextPane>(window(), "source_view_text")->view());
        QVERIFY(source != nullptr);
        QCOMPARE(source->textCursor().selectedText(),
                 QStringLiteral("[Tabelle.docx - Sezione: 'Introduzione/Inizio Documento', Tabella 1, Riga 2]: "
                                "Ramipril | 10 mg\u2029"));
    }

    void a_claim_to_check_is_marked_and_its_items_lead_to_their_places()
    {
        run_trials(fake_gemini::text_answer("Il ramipril 20 mg è indicato [Linee guida ESC è.pdf, Pag. 2].\n\n"
                                            "Il ramipril 10 mg si usa [Linee guida ESC è.pdf, Pag. 3].\n"));
        TextPane* pane = find_widget<TextPane>(window(), "trials_textbox");
        QTRY_COMPARE(
            pane->citation_summary()->text(),
            QStringLiteral("Citazioni: 2 verificate, 0 non trovate · Affermazioni: 0 confermate, 2 da controllare"));
        const auto linked = pane->linked_citations();
        const QString at_page_2 = QStringLiteral(": non nella pagina citata; trovato in ") + pdf_name + ", Pag. 2";
        const QStringList tooltips{
            QStringLiteral("Affermazione da controllare:\n20 mg: non trovato nei documenti caricati"),
            QStringLiteral(
                "Affermazione da controllare:\nramipril: farmaco non presente nella pagina citata; trovato in ")
                + pdf_name + ", Pag. 2\n10 mg" + at_page_2};
        for (std::size_t i = 0; i < linked.size(); ++i) {
            const QTextCharFormat format = format_of(pane, linked[i]);
            QVERIFY(format.isAnchor());
            QCOMPARE(format.foreground().color(), theme::warning);
            QCOMPARE(format.underlineStyle(), QTextCharFormat::DotLine);
            QCOMPARE(format.toolTip(), tooltips[static_cast<qsizetype>(i)]);
        }

        // The cited page with what it confirms marked, and what it lacks listed.
        click_citation(pane, linked[0]);
        QTRY_VERIFY(find_widget<QWidget>(window(), "source_view_window") != nullptr
                    && find_widget<QWidget>(window(), "source_view_window")->isVisible());
        const auto* source = qobject_cast<QPlainTextEdit*>(find_widget<TextPane>(window(), "source_view_text")->view());
        QVERIFY(source != nullptr);
        const auto marked = [&] {
            QStringList texts;
            for (const QTextEdit::ExtraSelection& selection : source->extraSelections()) {
                if (selection.format.background().color() == theme::confirmed_item_background) {
                    texts << selection.cursor.selectedText();
                }
            }
            return texts;
        };
        QCOMPARE(marked(), QStringList{QStringLiteral("Ramipril")});
        QVERIFY(find_widget<QLabel>(window(), "source_view_items_lbl")->isVisible());
        QVERIFY(find_widget<QLabel>(window(), "source_view_items_lbl")
                    ->text()
                    .contains(QStringLiteral("20 mg: non trovato nei documenti caricati")));

        // An item found elsewhere is a link to its place.
        click_citation(pane, linked[1]);
        QTRY_COMPARE(find_widget<QWidget>(window(), "source_view_window")->windowTitle(),
                     QStringLiteral("Fonte: ") + pdf_name + ", Pag. 3");
        QVERIFY(marked().isEmpty());
        const QRegularExpressionMatch link = QRegularExpression(QStringLiteral("href=\"([^\"]+)\""))
                                                 .match(find_widget<QLabel>(window(), "source_view_items_lbl")->text());
        QVERIFY(link.hasMatch());
        emit find_widget<QLabel>(window(), "source_view_items_lbl")->linkActivated(link.captured(1));
        QCOMPARE(find_widget<QWidget>(window(), "source_view_window")->windowTitle(),
                 QStringLiteral("Fonte: ") + pdf_name + ", Pag. 2");
        QCOMPARE(source->textCursor().selectedText(), QStringLiteral("Ramipril"));
        QCOMPARE(marked(), QStringList{QStringLiteral("Ramipril")});
    }

    // The marks of an answer belong to its document: a shorter answer after it gets none of them.
    void a_new_answer_starts_with_no_marks()
    {
        QTest::failOnWarning(QRegularExpression(QStringLiteral("QTextCursor::setPosition")));
        run_trials(fake_gemini::text_answer((QString(400, u'x') + u' ' + answer).toStdString()));
        TextPane* pane = find_widget<TextPane>(window(), "trials_textbox");
        QCOMPARE(pane->linked_citations().size(), size_t(4));
        run_trials(fake_gemini::text_answer("Breve risposta senza fonti."));
        QVERIFY(pane->linked_citations().empty());
        QTextCursor cursor(pane->document());
        for (int position = 1; position < pane->document()->characterCount(); ++position) {
            cursor.setPosition(position);
            QVERIFY(!cursor.charFormat().isAnchor());
        }
        QVERIFY(pane->citation_summary()->isHidden());
        QTest::qWait(400);
        QVERIFY(pane->checked_claims().empty());
    }

    void the_raw_view_shows_the_answer_as_sent_and_the_find_bar_searches_what_is_shown()
    {
        run_trials(fake_gemini::text_answer(answer.toStdString()));
        TextPane* pane = find_widget<TextPane>(window(), "trials_textbox");
        QCheckBox* raw = find_widget<QCheckBox>(window(), "trials_textbox_raw_view");
        QCOMPARE(raw->text(), QStringLiteral("Testo originale"));
        QVERIFY(!raw->isChecked());
        FindBar& bar = *window().find_bar_of(pane);
        type_into(bar.entry(), QStringLiteral("**"));
        QTest::keyRelease(bar.entry(), Qt::Key_End);
        QCOMPARE(bar.count_label()->text(), QStringLiteral("Nessun risultato"));

        QTest::mouseClick(raw, Qt::LeftButton);
        QVERIFY(!pane->shows_rendered());
        QCOMPARE(pane->document()->toPlainText(), answer);
        QCOMPARE(bar.count_label()->text(), QStringLiteral("1 di 2"));
        QCOMPARE(pane->tag_at(static_cast<int>(answer.indexOf(QStringLiteral("**")))), TextPane::Tag::active_match);
        QCOMPARE(pane->citation_summary()->text(), QStringLiteral("Citazioni: 2 verificate, 2 non trovate"));

        // The choice holds for the next answers.
        run_trials(fake_gemini::text_answer("# Titolo"));
        QVERIFY(!pane->shows_rendered());
        QVERIFY(pane->citation_summary()->isHidden());
        QTest::mouseClick(raw, Qt::LeftButton);
        QVERIFY(pane->shows_rendered());
        QCOMPARE(pane->document()->toPlainText(), QStringLiteral("Titolo"));
    }

    // What follows a line break in a cell is shown, found by the find bar and its citations summed up.
    void text_after_a_line_break_is_shown_and_found()
    {
        run_trials(fake_gemini::text_answer("| Farmaco | Dose |\n|---|---|\n| Ramipril | 5 mg<br>10 mg |\n"
                                            "| Enalapril | 20 mg [Linee guida ESC è.pdf, Pag. 2] |\n"));
        TextPane* pane = find_widget<TextPane>(window(), "trials_textbox");
        QVERIFY(pane->shows_rendered());
        FindBar& bar = *window().find_bar_of(pane);
        type_into(bar.entry(), QStringLiteral("Enalapril"));
        QTest::keyRelease(bar.entry(), Qt::Key_End);
        QCOMPARE(bar.count_label()->text(), QStringLiteral("1 di 1"));
        QCOMPARE(pane->linked_citations().size(), size_t(1));
        QCOMPARE(pane->citation_summary()->text(), QStringLiteral("Citazioni: 1 verificate, 0 non trovate"));
    }

    void the_program_s_own_texts_stay_plain()
    {
        TextPane* pane = find_widget<TextPane>(window(), "trials_textbox");
        QVERIFY(!pane->shows_rendered());
        run_trials(fake_gemini::error_answer(500, "**Guasto** interno", "INTERNAL"));
        QVERIFY(!pane->shows_rendered());
        QCOMPARE(pane->document()->toPlainText(), QStringLiteral("Errore API (500): **Guasto** interno"));
        QVERIFY(pane->citation_summary()->isHidden());
    }

    // Past its limit a pane shows the answer raw, as Qt's layout of it could hold the window; its
    // citations are still summed up.
    void an_answer_past_the_render_limit_is_shown_raw()
    {
        TextPane* pane = find_widget<TextPane>(window(), "trials_textbox");
        pane->set_render_limit(answer.size() - 1);
        run_trials(fake_gemini::text_answer(answer.toStdString()));
        QVERIFY(!pane->shows_rendered());
        QCOMPARE(pane->document()->toPlainText(), answer);
        QCOMPARE(pane->citation_summary()->text(), QStringLiteral("Citazioni: 2 verificate, 2 non trovate"));
        pane->set_render_limit(answer.size());
        run_trials(fake_gemini::text_answer(answer.toStdString()));
        QVERIFY(pane->shows_rendered());
    }

    void the_chat_renders_its_answers_and_sums_up_the_last()
    {
        find_widget<QTabWidget>(window(), "tabview")->setCurrentIndex(6);
        served->server().enqueue(fake_gemini::text_answer("Sì, **10 mg** [Linee guida ESC è.pdf, Pag. 3]."));
        type_into(find_widget<QLineEdit>(window(), "question_entry"), QStringLiteral("Dose?"));
        QTest::keyClick(find_widget<QLineEdit>(window(), "question_entry"), Qt::Key_Return);
        QTRY_COMPARE(find_widget<QLabel>(window(), "status_label")->text(), QStringLiteral("Risposta Q&A generata."));

        TextPane* chat = find_widget<TextPane>(window(), "chat_history");
        QVERIFY(chat->shows_rendered());
        // The conversation's text is the same as before rendering.
        QVERIFY(chat->text().endsWith(QStringLiteral("\n[Utente]: Dose?\n\n[IA]: Sì, **10 mg** [Linee guida ESC è.pdf, "
                                                     "Pag. 3].\n")
                                      + QString(50, u'-') + u'\n'));
        QVERIFY(chat->document()->toPlainText().contains(QStringLiteral("[IA]: Sì, 10 mg [")));
        QVERIFY(chat->document()->toPlainText().contains(QStringLiteral("[Utente]: Dose?")));
        // The dose is on the page before the one cited.
        QTRY_COMPARE(
            chat->citation_summary()->text(),
            QStringLiteral("Citazioni: 1 verificate, 0 non trovate · Affermazioni: 0 confermate, 1 da controllare"));
        QCOMPARE(chat->linked_citations().size(), size_t(1));

        QTest::mouseClick(find_widget<QCheckBox>(window(), "chat_history_raw_view"), Qt::LeftButton);
        QCOMPARE(chat->document()->toPlainText(), chat->text());
    }

    void new_widgets_have_accessible_names()
    {
        run_trials(fake_gemini::text_answer(answer.toStdString()));
        click_citation(find_widget<TextPane>(window(), "trials_textbox"),
                       find_widget<TextPane>(window(), "trials_textbox")->linked_citations()[0]);
        QTRY_VERIFY(find_widget<QWidget>(window(), "source_view_window") != nullptr);
        QList<QWidget*> widgets{find_widget<QWidget>(window(), "source_view_window"),
                                find_widget<TextPane>(window(), "source_view_text")->view()};
        for (const char* pane_name :
             {"references_textbox", "trials_textbox", "recs_textbox", "cross_textbox", "chat_history"}) {
            auto* pane = find_widget<TextPane>(window(), pane_name);
            auto* raw = find_widget<QCheckBox>(window(), (QByteArray(pane_name) + "_raw_view").constData());
            QVERIFY2(pane != nullptr && raw != nullptr, pane_name);
            widgets << raw << pane->citation_summary() << pane->view();
        }
        for (QWidget* widget : find_widget<QWidget>(window(), "source_view_window")->findChildren<QWidget*>()) {
            if (widget->focusPolicy() != Qt::NoFocus && widget->isVisible()) {
                widgets << widget;
            }
        }
        for (QWidget* widget : widgets) {
            // A label is read by the text it shows, which its name must not hide: its description
            // says what it is for.
            const bool label = qobject_cast<QLabel*>(widget) != nullptr;
            QVERIFY2(!(label ? widget->accessibleDescription() : widget->accessibleName()).isEmpty(),
                     widget->metaObject()->className());
            QVERIFY2(!label || widget->accessibleName().isEmpty(), widget->metaObject()->className());
        }
    }
};

// Supplies main() with a QApplication. The moc output is included after it because the Q_OBJECT
// class is defined in this source file.
QTEST_MAIN(RenderedAnswersTest)
#include "test_rendered_answers.moc"
