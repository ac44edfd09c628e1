#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "document_processor/document_stats.h"

namespace document_processor {

// The entries of a PDF's document information dictionary that the date rules read, as raw text
// ("D:20220815143000+02'00'"). An entry that is missing is nullopt; a missing or empty
// dictionary leaves both unset.
struct PdfInfo {
    std::optional<std::string> mod_date;       // "/ModDate"
    std::optional<std::string> creation_date;  // "/CreationDate"
};

// A calendar date as the DOCX core properties hold it (in UTC).
struct CoreDate {
    int year = 0;
    int month = 0;
    int day = 0;
};

// The dates of a DOCX's core properties; a missing or unreadable one is nullopt.
struct CoreProperties {
    std::optional<CoreDate> modified;
    std::optional<CoreDate> created;
};

enum class DateSource { none, text, metadata, file_name, file_time };

// "text", "metadata", "file_name", "file_time"; empty for none.
std::string_view source_name(DateSource source);

struct PublicationDate {
    std::string date;  // the display text
    DateSource source = DateSource::none;
    std::string context;    // for a date of the text, the words around it on its line
    std::int64_t page = 0;  // the PDF page that holds it; 0 when it is not on a page
};

// The document's publication or update date and where it was found: update phrases (not those of
// the next update due), then
// publication phrases, then the document's own citation or copyright line, then bare dates, all
// in the first 4000 characters of the delimited text and never on a line that stamps the copy
// (downloaded, accessed, printed on); then the PDF information (`reader`, PDF only) or the DOCX
// core properties (`doc_obj`, DOCX only), then the file name, then the modification date, else
// "Non rilevata". The date is never empty; never throws.
PublicationDate detect_publication_date(const std::string& filepath, std::string_view text,
                                        const PdfInfo* reader = nullptr, const CoreProperties* doc_obj = nullptr);

// The display text of detect_publication_date.
std::string extract_publication_date(const std::string& filepath, std::string_view text,
                                     const PdfInfo* reader = nullptr, const CoreProperties* doc_obj = nullptr);

// Sets the record's date and where it was found.
void set_publication_date(DocumentStats& stats, PublicationDate date);

// A PDF date ("D:YYYYMMDD...", "D:YYYYMM...") as "DD/MM/YYYY" or "MM/YYYY", digits as stored;
// nothing when the text does not start with such digits.
std::optional<std::string> parse_pdf_date(std::string_view date_str);

}  // namespace document_processor
