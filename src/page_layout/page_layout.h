#pragma once

// The text of a page rebuilt from its words and their boxes: lines, blocks and columns in the
// order the words come in, and tables found from the geometry written one row a line.

#include <string>
#include <vector>

namespace page_layout {

// A rectangle with its origin at the top left of the page as shown, y growing downwards; in
// points for a PDF's text layer, in pixels for a scan.
struct Box {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;

    double width() const { return right - left; }
    double height() const { return bottom - top; }
};

struct Word {
    std::string text;  // UTF-8
    Box box;
    double font_size = 0;      // 0 when not known
    bool space_after = false;  // a blank follows before the next word of the same line
    bool upright = true;       // false for a word written along the page's side
};

// The words of a page in the source's reading order (the text layer's flows and blocks, or the
// recogniser's blocks and lines).
struct Page {
    double width = 0;
    double height = 0;
    std::vector<Word> words;
};

struct PageText {
    std::string text;
    int tables = 0;
};

inline constexpr const char* cell_separator = " | ";

// Each line of the page ends with a line break and each block of lines with one more. A table is
// written where it stands, caption first, one line per row with its cells joined by
// cell_separator; the page's running heads come first and its feet and side notes last.
PageText lay_out(Page page);

}  // namespace page_layout
