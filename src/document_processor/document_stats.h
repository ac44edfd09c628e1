#pragma once

#include <cstdint>
#include <string>

namespace document_processor {

// Raised whenever the extractors give another text for the same file, so that texts kept from an
// older reading are read afresh.
inline constexpr std::int64_t extractor_version = 12;

// The record of one extracted document.
struct DocumentStats {
    std::string filename;  // base name of the path, extension included
    std::string type;      // "PDF", "Word (DOCX)" or "Excel (XLSX)"
    std::int64_t pages_or_sections = 0;
    std::int64_t char_count = 0;        // code points of the document's own text, no delimiters
    std::string filepath;               // the path exactly as passed in
    std::string text;                   // the delimited text
    std::string pub_date;               // display text of the publication or update date
    std::int64_t ocr_pages = 0;         // pages whose text was read off their image
    std::int64_t ocr_unread_pages = 0;  // scanned pages left without text: the recogniser could not run
    std::string ocr_unread_reason{};    // why, in Italian, when there are such pages
    std::int64_t tables = 0;            // tables read as rows
    // Where pub_date was found.
    std::string pub_date_source{};   // "text", "metadata", "file_name" or "file_time"; empty when none was found
    std::string pub_date_context{};  // for a date of the text, the words around it; else empty
    std::int64_t pub_date_page = 0;  // the PDF page where the text gives the date; 0 when not on a page
};

}  // namespace document_processor
