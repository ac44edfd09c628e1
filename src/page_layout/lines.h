#pragma once

// The first steps of a page's layout: its words cleaned, gathered into the lines they come in,
// and each line cut into fragments where a gap wider than a word space opens.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "page_layout/page_layout.h"

namespace page_layout::detail {

// The word without control characters: the codes a symbol font's bullet or dash comes through
// as become that bullet or dash, the others are dropped.
std::string clean_text(std::string_view text);

// A word made of control codes only, which a symbol font's bullet or dash comes through as.
bool is_symbol_code(std::string_view text);

// The two words, in that order on one line, stand apart on the page.
bool separated(const Word& word, const Word& next);

// Words that follow one another along one line of print, in the source's order.
struct Line {
    std::vector<std::size_t> words;
    Box box;
    bool upright = true;
};

// The numbers of sections set in the margin beside their text ("4.5.2", "4.5 4.5.1"); numbers of
// one level ("2.5") may be a table's values.
bool is_section_number(std::string_view text);

// Lines in the order of their first words; empty words are left out.
std::vector<Line> source_lines(const std::vector<Word>& words);

// A run of a line's words with no wide gap inside; a table's cell is made of fragments.
struct Fragment {
    std::vector<std::size_t> words;
    Box box;
    std::size_t line = 0;  // the source line it was cut from
    std::string text;
};

std::vector<Fragment> cut_fragments(const std::vector<Word>& words, const std::vector<Line>& lines,
                                    const std::vector<std::size_t>& line_indices);

// The words as written on one line: a blank only where the source puts one.
std::string joined_words(const std::vector<Word>& words, const std::vector<std::size_t>& indices);

// Appends `next` as the continuation on a new line of print of `text`: a word cut by a hyphen at
// the end is joined again, anything else is joined by a blank.
void append_continued(std::string& text, std::string_view next);

double vertical_overlap(const Box& a, const Box& b);
Box united(const Box& a, const Box& b);
double median(std::vector<double> values);

}  // namespace page_layout::detail
