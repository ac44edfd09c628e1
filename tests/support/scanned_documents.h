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

// A one-page PDF whose page is the first page of `text_pdf` as an image only.
std::string scanned_pdf_of(const std::string& text_pdf);

// The lines of a guideline page set in two columns: the left column's, then the right's.
const std::vector<std::string>& left_column_lines();
const std::vector<std::string>& right_column_lines();

// A PDF of one page for each angle, each the two-column page as an image only, turned clockwise
// by the angle in degrees: 90 or 180 for a sheet fed the wrong way, a few degrees for a skewed
// one. A page turned by about a quarter is laid out in landscape.
std::string turned_two_column_pdf(const std::vector<double>& angles);

// A PDF whose pages are, in order, text pages ("T"), scanned guideline pages ("S"), scanned
// guideline pages with a stamp in their text layer ("M": "Copia scansionata il 12/03/2024" at the
// foot) and blank pages ("B"), as the letters of `layout` say; each text page holds one line
// "Pagina {n} con testo".
std::string mixed_pdf(const std::string& layout);

}  // namespace fixtures
