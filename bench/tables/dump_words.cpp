// Writes the words of chosen pages of a PDF, as the PDF reader gives them to the page layout, as
// JSON: {"pages": [{"page": N, "width": W, "height": H, "words": [[text, left, top, right, bottom,
// font_size, space_after, upright], ...], "flow_text": T}, ...]}, where T is the text the library
// writes in its own reading order, which the reader gave before it laid pages out. The bench keeps
// these instead of the PDFs.
//
//   dump_words FILE.pdf PAGE...      pages numbered from 1

#include <poppler-document.h>
#include <poppler-page.h>

#include <cmath>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "common/utf8.h"
#include "document_processor/pdf_reader.h"

// A hundredth of a point is finer than any gap the layout looks at, and keeps the files small.
double hundredths(double value) { return std::round(value * 100) / 100; }

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::cerr << "uso: dump_words FILE.pdf PAGINA...\n";
        return 2;
    }
    const std::unique_ptr<poppler::document> document(poppler::document::load_from_file(argv[1]));
    if (!document) {
        std::cerr << "PDF illeggibile: " << argv[1] << "\n";
        return 1;
    }
    const document_processor::PdfReader reader(argv[1]);
    nlohmann::json pages = nlohmann::json::array();
    for (int argument = 2; argument < argc; ++argument) {
        const int number = std::stoi(argv[argument]);
        const std::unique_ptr<poppler::page> page(document->create_page(number - 1));
        if (!page) {
            std::cerr << "pagina assente: " << number << "\n";
            return 1;
        }
        const page_layout::Page words_of_page = reader.page_words(number - 1);
        nlohmann::json words = nlohmann::json::array();
        for (const page_layout::Word& word : words_of_page.words) {
            words.push_back({word.text, hundredths(word.box.left), hundredths(word.box.top), hundredths(word.box.right),
                             hundredths(word.box.bottom), hundredths(word.font_size), word.space_after, word.upright});
        }
        const poppler::ustring flow = page->text(poppler::rectf(), poppler::page::non_raw_non_physical_layout);
        std::string flow_text = utf8::from_utf16(flow.data(), flow.size());
        if (flow_text.ends_with('\f')) {
            flow_text.pop_back();
        }
        pages.push_back({{"page", number},
                         {"width", words_of_page.width},
                         {"height", words_of_page.height},
                         {"words", std::move(words)},
                         {"flow_text", std::move(flow_text)}});
    }
    std::cout << nlohmann::json{{"pages", std::move(pages)}}.dump() << "\n";
    return 0;
}
