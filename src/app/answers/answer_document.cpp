#include "app/answers/answer_document.h"

#include <algorithm>
#include <utility>

#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextList>
#include <QTextTable>

#include "app/answers/markdown_blocks.h"
#include "app/frame/theme.h"

namespace {

// Qt's Markdown import slows down with the square of a list's length (a 2 MB list took 40 s), and
// a growing answer is rendered again from its last cut on each change: a long answer is imported
// in parts of a few dozen lines, cut where the parts render as they do within the whole.
constexpr int lines_per_part = 40;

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

// Qt's Markdown reader marks no header row: the first row of a Markdown table always is one.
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
            format.setHeaderRowCount(1);
            table->setFormat(format);
            for (int column = 0; column < table->columns(); ++column) {
                QTextTableCell cell = table->cellAt(0, column);
                QTextCharFormat cell_format = cell.format();
                cell_format.setBackground(theme::frame_background);
                cell.setFormat(cell_format);
            }
        }
        style_tables(child);
    }
}

// The model's own links and images are shown as text: only citations lead somewhere, and nothing
// the model wrote is fetched, in the panes or from an exported page.
void plain_links_and_images(QTextDocument* document)
{
    struct Change {
        int begin;
        int end;
        QTextCharFormat format;
        QString image_text;
        bool image;
    };
    std::vector<Change> changes;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextCharFormat format = fragment.charFormat();
            const int begin = fragment.position();
            const int end = begin + fragment.length();
            if (format.isImageFormat()) {
                changes.push_back({begin, end, QTextCharFormat(),
                                   format.stringProperty(QTextFormat::ImageAltText).repeated(fragment.length()), true});
            } else if (format.isAnchor()) {
                format.setAnchor(false);
                format.clearProperty(QTextFormat::AnchorHref);
                format.clearForeground();
                format.setFontUnderline(false);
                changes.push_back({begin, end, format, QString(), false});
            }
        }
    }
    QTextCursor cursor(document);
    // From the end, as an image's text changes the positions after it.
    for (auto change = changes.rbegin(); change != changes.rend(); ++change) {
        cursor.setPosition(change->begin);
        cursor.setPosition(change->end, QTextCursor::KeepAnchor);
        if (change->image) {
            cursor.insertText(change->image_text, change->format);
        } else {
            cursor.setCharFormat(change->format);
        }
    }
}

// A part that goes on with the list the text before it ended with (a long list cut in parts)
// joins that list, so that it is one list, numbered on, as in the whole text.
void join_list(QTextBlock first)
{
    QTextList* list = first.textList();
    QTextList* before = first.previous().isValid() ? first.previous().textList() : nullptr;
    if (list == nullptr || before == nullptr || list == before || list->format().style() != before->format().style()
        || list->format().indent() != before->format().indent()) {
        return;
    }
    std::vector<QTextBlock> items;
    for (int item = 0; item < list->count(); ++item) {
        items.push_back(list->item(item));
    }
    for (const QTextBlock& item : items) {
        before->add(item);
    }
}

// Stands alone in a paragraph before a part that does not start the answer: the fragment's first
// block merges into the block the document ends with, and that block must be this one, not the
// part's own first block, whose formats would be lost.
constexpr char16_t part_opening = u'\uE000';

void render_markdown(QTextDocument& document, QStringView markdown)
{
    document.setMarkdown(markdown_blocks::with_line_breaks(markdown),
                         QTextDocument::MarkdownFeatures(QTextDocument::MarkdownDialectGitHub)
                             | QTextDocument::MarkdownNoHTML);
    style_tables(document.rootFrame());
    plain_links_and_images(&document);
}

void insert_part(QTextCursor& cursor, QStringView part, bool first)
{
    if (part.isEmpty()) {
        return;
    }
    QTextDocument document;
    render_markdown(document,
                    first ? part.toString() : QString(QChar(part_opening)) + QStringLiteral("\n\n") + part.toString());
    const QTextDocumentFragment fragment(&document);
    if (first) {
        cursor.insertFragment(fragment);
        return;
    }
    const int opening = cursor.position();
    const QTextBlockFormat last_block = cursor.blockFormat();
    const QTextCharFormat last_block_chars = cursor.blockCharFormat();
    cursor.insertFragment(fragment);
    QTextCursor last(cursor.document());
    last.setPosition(opening);
    last.deleteChar();
    if (last.blockFormat() != last_block) {
        last.setBlockFormat(last_block);
    }
    if (last.blockCharFormat() != last_block_chars) {
        last.setBlockCharFormat(last_block_chars);
    }
    join_list(last.block().next());
    cursor.movePosition(QTextCursor::End);
}

// The table that ends right before the cursor's block, if any. A table inserted in an edit joins
// the document's tree of frames only when the edit ends; the format of its cells names it at once.
QTextTable* table_ending_before(const QTextCursor& cursor)
{
    const QTextBlock previous = cursor.block().previous();
    return previous.isValid() ? qobject_cast<QTextTable*>(cursor.document()->objectForFormat(previous.charFormat()))
                              : nullptr;
}

void copy_cell(const QTextTableCell& from, QTextTableCell to)
{
    if (to.format() != from.format()) {
        to.setFormat(from.format());
    }
    QTextCursor source = from.firstCursorPosition();
    QTextCursor target = to.firstCursorPosition();
    target.setBlockFormat(source.blockFormat());
    target.setBlockCharFormat(source.blockCharFormat());
    source.setPosition(from.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    target.insertFragment(QTextDocumentFragment(source));
}

// A part that goes on with the rows of the table the document ends with: rendered under the
// table's head, its rows join that table, which is laid out again but not imported again; what
// follows them is a part of its own, as it starts a block.
void insert_rows(QTextCursor& cursor, QStringView head, QStringView part)
{
    QTextTable* table = table_ending_before(cursor);
    QTextDocument document;
    render_markdown(document, head.toString() + part.toString());
    QTextTable* rows = nullptr;
    for (QTextFrame* frame : document.rootFrame()->childFrames()) {
        if ((rows = qobject_cast<QTextTable*>(frame)) != nullptr) {
            break;
        }
    }
    if (table == nullptr || rows == nullptr || rows->columns() != table->columns()) {
        insert_part(cursor, part, false);
        return;
    }
    const int first_row = table->rows();
    table->appendRows(rows->rows() - 1);
    for (int row = 1; row < rows->rows(); ++row) {
        for (int column = 0; column < rows->columns(); ++column) {
            const QTextTableCell cell = rows->cellAt(row, column);
            if (cell.row() != row || cell.column() != column) {
                continue;  // covered by a cell that spans it
            }
            const int target_row = first_row + row - 1;
            if (cell.rowSpan() > 1 || cell.columnSpan() > 1) {
                // A line with fewer cells than the head, such as one that joins the table without any.
                table->mergeCells(target_row, column, cell.rowSpan(), cell.columnSpan());
            }
            copy_cell(cell, table->cellAt(target_row, column));
        }
    }
    // Each row is one line of the part.
    qsizetype rest = 0;
    for (int row = 1; row < rows->rows() && rest < part.size(); ++row) {
        const qsizetype end = part.indexOf(u'\n', rest);
        rest = end < 0 ? part.size() : end + 1;
    }
    cursor.movePosition(QTextCursor::End);
    if (!part.mid(rest).trimmed().isEmpty()) {
        insert_part(cursor, part.mid(rest), false);
    }
}

}  // namespace

void render_pieces(QTextDocument* document, const std::vector<TextPiece>& pieces)
{
    PieceRendering(document).show(pieces);
}

bool render_pieces(QTextDocument* document, const std::vector<TextPiece>& pieces, const RenderedSoFar& rendered)
{
    bool going_on = true;
    PieceRendering(document).show(pieces, [&](qsizetype characters) {
        going_on = rendered(characters);
        return going_on;
    });
    return going_on;
}

int PieceRendering::show(const std::vector<TextPiece>& pieces, const RenderedSoFar& rendered)
{
    std::size_t first = 0;
    while (first < pieces_.size() && first < pieces.size() && pieces_[first] == pieces[first]) {
        ++first;
    }
    QTextCursor cursor(document_);
    cursor.movePosition(QTextCursor::End);
    if (first == pieces_.size() && first == pieces.size()) {
        return cursor.position();
    }
    qsizetype settled_chars = 0;
    int changed_from = cursor.position();
    if (first < pieces_.size()) {
        const Placed& placed = placed_[first];
        const TextPiece& shown = pieces_[first];
        const bool grew =
            first < pieces.size() && shown.answer && pieces[first].answer && placed.settled_chars > 0
            && QStringView(pieces[first].text).startsWith(QStringView(shown.text).left(placed.settled_chars));
        settled_chars = grew ? placed.settled_chars : 0;
        cursor.beginEditBlock();
        QTextTable* table = placed.settled_table;
        if (grew && table != nullptr && table->rows() > placed.settled_rows) {
            // The rows rendered after the settled ones go, and with them the rest of the document.
            changed_from = table->cellAt(placed.settled_rows - 1, table->columns() - 1).lastCursorPosition().position();
            table->removeRows(placed.settled_rows, table->rows() - placed.settled_rows);
        }
        const int from = grew ? placed.settled_position : placed.start;
        cursor.setPosition(from, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        // The block the removed text began in may have taken formats from it.
        const QTextBlockFormat& block_format = grew ? placed.settled_block : placed.start_block;
        const QTextCharFormat& block_chars = grew ? placed.settled_block_chars : placed.start_block_chars;
        if (cursor.blockFormat() != block_format) {
            cursor.setBlockFormat(block_format);
        }
        if (cursor.blockCharFormat() != block_chars) {
            cursor.setBlockCharFormat(block_chars);
        }
    } else {
        cursor.beginEditBlock();
    }
    changed_from = std::min(changed_from, cursor.position());
    // One change for the views, which lay out the new end once.
    render_from(cursor, first, settled_chars, pieces, rendered);
    cursor.endEditBlock();
    pieces_ = pieces;
    return changed_from;
}

bool PieceRendering::render_from(QTextCursor& cursor, std::size_t first, qsizetype settled_chars,
                                 const std::vector<TextPiece>& pieces, const RenderedSoFar& rendered)
{
    placed_.resize(settled_chars > 0 ? first + 1 : first);
    qsizetype before = 0;  // the characters of the pieces before this one
    for (std::size_t index = 0; index < first; ++index) {
        before += pieces[index].text.size();
    }
    for (std::size_t index = first; index < pieces.size(); before += pieces[index].text.size(), ++index) {
        const TextPiece& piece = pieces[index];
        if (index == placed_.size()) {
            const int start = cursor.position();
            placed_.push_back({start, cursor.blockFormat(), cursor.blockCharFormat(), 0, start, cursor.blockFormat(),
                               cursor.blockCharFormat(), nullptr, 0, QString()});
        }
        if (!piece.answer) {
            insert_plain(cursor, piece.text);
            if (rendered && !rendered(before + piece.text.size())) {
                return false;
            }
            continue;
        }
        Placed& placed = placed_[index];
        // The cuts keep a view of the head they resume in, which outlives the settled head replaced below.
        const QString resumed_head = placed.settled_table_head;
        markdown_blocks::PartCuts cuts(piece.text, placed.settled_chars, lines_per_part, resumed_head);
        qsizetype part_start = placed.settled_chars;
        const auto insert = [&](QStringView part) {
            if (placed.settled_table_head.isEmpty() || part_start == 0) {
                insert_part(cursor, part, part_start == 0);
            } else {
                insert_rows(cursor, placed.settled_table_head, part);
            }
        };
        for (qsizetype cut = cuts.next(); cut >= 0; cut = cuts.next()) {
            insert(QStringView(piece.text).mid(part_start, cut - part_start));
            part_start = cut;
            placed.settled_chars = cut;
            placed.settled_position = cursor.position();
            placed.settled_block = cursor.blockFormat();
            placed.settled_block_chars = cursor.blockCharFormat();
            placed.settled_table_head = cuts.table_head().toString();
            placed.settled_table = placed.settled_table_head.isEmpty() ? nullptr : table_ending_before(cursor);
            placed.settled_rows = placed.settled_table != nullptr ? placed.settled_table->rows() : 0;
            if (rendered && !rendered(before + cut)) {
                return false;
            }
        }
        insert(QStringView(piece.text).mid(part_start));
        if (rendered && !rendered(before + piece.text.size())) {
            return false;
        }
    }
    return true;
}
