#pragma once

// PDFs of pages that hold only an image, as a scanner makes them: a page of an Italian guideline
// set in type, drawn at 200 dpi and wrapped in a PDF with no text layer.

#include <string>
#include <vector>

namespace fixtures {

// The lines of the guideline page, as UTF-8.
const std::vector<std::string>& guideline_lines();

// A one-page PDF with the guideline lines as text.
std::string guideline_text_pdf();

// A PDF of `pages` pages, each the guideline page as an image only.
std::string scanned_guideline_pdf(int pages);

// A PDF whose pages are, in order, text pages ("T"), scanned guideline pages ("S") and blank pages
// ("B"), as the letters of `layout` say; each text page holds one line "Pagina {n} con testo".
std::string mixed_pdf(const std::string& layout);

}  // namespace fixtures
