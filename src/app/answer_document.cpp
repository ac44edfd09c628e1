#include "app/answer_document.h"

#include <utility>

#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include "app/theme.h"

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

}  // namespace

void render_pieces(QTextDocument* document, const std::vector<TextPiece>& pieces)
{
    if (pieces.size() == 1 && pieces.front().answer) {
        document->setMarkdown(pieces.front().text, QTextDocument::MarkdownDialectGitHub);
    } else {
        QTextCursor cursor(document);
        for (const TextPiece& piece : pieces) {
            if (piece.answer) {
                cursor.insertMarkdown(piece.text, QTextDocument::MarkdownDialectGitHub);
            } else {
                insert_plain(cursor, piece.text);
            }
        }
    }
    style_tables(document->rootFrame());
    unlink_model_links(document);
}
