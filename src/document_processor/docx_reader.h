#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "document_processor/publication_date.h"
#include "document_processor/zip_archive.h"

namespace document_processor {

// A Word document (DOCX, transitional or strict) read for its body text and core properties.
class DocxReader {
public:
    // Opens the package and reads its paragraph styles. Throws ReadError.
    explicit DocxReader(const std::string& path);

    // Calls `visit` with each paragraph of the document body in order: its text (runs, also inside
    // hyperlinks, fields and insertions; tabs and breaks as characters; deleted text left out) and
    // the display name of its paragraph style. Paragraphs in tables, text boxes, headers, footers
    // and notes are not part of the body. Throws ReadError.
    void read_paragraphs(const std::function<void(std::string_view text, std::string_view style_name)>& visit) const;

    // The stored size of the body, a hint for the size of its text.
    std::uint64_t body_size_hint() const { return archive_.declared_size(main_part_); }

    // The modification and creation dates of the core properties; unset where the package has none
    // or they cannot be read. Never throws ReadError.
    CoreProperties core_properties() const;

private:
    void read_styles(const std::string& styles_part);
    const std::string& style_name(const std::string& style_id) const;

    ZipArchive archive_;
    std::string main_part_;
    std::unordered_map<std::string, std::string> paragraph_style_names_;
    std::string default_style_name_;
};

// A W3CDTF date-time ("2021-03-01T09:00:00Z", "2021-03-01", ...) as its date in UTC; nothing when
// the text is not such a date.
std::optional<CoreDate> parse_w3cdtf_date(std::string_view text);

}  // namespace document_processor
