#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "document_processor/docx_body.h"
#include "document_processor/publication_date.h"
#include "document_processor/zip_archive.h"

namespace document_processor {

// What a Word document holds, in reading order: the body, then its footnotes, then its endnotes.
struct DocxVisitor {
    // A paragraph of the body itself (not of a table, a text box, a header, a footer or a note):
    // its text (runs, also inside hyperlinks, fields and insertions; tabs and breaks as
    // characters; deleted text left out) and the display name of its paragraph style.
    std::function<void(std::string_view text, std::string_view style_name)> paragraph;
    // As in DocxBodyVisitor.
    std::function<void(std::int64_t table, std::int64_t row, const std::vector<std::string>& cells)> table_row;
    std::function<void(std::int64_t box, std::string_view text)> box_paragraph;
    // A note the body refers to, with its number as the document shows it.
    std::function<void(NoteKind kind, std::string_view number, std::string_view text)> note;
};

// A Word document (DOCX, transitional or strict) read for its text and core properties.
class DocxReader {
public:
    // Opens the package and reads its paragraph styles and how its notes are numbered. Throws
    // ReadError.
    explicit DocxReader(const std::string& path);

    // Reads the whole document; returns the number of tables it holds. Headers and footers are
    // not read. Throws ReadError.
    std::int64_t read(const DocxVisitor& visit) const;

    // The stored size of the body, a hint for the size of its text.
    std::uint64_t body_size_hint() const { return archive_.declared_size(main_part_); }

    // The modification and creation dates of the core properties; unset where the package has none
    // or they cannot be read. Never throws ReadError.
    CoreProperties core_properties() const;

private:
    void read_styles(const std::string& styles_part);
    void read_note_settings(const std::string& settings_part);
    const std::string& style_name(const std::string& style_id) const;

    ZipArchive archive_;
    std::string main_part_;
    std::unordered_map<std::string, std::string> paragraph_style_names_;
    std::string default_style_name_;
    std::optional<std::string> footnotes_part_;
    std::optional<std::string> endnotes_part_;
    NoteNumbering footnote_numbering_;
    NoteNumbering endnote_numbering_;
};

// A W3CDTF date-time ("2021-03-01T09:00:00Z", "2021-03-01", ...) as its date in UTC; nothing when
// the text is not such a date.
std::optional<CoreDate> parse_w3cdtf_date(std::string_view text);

}  // namespace document_processor
