#pragma once

#include <memory>
#include <string>

#include "document_processor/grey_image.h"
#include "document_processor/publication_date.h"
#include "page_layout/page_layout.h"

class PDFDoc;

namespace poppler {
class document;
}

namespace document_processor {

// A PDF opened read-only for its pages' text and its document information.
class PdfReader {
public:
    // Throws ReadError when the file cannot be opened as a PDF (with the reason the PDF library
    // gives) or is locked by a password.
    explicit PdfReader(const std::string& path);
    ~PdfReader();
    PdfReader(const PdfReader&) = delete;
    PdfReader& operator=(const PdfReader&) = delete;

    // Throws ReadError when the page tree is too damaged to count.
    int page_count() const;

    // The page's words in the library's reading order, with their boxes. Throws ReadError when
    // the library cannot make the page.
    page_layout::Page page_words(int index) const;

    // The page's text laid out from its words, in reading order with its tables one row a line;
    // empty when the page has none. Throws ReadError when the library cannot make the page.
    page_layout::PageText page_text(int index) const;

    // The page drawn in grey at `dpi`, or at a lower resolution when the page is so large that the
    // image would hold more than max_render_pixels; no pixels when even that is not possible or the
    // library cannot draw the page.
    GreyImage render_grey(int index, int dpi) const;

    // The share of the page, drawn at a low resolution, that is inked outside the words of its
    // text layer: 0 for a blank page and for one that holds only text, more when an image or a
    // drawing shows. The same bounds as render_grey; 0 when the page cannot be drawn.
    double ink_outside_words(int index) const;

    // The raw "/ModDate" and "/CreationDate" entries.
    PdfInfo info() const;

private:
    std::string path_;
    std::unique_ptr<poppler::document> document_;
    mutable std::unique_ptr<PDFDoc> words_document_;  // opened when the first page's words are asked for
};

}  // namespace document_processor
