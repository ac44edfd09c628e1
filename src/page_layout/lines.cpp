#include "page_layout/lines.h"

#include <algorithm>
#include <cctype>

#include "common/utf8.h"

namespace page_layout::detail {

namespace {

// A line goes on while the next word starts right of the last one, give or take the overlap of
// kerned or italic letters, and shares most of its height with the line.
constexpr double max_backstep = 0.2;       // of the lower word's height
constexpr double min_shared_height = 0.5;  // of the lower of the two heights

// Wider than the widest blank a justified line stretches to: a gap between table columns, or
// between columns of print that the source read as one line.
constexpr double fragment_gap = 0.7;  // of the line's height

constexpr double min_blank = 0.1;  // of the lower word's height
// A footnote mark is set smaller than the words of its line.
constexpr double max_mark_height = 0.8;  // of the line's words

// A paragraph's number in the margin comes at most this many lines before its line, and stands
// within this many line heights of it.
constexpr std::size_t max_numbers_ahead = 12;
constexpr double max_number_gap = 8;

constexpr char32_t bullet = U'\u2022';
constexpr char32_t dash = U'\u2013';

bool continues_line(const Word& word, const Word& last)
{
    if (word.upright != last.upright) {
        return false;
    }
    const double height = std::max(0.0, std::min(word.box.height(), last.box.height()));
    if (!word.upright) {
        return std::abs(word.box.left - last.box.left) <= std::max(word.box.width(), last.box.width());
    }
    return word.box.left > last.box.left && word.box.left >= last.box.right - max_backstep * height
           && vertical_overlap(word.box, last.box) >= min_shared_height * height;
}

bool is_control(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

constexpr char32_t soft_hyphen = U'\u00AD';

bool after_digit(std::string_view text) { return !text.empty() && text.back() >= '0' && text.back() <= '9'; }
bool after_alnum(std::string_view text)
{
    return !text.empty() && std::isalnum(static_cast<unsigned char>(text.back()));
}

constexpr char32_t unknown_sign = U'\uFFFD';

// Zero-width spaces, joiners and the byte order mark: nothing on the page, but they would part or
// glue the words a reader searches for.
bool is_invisible(char32_t c) { return (c >= U'\u200B' && c <= U'\u200D') || c == U'\u2060' || c == U'\uFEFF'; }

bool is_lower(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'\u00DF' && c <= U'\u00FF' && c != U'\u00F7'); }
bool is_letter(char32_t c)
{
    return is_lower(c) || (c >= U'A' && c <= U'Z') || (c >= U'\u00C0' && c <= U'\u00DE' && c != U'\u00D7');
}

char32_t first_code_point(std::string_view text)
{
    std::size_t position = 0;
    return text.empty() ? 0 : utf8::decode(text, position);
}

// The letter before a hyphen that ends the text, or 0.
char32_t letter_before_final_hyphen(std::string_view text)
{
    if (text.size() < 2 || text.back() != '-') {
        return 0;
    }
    std::size_t start = text.size() - 2;
    while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) {
        --start;
    }
    std::size_t position = start;
    const char32_t before = utf8::decode(text, position);
    return is_letter(before) ? before : 0;
}

}  // namespace

bool is_symbol_code(std::string_view text)
{
    bool any = false;
    std::size_t position = 0;
    while (position < text.size()) {
        const char32_t c = utf8::decode(text, position);
        if (is_control(c)) {
            any = true;
        } else if (!utf8::is_space(c)) {
            return false;
        }
    }
    return any;
}

std::string clean_text(std::string_view text)
{
    // Symbol fonts come through with their bullet at 7, 3 or 0x9F and their dash at 2, as words
    // of their own; inside a word these codes are a tab or an accent drawn apart from its letter.
    const bool symbol = is_symbol_code(text);
    std::string clean;
    clean.reserve(text.size());
    std::size_t position = 0;
    while (position < text.size()) {
        const std::size_t start = position;
        const char32_t c = utf8::decode(text, position);
        if (c == soft_hyphen) {
            // Shown only where the word is cut at the end of a line, and there it is the hyphen the
            // word is joined again at.
            if (utf8::trim(text.substr(position)).empty()) {
                clean += '-';
            }
        } else if (is_invisible(c)) {
            continue;
        } else if (c == 0x02 && !symbol && after_digit(clean) && position < text.size()
                   && std::isalnum(static_cast<unsigned char>(text[position]))) {
            // Journals' fonts give their en dash at 2: after a figure it is a range ("6–18 mg",
            // "2.0–3.0", "S1–S45"), never an accent, which only letters carry.
            utf8::append(clean, dash);
        } else if (!symbol && is_control(c) && !after_alnum(clean) && position < text.size() && text[position] >= '0'
                   && text[position] <= '9') {
            // A sign before a figure that the font gives no name for ("≤120 ms", "<5%", "≈20%"):
            // left out, the figure would read as a plain one.
            utf8::append(clean, unknown_sign);
        } else if (!is_control(c)) {
            clean.append(text, start, position - start);
        } else if (symbol && (c == 0x07 || c == 0x03 || c == 0x9F)) {
            clean.clear();
            utf8::append(clean, bullet);
            return clean;
        } else if (symbol && c == 0x02) {
            clean.clear();
            utf8::append(clean, dash);
            return clean;
        }
    }
    return std::string(utf8::trim(clean));
}

// Words the source wrote on lines of their own, and that stand apart on the page, are parted by
// a blank; a letter set close to the word before it, as a footnote mark is, stays glued to it.
bool separated(const Word& word, const Word& next)
{
    return next.box.left - word.box.right > min_blank * std::min(word.box.height(), next.box.height());
}

double vertical_overlap(const Box& a, const Box& b)
{
    return std::max(0.0, std::min(a.bottom, b.bottom) - std::max(a.top, b.top));
}

Box united(const Box& a, const Box& b)
{
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

double median(std::vector<double> values)
{
    if (values.empty()) {
        return 0;
    }
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

std::vector<Line> source_lines(const std::vector<Word>& words)
{
    std::vector<Line> lines;
    for (std::size_t index = 0; index < words.size(); ++index) {
        const Word& word = words[index];
        if (word.text.empty()) {
            continue;
        }
        if (!lines.empty() && continues_line(word, words[lines.back().words.back()])) {
            lines.back().words.push_back(index);
            lines.back().box = united(lines.back().box, word.box);
        } else {
            lines.push_back(Line{{index}, word.box, word.upright});
        }
    }
    // The source may write a footnote mark before the line it is set in, or after it, as a line
    // of its own; it goes back into that line, where it stands.
    for (std::size_t at = 0; at < lines.size();) {
        const Line& mark = lines[at];
        const Box& box = mark.box;
        const auto holds = [&](const Line& line) {
            const double height = words[line.words.front()].box.height();
            return line.upright && line.words.size() > 1 && box.height() < max_mark_height * height
                   && vertical_overlap(box, line.box) >= min_shared_height * box.height() && box.left >= line.box.left
                   && box.right <= line.box.right + height;
        };
        Line* host = nullptr;
        if (mark.words.size() == 1 && mark.upright) {
            if (at + 1 < lines.size() && holds(lines[at + 1])) {
                host = &lines[at + 1];
            } else if (at > 0 && holds(lines[at - 1])) {
                host = &lines[at - 1];
            }
        }
        if (host == nullptr) {
            ++at;
            continue;
        }
        const std::size_t index = mark.words.front();
        const auto place = std::find_if(host->words.begin(), host->words.end(),
                                        [&](std::size_t other) { return words[other].box.left > box.left; });
        host->words.insert(place, index);
        host->box = united(host->box, box);
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(at));
    }
    // The number of a numbered paragraph set in the margin may come, with the numbers of the
    // paragraphs after it, before their lines: it goes to the start of the line it stands beside.
    for (std::size_t at = 0; at < lines.size();) {
        const Line& number = lines[at];
        Line* host = nullptr;
        if (number.words.size() == 1 && number.upright && is_section_number(words[number.words.front()].text)) {
            const double height = number.box.height();
            for (std::size_t other = at + 1; other < lines.size() && other <= at + max_numbers_ahead && !host;
                 ++other) {
                const Line& line = lines[other];
                const bool beside = line.upright && line.box.left > number.box.right
                                    && line.box.left - number.box.right < max_number_gap * height
                                    && vertical_overlap(number.box, line.box) >= min_shared_height * height;
                host = beside ? &lines[other] : nullptr;
            }
        }
        if (host == nullptr) {
            ++at;
            continue;
        }
        host->words.insert(host->words.begin(), number.words.front());
        host->box = united(host->box, number.box);
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(at));
    }
    return lines;
}

bool is_section_number(std::string_view text)
{
    bool deep = false;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        end = end == std::string_view::npos ? text.size() : end;
        std::string_view number = text.substr(start, end - start);
        if (number.ends_with('.')) {
            number.remove_suffix(1);
        }
        int dots = 0;
        bool digits = !number.empty() && number.front() != '.' && number.back() != '.';
        for (std::size_t at = 0; at < number.size() && digits; ++at) {
            if (number[at] == '.') {
                digits = number[at - 1] != '.';
                ++dots;
            } else {
                digits = number[at] >= '0' && number[at] <= '9';
            }
        }
        if (!digits || dots == 0) {
            return false;
        }
        deep = deep || dots >= 2;
        start = end + 1;
    }
    return deep;
}

std::string joined_words(const std::vector<Word>& words, const std::vector<std::size_t>& indices)
{
    std::string text;
    for (std::size_t at = 0; at < indices.size(); ++at) {
        const Word& word = words[indices[at]];
        text += word.text;
        if (at + 1 < indices.size() && (word.space_after || separated(word, words[indices[at + 1]]))) {
            text += ' ';
        }
    }
    return text;
}

std::vector<Fragment> cut_fragments(const std::vector<Word>& words, const std::vector<Line>& lines,
                                    const std::vector<std::size_t>& line_indices)
{
    std::vector<Fragment> fragments;
    for (const std::size_t line_index : line_indices) {
        const Line& line = lines[line_index];
        std::vector<double> heights;
        for (const std::size_t word : line.words) {
            heights.push_back(words[word].box.height());
        }
        const double gap = fragment_gap * median(heights);
        for (std::size_t at = 0; at < line.words.size(); ++at) {
            const Word& word = words[line.words[at]];
            if (at == 0 || word.box.left - words[line.words[at - 1]].box.right > gap) {
                fragments.push_back(Fragment{{}, word.box, line_index, {}});
            }
            fragments.back().words.push_back(line.words[at]);
            fragments.back().box = united(fragments.back().box, word.box);
        }
    }
    for (Fragment& fragment : fragments) {
        fragment.text = joined_words(words, fragment.words);
    }
    return fragments;
}

void append_continued(std::string& text, std::string_view next)
{
    if (text.empty()) {
        text = next;
        return;
    }
    if (letter_before_final_hyphen(text) != 0) {
        if (is_lower(first_code_point(next))) {
            text.pop_back();
        }
        text += next;
        return;
    }
    text += ' ';
    text += next;
}

}  // namespace page_layout::detail
