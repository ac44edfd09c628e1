#pragma once

#include <vector>

#include <QString>
#include <QStringView>

// The lines of a document's delimited text, each told for what it is: a page marker, a Word heading,
// a Word paragraph or table row (with its place), or a line of a PDF page.
namespace recommendations {

struct TextLine {
    enum class Kind { page_start, page_end, heading, paragraph, table_row, text };

    Kind kind = Kind::text;
    QStringView content;  // without the delimiters: the page's line, the paragraph's or row's text
    qsizetype begin = 0;  // of the content in the document's text
    qsizetype line_begin = 0;
    qsizetype line_end = 0;  // past the line's last character, before its line break
    int page = 0;            // the PDF page the line is on (0 in a Word text)
    int word_table = 0;      // of a Word table row, the table's number
    QString heading;         // the Word section heading the line is under
    QString place;           // of a Word paragraph or row: "Sezione: 'X', Tabella 2, Riga 3"
};

std::vector<TextLine> split_lines(const QString& text, const QString& filename);

// The cells of a line that holds a table row ("text | I | A"), each trimmed, with its position in
// the document's text; fewer than two when the line is no row.
struct Cell {
    QStringView text;
    qsizetype begin = 0;
};
std::vector<Cell> cells_of(const TextLine& line);

}  // namespace recommendations
