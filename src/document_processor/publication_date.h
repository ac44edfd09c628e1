#pragma once

#include <optional>
#include <string>
#include <string_view>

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

// The display text of the document's publication or update date: phrases and dates in the first
// 4000 characters of the delimited text, then the PDF information (`reader`, PDF only) or the DOCX
// core properties (`doc_obj`, DOCX only), then the file name, then the modification date, else
// "Non rilevata". Never empty, never throws.
std::string extract_publication_date(const std::string& filepath, std::string_view text,
                                     const PdfInfo* reader = nullptr, const CoreProperties* doc_obj = nullptr);

// A PDF date ("D:YYYYMMDD...", "D:YYYYMM...") as "DD/MM/YYYY" or "MM/YYYY", digits as stored;
// nothing when the text does not start with such digits.
std::optional<std::string> parse_pdf_date(std::string_view date_str);

}  // namespace document_processor
