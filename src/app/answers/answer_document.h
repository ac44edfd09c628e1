#pragma once

#include <functional>
#include <vector>

#include <QPointer>
#include <QString>
#include <QTextFormat>
#include <QTextTable>

class QTextCursor;
class QTextDocument;

// A piece of a pane's text: the program's own words, or a model answer.
struct TextPiece {
    QString text;
    bool answer = false;

    bool operator==(const TextPiece&) const = default;
};

// Fills an empty document with the pieces: answers rendered from their Markdown (GitHub dialect,
// HTML shown as the text it is except line breaks, tables with visible borders and a shaded header
// row, the model's own links and images as plain text), the program's words as plain lines. Used by
// the panes and by the exports, so that both show the same thing.
void render_pieces(QTextDocument* document, const std::vector<TextPiece>& pieces);

// Told, after each part rendered, how many characters of the pieces' text are rendered so far;
// the rendering stops there when it returns false.
using RenderedSoFar = std::function<bool(qsizetype characters)>;

// As above, for a rendering that takes long enough to be followed and stopped. Returns false when
// stopped, leaving the document unfinished.
bool render_pieces(QTextDocument* document, const std::vector<TextPiece>& pieces, const RenderedSoFar& rendered);

// A document that shows pieces and follows them as they change. When the new pieces share their
// beginning with the ones shown (an answer that grew, pieces added after it), what is rendered for
// good stays as laid out, and only the rest is rendered again: the unfinished last part of the
// answer that changed, and what follows it. The document ends up as render_pieces makes it.
class PieceRendering final {
public:
    // Renders into `document`, which must be empty and outlive this.
    explicit PieceRendering(QTextDocument* document) : document_(document) {}

    // Returns the document position from which the content changed. `rendered`, when given,
    // follows the rendering part by part; a rendering it stops leaves the document unfinished for good.
    int show(const std::vector<TextPiece>& pieces, const RenderedSoFar& rendered = {});

private:
    // Where a piece stands in the document: where it starts, and for an answer how much of its
    // text is rendered for good and where that rendering ends.
    struct Placed {
        int start = 0;
        QTextBlockFormat start_block;
        QTextCharFormat start_block_chars;
        qsizetype settled_chars = 0;
        int settled_position = 0;
        QTextBlockFormat settled_block;
        QTextCharFormat settled_block_chars;
        // When the rendering for good ends between two rows of a table: the table, its rows
        // then, and its head, which the rows after them need to be rendered as its rows.
        QPointer<QTextTable> settled_table;
        int settled_rows = 0;
        QString settled_table_head;
    };

    // False when `rendered` stopped it.
    bool render_from(QTextCursor& cursor, std::size_t first, qsizetype settled_chars,
                     const std::vector<TextPiece>& pieces, const RenderedSoFar& rendered);

    QTextDocument* document_;
    std::vector<TextPiece> pieces_;
    std::vector<Placed> placed_;
};
