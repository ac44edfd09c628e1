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
    nlohmann::json pages = nlohmann::json::array();
    for (int argument = 2; argument < argc; ++argument) {
        const int number = std::stoi(argv[argument]);
        const std::unique_ptr<poppler::page> page(document->create_page(number - 1));
        if (!page) {
            std::cerr << "pagina assente: " << number << "\n";
            return 1;
        }
        const poppler::rectf shown = page->page_rect();
        const bool turned = page->orientation() == poppler::page::landscape || page->orientation() == poppler::page::seascape;
        nlohmann::json words = nlohmann::json::array();
        for (const poppler::text_box& box : page->text_list(poppler::page::text_list_include_font)) {
            const poppler::ustring text = box.text();
            const poppler::rectf b = box.bbox();
            words.push_back({utf8::from_utf16(text.data(), text.size()), hundredths(b.left()), hundredths(b.top()),
                             hundredths(b.right()), hundredths(b.bottom()),
                             hundredths(box.has_font_info() ? box.get_font_size() : 0.0), box.has_space_after(),
                             box.rotation() == 0});
        }
        const poppler::ustring flow = page->text(poppler::rectf(), poppler::page::non_raw_non_physical_layout);
        std::string flow_text = utf8::from_utf16(flow.data(), flow.size());
        if (flow_text.ends_with('\f')) {
            flow_text.pop_back();
        }
        pages.push_back({{"page", number},
                         {"width", turned ? shown.height() : shown.width()},
                         {"height", turned ? shown.width() : shown.height()},
                         {"words", std::move(words)},
                         {"flow_text", std::move(flow_text)}});
    }
    std::cout << nlohmann::json {{"pages", std::move(pages)}}.dump() << "\n";
    return 0;
}
