#pragma once

#include <vector>

#include <QString>

class QTextDocument;

// A piece of a pane's text: the program's own words, or a model answer.
struct TextPiece {
    QString text;
    bool answer = false;
};

// Fills an empty document with the pieces: answers rendered from their Markdown (GitHub dialect,
// tables with visible borders, the model's own links as plain text), the program's words as plain
// lines. Used by the panes and by the exports, so that both show the same thing.
void render_pieces(QTextDocument* document, const std::vector<TextPiece>& pieces);
