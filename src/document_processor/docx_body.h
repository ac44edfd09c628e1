#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "document_processor/xml_reader.h"

namespace document_processor {

// What a Word document's body holds, in reading order. Rows of a table inside a cell come right
// after the row that holds it; the paragraphs of a text box right after the paragraph or row it
// is anchored in.
struct DocxBodyVisitor {
    // A paragraph of the body itself: its text and its paragraph style's id.
    std::function<void(std::string_view text, std::string_view style_id)> paragraph;
    // A row of a table, tables numbered from 1 in the order they start, rows from 1 within their
    // table: each cell's text, its paragraphs joined by a blank; a cell over several grid columns
    // once, the continuation of a vertically merged cell empty.
    std::function<void(std::int64_t table, std::int64_t row, const std::vector<std::string>& cells)> table_row;
    // A paragraph of a text box, on one line, boxes numbered from 1 in the order they start.
    std::function<void(std::int64_t box, std::string_view text)> box_paragraph;
};

enum class NoteKind { footnote, endnote };

// A reference to a note in the text, in reading order.
struct NoteReference {
    NoteKind kind = NoteKind::footnote;
    std::string id;
    bool has_custom_mark = false;
    std::string custom_mark;  // the text the document shows in place of a number
};

// How the notes of one kind are numbered: the format's name ("decimal", "lowerRoman", ...) and
// the first number; empty or 0 where the document does not say.
struct NoteNumbering {
    std::string format;
    std::int64_t start = 0;
};

struct DocxBody {
    std::int64_t tables = 0;
    std::vector<NoteReference> note_references;
    NoteNumbering footnote_numbering;  // as the body's last section properties give it
    NoteNumbering endnote_numbering;
};

// Reads the children of w:body, the reader standing on its start. Throws ReadError.
DocxBody read_docx_body(XmlReader& reader, const DocxBodyVisitor& visit);

// After a start event inside a paragraph: adds what the element stands for in the paragraph's
// text and returns true, or returns false for an element whose content the caller reads on.
// Deleted text, the fallback copy of alternate content and run properties are passed over.
bool add_run_element(XmlReader& reader, std::string& text);

// Reads the properties of a w:footnotePr or w:endnotePr, the reader standing on its start.
void read_note_numbering(XmlReader& reader, NoteNumbering& numbering);

}  // namespace document_processor
