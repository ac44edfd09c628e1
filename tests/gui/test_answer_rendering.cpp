// How an answer's Markdown becomes a document: every byte the model sent is shown, HTML as the
// text it is except line breaks, and an answer that grows renders to the same document as the
// whole answer at once, without touching what came before it.
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <QtTest>

#include "app/answers/answer_document.h"
#include "app/answers/markdown_blocks.h"
#include "app/frame/theme.h"
#include "app/widgets/text_pane.h"
#include "window_test.h"

namespace {

const QString line_separator(QChar::LineSeparator);

// What a reader can tell apart in a document: each block's text, heading, place in its list and
// place in its table, and each table's size and shaded cells.
QStringList structure(const QTextDocument& document)
{
    QStringList lines;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QString line = block.text() + QStringLiteral(" | h%1").arg(block.blockFormat().headingLevel());
        if (QTextList* list = block.textList()) {
            line += QStringLiteral(" | list %1/%2 item %3 of %4")
                        .arg(list->format().style())
                        .arg(list->format().indent())
                        .arg(list->itemNumber(block) + 1)
                        .arg(list->count());
        }
        QTextCursor cursor(block);
        if (QTextTable* table = cursor.currentTable()) {
            const QTextTableCell cell = table->cellAt(cursor);
            line += QStringLiteral(" | cell %1,%2 of %3x%4 shaded %5")
                        .arg(cell.row())
                        .arg(cell.column())
                        .arg(table->rows())
                        .arg(table->columns())
                        .arg(cell.format().background().style() != Qt::NoBrush);
        }
        lines << line;
    }
    return lines;
}

QString rendered_text(const std::vector<TextPiece>& pieces)
{
    QTextDocument document;
    render_pieces(&document, pieces);
    return document.toRawText();
}

// The words of a raw answer a reader must find on screen, in order: every cell and every line,
// split where a line break tag stands, without the table's own marks.
QStringList words_of(const QString& raw)
{
    static const QRegularExpression line_break(QStringLiteral("<br\\s*/?>"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression delimiter_row(QStringLiteral("^[|:\\- ]+$"));
    QStringList words;
    static const QRegularExpression marker(QStringLiteral("^(#+|[-*+]|\\d+[.)]) "));
    for (QString line : raw.split(u'\n')) {
        if (delimiter_row.match(line).hasMatch()) {
            continue;
        }
        line.remove(marker);
        for (const QString& cell : line.split(u'|')) {
            for (const QString& part : cell.split(line_break)) {
                if (!part.trimmed().isEmpty()) {
                    words << part.trimmed();
                }
            }
        }
    }
    return words;
}

// Long answers of several kinds, with cuts between their parts.
QString table_sections(int sections)
{
    QString text;
    for (int section = 1; section <= sections; ++section) {
        text += QStringLiteral("## Sezione %1\n\nDosi raccomandate, <b>aggiornate</b> al 2024:\n\n"
                               "| Farmaco | Dose | Fonte |\n|---|---|---|\n")
                    .arg(section);
        for (int row = 1; row <= 6; ++row) {
            text += QStringLiteral("| Farmaco %1.%2 | %2 mg<br>%3 mg | [Linee.pdf, Pag. %2] |\n")
                        .arg(section)
                        .arg(row)
                        .arg(row * 2);
        }
        text += u'\n';
    }
    return text;
}

QString numbered_list(int items)
{
    QString text = QStringLiteral("Passi:\n\n");
    for (int item = 1; item <= items; ++item) {
        text += QStringLiteral("%1. Passo %1, *con* `codice <br>` e un [collegamento](https://esempio.it)\n").arg(item);
    }
    return text + QStringLiteral("\nFine.");
}

// One table of many rows, its columns aligned, with what ends it.
QString long_table(int rows, const QString& after)
{
    QString text = QStringLiteral("Tutti i farmaci:\n\n| Farmaco | Dose | Fonte |\n|:---|---:|:---:|\n");
    for (int row = 1; row <= rows; ++row) {
        text += QStringLiteral("| Farmaco %1 | %1 mg<br>**%2** mg | [Linee.pdf, Pag. %1] |\n").arg(row).arg(row * 2);
    }
    return text + after;
}

QString mixed(int repeats)
{
    QString text;
    for (int repeat = 0; repeat < repeats; ++repeat) {
        text += QStringLiteral("Paragrafo %1 su\ndue righe.\n\n- voce a\n- voce b\n  - sotto-voce\n- voce c\n\n"
                               "```\n- non una lista\n\n| nemmeno | una tabella |\n```\n\n"
                               "> citazione\n\n* altra lista\n\n* larga\n\n---\n\n")
                    .arg(repeat);
    }
    return text;
}

}  // namespace

class AnswerRenderingTest final : public ThemedWindowTest {
    Q_OBJECT

private slots:
    void every_cell_and_line_is_shown_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("line_breaks");
        QTest::newRow("a line break in a cell")
            << "| Farmaco | Dose |\n|---|---|\n| Ramipril | 5 mg<br>10 mg |\n| Enalapril | 20 mg |\n"
            << 1;
        QTest::newRow("every form of the tag")
            << "| A | B |\n|---|---|\n| 1<br/>2<br />3 | 4<BR>5<Br  />6 |\n\nriga<br>dopo <br/>fine\n"
            << 6;
        QTest::newRow("unclosed tags in prose") << "Il <nome> del farmaco\n\nDose <5 mg, poi >10 mg e <b>forte\n" << 0;
        QTest::newRow("an image tag and a script")
            << "Prima <img src=\"https://esempio.it/x.png\"> dopo\n\n<script>alert(1)</script>\n\nFine\n"
            << 0;
        QTest::newRow("a tag opening a block") << "<div style=\"display:none\">\nnascosto\n</div>\n\nvisibile\n" << 0;
        QTest::newRow("line breaks in a list") << "- uno<br>due\n- tre\n" << 1;
        QTest::newRow("a line break in a code span stays as written") << "Scrivi `a<br>b` così\n" << 0;
    }

    void every_cell_and_line_is_shown()
    {
        QFETCH(QString, answer);
        QFETCH(int, line_breaks);
        const QString shown = rendered_text({{answer, true}});

        qsizetype at = 0;
        const QStringList words = QString(answer).remove(u'`').contains(QStringLiteral("a<br>b"))
                                      ? QStringList{QStringLiteral("Scrivi"), QStringLiteral("a<br>b"),
                                                    QStringLiteral("così")}
                                      : words_of(answer);
        for (const QString& word : words) {
            const qsizetype found = shown.indexOf(word, at);
            QVERIFY2(found >= 0, qPrintable(QStringLiteral("\"%1\" after %2 in: %3").arg(word).arg(at).arg(shown)));
            at = found + word.size();
        }
        QCOMPARE(shown.count(line_separator), line_breaks);
    }

    void a_line_break_stays_in_its_cell()
    {
        QTextDocument document;
        render_pieces(&document, {{QStringLiteral("| Farmaco | Dose |\n|---|---|\n| Ramipril | 5 mg<br>10 mg |\n"
                                                  "| Enalapril | 20 mg |\n"),
                                   true}});
        QTextTable* table = QTextCursor(&document).currentTable();
        for (QTextFrame* frame : document.rootFrame()->childFrames()) {
            table = table != nullptr ? table : qobject_cast<QTextTable*>(frame);
        }
        QVERIFY(table != nullptr);
        QCOMPARE(table->rows(), 3);
        QCOMPARE(table->cellAt(1, 1).firstCursorPosition().block().text(),
                 QStringLiteral("5 mg") + line_separator + "10 mg");
        QCOMPARE(table->cellAt(2, 0).firstCursorPosition().block().text(), QStringLiteral("Enalapril"));
        QCOMPARE(document.toPlainText().count(QStringLiteral("10 mg")), 1);
    }

    void the_header_row_is_shaded()
    {
        QTextDocument document;
        render_pieces(&document, {{QStringLiteral("| A | B |\n|---|---|\n| 1 | 2 |\n"), true}});
        const QStringList lines = structure(document);
        QVERIFY2(lines.filter(QStringLiteral("cell 0,")).filter(QStringLiteral("shaded 1")).size() == 2,
                 qPrintable(lines.join(u'\n')));
        QVERIFY2(lines.filter(QStringLiteral("cell 1,")).filter(QStringLiteral("shaded 0")).size() == 2,
                 qPrintable(lines.join(u'\n')));
    }

    // Nothing an answer names is fetched: its images are shown as their text, its links as plain text.
    void images_and_links_become_text()
    {
        QTextDocument document;
        render_pieces(&document,
                      {{QStringLiteral("![Figura 1](https://esempio.it/f.png) e ![locale](file:///etc/passwd) "
                                       "e [sito](https://esempio.it)\n"),
                        true}});
        QCOMPARE(document.toPlainText(), QStringLiteral("Figura 1 e locale e sito"));
        const QString html = document.toHtml();
        QVERIFY2(!html.contains(QStringLiteral("src=")) && !html.contains(QStringLiteral("href=")), qPrintable(html));
    }

    // Cutting a long answer in parts changes nothing a reader sees: lists go on and keep their
    // numbers, code blocks and tables stay whole.
    void a_long_answer_renders_as_the_whole_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("tables") << table_sections(12);
        QTest::newRow("a numbered list") << numbered_list(130);
        QTest::newRow("lists, code and quotes") << mixed(12);
        QTest::newRow("a long table, then a paragraph") << long_table(150, QStringLiteral("\nFine.\n"));
        QTest::newRow("a long table, then a line that joins it")
            << long_table(150, QStringLiteral("ultima riga\n\nFine."));
        QTest::newRow("a long table, then a list") << long_table(150, QStringLiteral("- voce\n- altra voce\n"));
        QTest::newRow("two long tables") << long_table(90, QStringLiteral("\n")) + long_table(90, QString());
    }

    void a_long_answer_renders_as_the_whole()
    {
        QFETCH(QString, answer);
        QTextDocument parts;
        render_pieces(&parts, {{answer, true}});
        QTextDocument whole;
        whole.setMarkdown(markdown_blocks::with_line_breaks(answer),
                          QTextDocument::MarkdownFeatures(QTextDocument::MarkdownDialectGitHub)
                              | QTextDocument::MarkdownNoHTML);
        QStringList expected = structure(whole);
        // Only the styling differs: the header rows are shaded in the parts.
        expected.replaceInStrings(QRegularExpression(QStringLiteral("(cell 0,\\d of \\d+x\\d) shaded 0")),
                                  QStringLiteral("\\1 shaded 1"));
        const QStringList actual = structure(parts);
        for (qsizetype line = 0; line < std::min(actual.size(), expected.size()); ++line) {
            QVERIFY2(actual[line] == expected[line],
                     qPrintable(actual.mid(line - std::min<qsizetype>(line, 3), 6).join(u'\n')
                                + QStringLiteral("\ninstead of\n")
                                + expected.mid(line - std::min<qsizetype>(line, 3), 6).join(u'\n')));
        }
        QCOMPARE(actual, expected);
    }

    // An answer that grows, in small or large steps, alone or after other pieces, ends as the same
    // document as the whole answer rendered at once.
    void a_growing_answer_ends_as_the_whole_at_once_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("step");
        for (const int step : {3, 61, 700}) {
            const QByteArray by = QByteArray::number(step);
            QTest::newRow("tables by " + by) << QString() << table_sections(8) << QString() << step;
            QTest::newRow("a numbered list by " + by) << QString() << numbered_list(90) << QString() << step;
            QTest::newRow("lists, code and quotes by " + by) << QString() << mixed(8) << QString() << step;
            QTest::newRow("a long table by " + by)
                << QString() << long_table(90, QStringLiteral("\nFine.\n")) << QString() << step;
            QTest::newRow("a long table ended by a list by " + by)
                << QString() << long_table(90, QStringLiteral("- voce\n")) << QString() << step;
            QTest::newRow("in a chat by " + by) << QStringLiteral("Chat\n\n[Utente]: Dose?\n\n[IA]: ")
                                                << table_sections(6) << QStringLiteral("\n-----\n") << step;
        }
        // Updates that bring several parts of one table at once.
        for (const int step : {6000, 20000}) {
            QTest::newRow("a long table by " + QByteArray::number(step))
                << QString() << long_table(400, QStringLiteral("\nFine.\n")) << QString() << step;
        }
        QTest::newRow("a table from its first character")
            << QString() << QStringLiteral("| A | B |\n|---|---|\n| 1 | 2 |") << QString() << 1;
    }

    void a_growing_answer_ends_as_the_whole_at_once()
    {
        QFETCH(QString, before);
        QFETCH(QString, answer);
        QFETCH(QString, after);
        QFETCH(int, step);
        const auto pieces = [&](qsizetype length, bool ended) {
            std::vector<TextPiece> result{{before, false}, {answer.left(length), true}};
            result.push_back({ended ? after : QStringLiteral("\n"), false});
            return result;
        };
        QTextDocument grown;
        PieceRendering rendering(&grown);
        for (qsizetype length = 0; length < answer.size(); length += step) {
            rendering.show(pieces(length, false));
        }
        rendering.show(pieces(answer.size(), true));

        QTextDocument at_once;
        render_pieces(&at_once, pieces(answer.size(), true));
        QCOMPARE(structure(grown), structure(at_once));
        QCOMPARE(grown.toHtml(), at_once.toHtml());
    }

    // In a pane, an answer that grows after earlier ones changes the document only from where it
    // starts, in one change per update with its links, and its citations end linked as in the pane
    // that got the whole answer at once.
    void a_growing_answer_leaves_what_is_before_it()
    {
        TextPane grown;
        const std::vector<TextPiece> earlier{
            {QStringLiteral("Chat\n[IA]: "), false}, {table_sections(20), true}, {QStringLiteral("\n[IA]: "), false}};
        grown.set_pieces(earlier);
        const int answer_start = grown.document()->characterCount() - 1;
        int first_change = answer_start;
        int changes = 0;
        connect(grown.document(), &QTextDocument::contentsChange, this, [&](int from, int, int) {
            first_change = std::min(first_change, from);
            ++changes;
        });
        const QString answer = table_sections(5);
        for (qsizetype length = 40; length <= answer.size(); length += 150) {
            std::vector<TextPiece> pieces = earlier;
            pieces.push_back({answer.left(length), true});
            changes = 0;
            grown.set_pieces(pieces);
            QCOMPARE(changes, 1);
        }
        std::vector<TextPiece> pieces = earlier;
        pieces.push_back({answer, true});
        grown.set_pieces(pieces);
        QCOMPARE(first_change, answer_start);

        TextPane at_once;
        at_once.set_pieces(pieces);
        QCOMPARE(grown.document()->toHtml(), at_once.document()->toHtml());
        QCOMPARE(grown.linked_citations().size(), at_once.linked_citations().size());
        QCOMPARE(grown.linked_citations().size(), size_t(25 * 6));
    }

    // A pane whose answer changes from its start links the new answer's citations and leaves no
    // trace of the old answer's links, even where the old ones stood beyond the new end.
    void an_answer_replaced_from_its_start_keeps_none_of_the_old_links()
    {
        QTest::failOnWarning(QRegularExpression(QStringLiteral("QTextCursor")));
        TextPane pane;
        pane.set_pieces({{QStringLiteral("Chat\n"), false}, {table_sections(10), true}});
        QCOMPARE(pane.linked_citations().size(), size_t(10 * 6));
        const std::vector<TextPiece> replaced{
            {QStringLiteral("Chat, di nuovo\n"), false},
            {QStringLiteral("Breve, con una fonte [Linee.pdf, Pag. 3] e poi testo.\n\n") + table_sections(1), true}};
        pane.set_pieces(replaced);

        TextPane at_once;
        at_once.set_pieces(replaced);
        QCOMPARE(pane.document()->toHtml(), at_once.document()->toHtml());
        QCOMPARE(pane.linked_citations().size(), size_t(1 + 6));
    }
};

QTEST_MAIN(AnswerRenderingTest)
#include "test_answer_rendering.moc"
