#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>

#include "page_layout/lines.h"
#include "page_layout/page_layout.h"
#include "page_layout/tables.h"

namespace page_layout {

namespace {

using detail::Fragment;
using detail::Line;
using detail::Table;

// Running heads sit above this share of the page's height and page numbers and feet below its
// mirror; both are written apart from the body so that none lands inside one of its sentences.
constexpr double margin_band = 0.06;
// Lines of one block of print follow each other closer than this: small print set on the leading
// of the body (boxes, notes, table footnotes, package leaflets) leaves gaps of two thirds of its
// height.
constexpr double max_block_gap = 0.7;  // of the taller line's height
// Lines of print overlap by no more than this; a line further into another is not the next one.
constexpr double min_line_gap = 0.3;  // of the line's height

constexpr std::string_view download_note = "Downloaded from ";
// A page's number under the text stands further below it than lines of one block do.
constexpr double min_foot_gap = 1.0;  // of its line's height

// A rule between columns of print drawn with a font is a stack of dots at one x, down much of the
// page, in its middle.
constexpr std::size_t min_rule_dots = 20;
constexpr double min_rule_height = 0.3;  // of the page's height
constexpr double rule_from = 0.3;        // of the page's width
constexpr double rule_to = 0.7;

enum class Place { head, body, foot };

// A dot or two set on its own, as the dots of a rule drawn with a font are.
bool is_ruling_dot(const std::string& text, const Box& box)
{
    return text.size() <= 2 && text.find_first_not_of('.') == std::string::npos && box.width() <= 2 * box.height();
}

// The x of a rule of dots between two columns of print, when the page draws one.
std::optional<double> column_rule(const Page& page, const std::vector<Box>& dots)
{
    if (page.width <= 0 || page.height <= 0) {
        return std::nullopt;
    }
    std::vector<double> centres;
    for (const Box& dot : dots) {
        const double x = (dot.left + dot.right) / 2;
        if (x > rule_from * page.width && x < rule_to * page.width) {
            centres.push_back(x);
        }
    }
    std::sort(centres.begin(), centres.end());
    // Dots of one rule stand within a dot's width of each other; the widest stack is the rule.
    for (std::size_t first = 0; first < centres.size();) {
        std::size_t last = first;
        while (last + 1 < centres.size() && centres[last + 1] - centres[first] <= 1.0) {
            ++last;
        }
        if (last - first + 1 >= min_rule_dots) {
            double top = page.height;
            double bottom = 0;
            for (const Box& dot : dots) {
                const double x = (dot.left + dot.right) / 2;
                if (x >= centres[first] && x <= centres[last]) {
                    top = std::min(top, dot.top);
                    bottom = std::max(bottom, dot.bottom);
                }
            }
            if (bottom - top >= min_rule_height * page.height) {
                return (centres[first] + centres[last]) / 2;
            }
        }
        first = last + 1;
    }
    return std::nullopt;
}

// A line in a margin band that the text it sits beside runs on to, one line after the other, is
// part of that text: columns of print may reach into the bands.
bool runs_on(const std::vector<Line>& lines, const Line& line, bool downwards)
{
    for (const Line& other : lines) {
        if (&other == &line || !other.upright || other.box.left >= line.box.right || other.box.right <= line.box.left) {
            continue;
        }
        const double gap = downwards ? other.box.top - line.box.bottom : line.box.top - other.box.bottom;
        if (gap >= -min_line_gap * line.box.height() && gap < max_block_gap * line.box.height()) {
            return true;
        }
    }
    return false;
}

// A page's number: a few digits, or a roman numeral of the front matter.
bool is_page_number(std::string_view text)
{
    const bool digits = !text.empty() && text.size() <= 4
                        && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    const bool roman = !text.empty() && text.size() <= 6 && std::all_of(text.begin(), text.end(), [](char c) {
        return std::string_view("ivxlc").find(c) != std::string_view::npos;
    });
    return digits || roman;
}

// The line is the lowest of the page, set well apart from the print above it, as a page's number
// in a foot taller than the margin band is; a table's last cell stands close to its row.
bool is_set_apart_below(const std::vector<Line>& lines, const Line& line)
{
    double above = -std::numeric_limits<double>::infinity();
    for (const Line& other : lines) {
        if (&other == &line || !other.upright) {
            continue;
        }
        if (other.box.top > line.box.top) {
            return false;
        }
        above = std::max(above, other.box.bottom);
    }
    return line.box.top - above > min_foot_gap * line.box.height();
}

Place place_of(const Page& page, const std::vector<Word>& words, const std::vector<Line>& lines, const Line& line)
{
    const std::string text = detail::joined_words(words, line.words);
    if (!line.upright || text.starts_with(download_note)) {
        return Place::foot;
    }
    if (page.height > 0 && line.box.bottom < margin_band * page.height && !runs_on(lines, line, true)) {
        return Place::head;
    }
    if (page.height > 0 && line.box.top > (1 - margin_band) * page.height && !runs_on(lines, line, false)) {
        return Place::foot;
    }
    if (is_page_number(text) && is_set_apart_below(lines, line)) {
        return Place::foot;
    }
    return Place::body;
}

struct Block {
    std::vector<std::string> lines;
    bool verbatim = false;  // a table's rows: no hyphen is taken for a word cut at the end
};

// Blocks of print as the text layer writes them: a line that does not follow the one before
// closely, below it and under it, starts a block.
class Blocks {
public:
    void add_line(std::string text, const Box& box)
    {
        if (text.empty()) {
            return;
        }
        if (blocks_.empty() || blocks_.back().verbatim || !follows(box)) {
            blocks_.emplace_back();
        }
        blocks_.back().lines.push_back(std::move(text));
        last_ = box;
    }

    void add_block(Block block)
    {
        if (!block.lines.empty()) {
            blocks_.push_back(std::move(block));
            blocks_.emplace_back();
        }
    }

    void end_block()
    {
        if (!blocks_.empty() && !blocks_.back().lines.empty()) {
            blocks_.emplace_back();
        }
    }

    // Each line ends with a line break, each block with one more; a word cut at the end of a line
    // of running text is joined to the rest of it, as the text layer does.
    void write(std::string& out) const
    {
        std::size_t left = static_cast<std::size_t>(
            std::count_if(blocks_.begin(), blocks_.end(), [](const Block& block) { return !block.lines.empty(); }));
        for (const Block& block : blocks_) {
            if (block.lines.empty()) {
                continue;
            }
            --left;
            for (std::size_t at = 0; at < block.lines.size(); ++at) {
                const std::string& line = block.lines[at];
                if (!block.verbatim && line.ends_with('-') && (at + 1 < block.lines.size() || left > 0)) {
                    out.append(line, 0, line.size() - 1);
                } else {
                    out += line;
                    out += '\n';
                }
            }
            out += '\n';
        }
    }

private:
    bool follows(const Box& box) const
    {
        const double height = std::max(box.height(), last_.height());
        const double gap = box.top - last_.bottom;
        return gap < max_block_gap * height && box.top > last_.top && box.left < last_.right && box.right > last_.left;
    }

    std::vector<Block> blocks_;
    Box last_;
};

Block table_block(const Table& table)
{
    Block block;
    block.verbatim = true;
    block.lines = table.caption;
    for (const auto& row : table.rows) {
        std::string text;
        for (std::size_t cell = 0; cell < row.size(); ++cell) {
            if (cell > 0) {
                text += cell_separator;
            }
            text += row[cell];
        }
        block.lines.push_back(std::move(text));
    }
    return block;
}

// Some journals' fonts draw "≥" and "≤" as the sign with a bar under it: the text layer gives
// ">_" and "<_", or the sign and a word starting with the bar laid over it.
void join_drawn_signs(std::vector<Word>& words)
{
    for (std::size_t index = 0; index + 1 < words.size(); ++index) {
        Word& word = words[index];
        Word& next = words[index + 1];
        const bool sign_last = word.text.ends_with('>') || word.text.ends_with('<');
        if (sign_last && next.text.starts_with('_') && next.box.left < word.box.right && next.box.top < word.box.bottom
            && next.box.bottom > word.box.top) {
            word.text += next.text;
            word.box = detail::united(word.box, next.box);
            word.space_after = next.space_after;
            next.text.clear();
        }
    }
    for (Word& word : words) {
        for (const auto& [drawn, sign] : {std::pair{">_", "\u2265"}, std::pair{"<_", "\u2264"}}) {
            for (std::size_t at = word.text.find(drawn); at != std::string::npos; at = word.text.find(drawn, at)) {
                word.text.replace(at, 2, sign);
            }
        }
    }
}

}  // namespace

PageText lay_out(Page page)
{
    std::vector<Word>& words = page.words;
    join_drawn_signs(words);
    std::vector<Box> dots;
    for (std::size_t index = 0; index < words.size(); ++index) {
        Word& word = words[index];
        const bool symbol = detail::is_symbol_code(word.text);
        word.text = detail::clean_text(word.text);
        // A symbol glued to a letter is a piece of a word, not a bullet before one.
        const bool glued = (index > 0 && !words[index - 1].space_after && !detail::separated(words[index - 1], word))
                           || (index + 1 < words.size() && !word.space_after
                               && !detail::separated(word, words[index + 1]));
        // A box the file gives as no number cannot be placed, and would leave every order undefined.
        const bool placed = std::isfinite(word.box.left) && std::isfinite(word.box.top) && std::isfinite(word.box.right)
                            && std::isfinite(word.box.bottom);
        const bool dot = placed && is_ruling_dot(word.text, word.box);
        if (dot) {
            dots.push_back(word.box);
        }
        if (!placed || (symbol && glued) || dot) {
            word.text.clear();
        }
    }
    const std::vector<Line> lines = detail::source_lines(words);
    std::vector<std::size_t> head;
    std::vector<std::size_t> body;
    std::vector<std::size_t> foot;
    for (std::size_t index = 0; index < lines.size(); ++index) {
        switch (place_of(page, words, lines, lines[index])) {
        case Place::head:
            head.push_back(index);
            break;
        case Place::body:
            body.push_back(index);
            break;
        case Place::foot:
            foot.push_back(index);
            break;
        }
    }

    const std::vector<Fragment> fragments = detail::cut_fragments(words, lines, body);
    std::vector<Table> tables = detail::find_tables(fragments, column_rule(page, dots));
    std::vector<int> table_of(fragments.size(), -1);
    std::vector<std::size_t> table_line(tables.size(), lines.size());
    for (std::size_t table = 0; table < tables.size(); ++table) {
        for (const std::size_t fragment : tables[table].fragments) {
            table_of[fragment] = static_cast<int>(table);
            table_line[table] = std::min(table_line[table], fragments[fragment].line);
        }
    }
    std::vector<std::size_t> table_order(tables.size());
    for (std::size_t table = 0; table < tables.size(); ++table) {
        table_order[table] = table;
    }
    std::sort(table_order.begin(), table_order.end(), [&](std::size_t a, std::size_t b) {
        return table_line[a] != table_line[b] ? table_line[a] < table_line[b] : tables[a].box.top < tables[b].box.top;
    });

    Blocks blocks;
    for (const std::size_t index : head) {
        blocks.add_line(detail::joined_words(words, lines[index].words), lines[index].box);
    }
    blocks.end_block();
    std::size_t next_table = 0;
    std::size_t fragment = 0;
    for (const std::size_t index : body) {
        while (next_table < table_order.size() && table_line[table_order[next_table]] <= index) {
            blocks.add_block(table_block(tables[table_order[next_table++]]));
        }
        std::string text;
        Box box;
        bool any = false;
        for (; fragment < fragments.size() && fragments[fragment].line == index; ++fragment) {
            if (table_of[fragment] >= 0) {
                continue;
            }
            if (!text.empty()) {
                text += ' ';
            }
            text += fragments[fragment].text;
            box = any ? detail::united(box, fragments[fragment].box) : fragments[fragment].box;
            any = true;
        }
        if (any) {
            blocks.add_line(std::move(text), box);
        }
    }
    while (next_table < table_order.size()) {
        blocks.add_block(table_block(tables[table_order[next_table++]]));
    }
    blocks.end_block();
    for (const std::size_t index : foot) {
        blocks.add_line(detail::joined_words(words, lines[index].words), lines[index].box);
    }

    PageText result;
    blocks.write(result.text);
    result.tables = static_cast<int>(tables.size());
    return result;
}

}  // namespace page_layout
