#include "app/answers/answer_document.h"

#include <utility>

#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextTable>

#include "app/frame/theme.h"

namespace {

// Plain lines in a rendered document: each line a block of its own, with none of the formats of
// the Markdown before it.
void insert_plain(QTextCursor& cursor, const QString& text)
{
    const QStringList lines = text.split(u'\n');
    for (qsizetype line = 0; line < lines.size(); ++line) {
        if (line > 0) {
            cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
        }
        cursor.insertText(lines[line], QTextCharFormat());
    }
}

void style_tables(QTextFrame* frame)
{
    for (QTextFrame* child : frame->childFrames()) {
        if (auto* table = qobject_cast<QTextTable*>(child)) {
            QTextTableFormat format = table->format();
            format.setBorder(1);
            format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
            format.setBorderBrush(theme::entry_border);
            format.setBorderCollapse(true);
            format.setCellSpacing(0);
            format.setCellPadding(6);
            table->setFormat(format);
            for (int row = 0; row < format.headerRowCount(); ++row) {
                for (int column = 0; column < table->columns(); ++column) {
                    QTextTableCell cell = table->cellAt(row, column);
                    QTextCharFormat cell_format = cell.format();
                    cell_format.setBackground(theme::frame_background);
                    cell.setFormat(cell_format);
                }
            }
        }
        style_tables(child);
    }
}

// The model's own links are shown as text: only citations lead somewhere.
void unlink_model_links(QTextDocument* document)
{
    struct Link {
        int begin;
        int end;
        QTextCharFormat format;
    };
    std::vector<Link> links;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.charFormat().isAnchor()) {
                QTextCharFormat format = fragment.charFormat();
                format.setAnchor(false);
                format.clearProperty(QTextFormat::AnchorHref);
                format.clearForeground();
                format.setFontUnderline(false);
                links.push_back({fragment.position(), fragment.position() + fragment.length(), format});
            }
        }
    }
    QTextCursor cursor(document);
    for (const Link& link : links) {
        cursor.setPosition(link.begin);
        cursor.setPosition(link.end, QTextCursor::KeepAnchor);
        cursor.setCharFormat(link.format);
    }
}

bool is_blank(QStringView line) { return line.trimmed().isEmpty(); }

bool starts_bullet_item(QStringView line)
{
    return line.size() >= 2 && (line[0] == u'-' || line[0] == u'*' || line[0] == u'+') && line[1] == u' ';
}

bool is_fence(QStringView line)
{
    const QStringView trimmed = line.trimmed();
    return trimmed.startsWith(u"```") || trimmed.startsWith(u"~~~");
}

// Qt's Markdown import slows down with the square of a list's length (a 2 MB list took 40 s), so a
// long answer is imported in parts of a few hundred lines, cut only where Markdown starts a new
// block anyway: a paragraph after a blank line, or the next item of a bulleted list (numbered
// lists are never cut, as each part would count from its own first number), never inside a fenced
// code block or a table. The parts are joined into one document.
void insert_markdown(QTextCursor& cursor, const QString& markdown)
{
    constexpr int lines_per_part = 300;
    const QStringView text(markdown);
    bool first = true;
    const auto insert_part = [&](QStringView part) {
        if (part.isEmpty()) {
            return;
        }
        QTextDocument document;
        document.setMarkdown(part.toString(), QTextDocument::MarkdownDialectGitHub);
        const QTextDocumentFragment fragment(&document);
        if (first) {
            cursor.insertFragment(fragment);
            first = false;
            return;
        }
        // A fragment inserted at the end of a block would continue that block's text; inserted
        // into a new block, it leaves that block empty before it, which is then removed.
        cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
        const int start = cursor.position();
        cursor.insertFragment(fragment);
        QTextCursor empty(cursor.document());
        empty.setPosition(start);
        if (empty.block().length() == 1) {
            empty.setPosition(start + 1);
            empty.deletePreviousChar();
        }
        cursor.movePosition(QTextCursor::End);
    };

    qsizetype part_start = 0;
    int lines = 0;
    bool in_fence = false;
    QStringView previous;
    for (qsizetype at = 0; at < text.size();) {
        qsizetype end = text.indexOf(u'\n', at);
        end = end < 0 ? text.size() : end;
        const QStringView line = text.mid(at, end - at);
        const bool boundary = !in_fence && lines >= lines_per_part && !line.startsWith(u'|')
                              && ((is_blank(previous) && !is_blank(line)) || starts_bullet_item(line));
        if (boundary) {
            insert_part(text.mid(part_start, at - part_start));
            part_start = at;
            lines = 0;
        }
        if (is_fence(line)) {
            in_fence = !in_fence;
        }
        previous = line;
        ++lines;
        at = end + 1;
    }
    insert_part(text.mid(part_start));
}

}  // namespace

void render_pieces(QTextDocument* document, const std::vector<TextPiece>& pieces)
{
    QTextCursor cursor(document);
    for (const TextPiece& piece : pieces) {
        if (piece.answer) {
            insert_markdown(cursor, piece.text);
        } else {
            insert_plain(cursor, piece.text);
        }
    }
    style_tables(document->rootFrame());
    unlink_model_links(document);
}
