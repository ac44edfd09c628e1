#include "page_layout/tables.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <optional>
#include <string_view>

#include "common/utf8.h"

namespace page_layout::detail {

namespace {

// Lines of a table lie close together; a wider gap ends it.
constexpr double max_line_gap = 2.0;  // of the body's line height
// A row of a table spaced out from its neighbours: its gap exceeds the narrowest gap between the
// table's lines by this much.
constexpr double row_padding = 0.3;  // of the body's line height
// Two columns of running text, each this share of the page wide and each holding text on most
// lines, are columns of print, not of a table.
constexpr double min_prose_column = 0.3;
constexpr double min_prose_fill = 0.7;
// The gap between columns of print is looked for in the middle of the page, and is crossed by
// few of its fragments: titles, and tables and figures across the page.
constexpr double gutter_from = 0.3;
constexpr double gutter_to = 0.7;
constexpr double max_gutter_crossings = 0.15;  // of the fragments beside it
constexpr double min_prose_width = 0.3;  // of the page's text, for a fragment of running text
constexpr int min_prose_fragments = 3;
// Up to this many lines of print above a table are looked at for its caption.
constexpr int max_caption_lines = 3;

struct Span {
    double left;
    double right;
};

struct VisualLine {
    std::vector<std::size_t> fragments;  // left to right
    Box box;
};

double center_x(const Box& box) { return (box.left + box.right) / 2; }
double center_y(const Box& box) { return (box.top + box.bottom) / 2; }

std::vector<VisualLine> visual_lines(const std::vector<Fragment>& all, std::vector<std::size_t> members)
{
    std::sort(members.begin(), members.end(),
              [&](std::size_t a, std::size_t b) { return all[a].box.top < all[b].box.top; });
    std::vector<VisualLine> lines;
    for (const std::size_t member : members) {
        const Box& box = all[member].box;
        if (!lines.empty()
            && vertical_overlap(box, lines.back().box) >= 0.5 * std::min(box.height(), lines.back().box.height())) {
            lines.back().fragments.push_back(member);
            lines.back().box = united(lines.back().box, box);
        } else {
            lines.push_back(VisualLine {{member}, box});
        }
    }
    for (VisualLine& line : lines) {
        std::sort(line.fragments.begin(), line.fragments.end(),
                  [&](std::size_t a, std::size_t b) { return all[a].box.left < all[b].box.left; });
    }
    return lines;
}

// The spans covered by the fragments, overlapping ones merged, left to right.
std::vector<Span> merged(std::vector<Span> spans, double tolerance = 0)
{
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.left < b.left; });
    std::vector<Span> columns;
    for (const Span& span : spans) {
        if (!columns.empty() && span.left <= columns.back().right + tolerance) {
            columns.back().right = std::max(columns.back().right, span.right);
        } else {
            columns.push_back(span);
        }
    }
    return columns;
}

std::vector<Span> with_line(std::vector<Span> columns, const std::vector<Fragment>& all, const VisualLine& line)
{
    for (const std::size_t member : line.fragments) {
        columns.push_back({all[member].box.left, all[member].box.right});
    }
    return merged(std::move(columns));
}

std::size_t column_of(const std::vector<Span>& columns, const Box& box)
{
    const double x = center_x(box);
    for (std::size_t column = 0; column < columns.size(); ++column) {
        if (x <= columns[column].right) {
            return column;
        }
    }
    return columns.size() - 1;
}

bool is_lower_start(std::string_view text)
{
    std::size_t position = 0;
    const char32_t c = text.empty() ? 0 : utf8::decode(text, position);
    return (c >= U'a' && c <= U'z') || (c >= U'\u00DF' && c <= U'\u00FF');
}

// A bullet, a dash or an item's number or letter ("1.", "b)", "(iii)") standing before the text
// of a list.
bool is_list_marker(std::string_view text)
{
    static constexpr std::array<std::string_view, 5> symbols {"\u2022", "\u2013", "\u2014", "-", "\u25AA"};
    if (std::find(symbols.begin(), symbols.end(), text) != symbols.end()) {
        return true;
    }
    if (text.starts_with('(')) {
        text.remove_prefix(1);
    }
    if (text.size() < 2 || text.size() > 5 || (text.back() != '.' && text.back() != ')')) {
        return false;
    }
    text.remove_suffix(1);
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); });
}

bool starts_caption(std::string_view text)
{
    static constexpr std::array<std::string_view, 7> openings {"Recommendation Table ", "Recommendations Table ",
                                                               "Table ", "TABLE ", "Tabella ", "TABELLA ", "Tab. "};
    for (const std::string_view opening : openings) {
        if (text.starts_with(opening) && text.size() > opening.size()) {
            const char next = text[opening.size()];
            return (next >= '0' && next <= '9') || (next >= 'A' && next <= 'Z' && opening.back() == ' ');
        }
    }
    return false;
}

std::string line_text(const std::vector<Fragment>& all, const VisualLine& line)
{
    std::string text;
    for (const std::size_t member : line.fragments) {
        if (!text.empty()) {
            text += ' ';
        }
        text += all[member].text;
    }
    return text;
}

class FrameTables {
public:
    FrameTables(const std::vector<Fragment>& all, std::vector<std::size_t> members, double page_width)
        : all_(all), lines_(visual_lines(all, std::move(members))), page_width_(page_width)
    {
        std::vector<double> heights;
        for (const VisualLine& line : lines_) {
            for (const std::size_t member : line.fragments) {
                heights.push_back(all_[member].box.height());
            }
        }
        line_height_ = median(heights);
    }

    std::vector<Table> find()
    {
        std::vector<Table> tables;
        std::size_t start = 0;
        while (start < lines_.size()) {
            if (lines_[start].fragments.size() < 2) {
                ++start;
                continue;
            }
            std::vector<Span> columns = with_line({}, all_, lines_[start]);
            std::size_t end = start + 1;
            for (; end < lines_.size(); ++end) {
                if (lines_[end].box.top - lines_[end - 1].box.bottom > max_line_gap * line_height_) {
                    break;
                }
                std::vector<Span> wider = with_line(columns, all_, lines_[end]);
                if (wider.size() < std::max<std::size_t>(2, columns.size())) {
                    break;
                }
                columns = std::move(wider);
            }
            if (is_table(start, end, columns)) {
                tables.push_back(table(start, end, columns));
            }
            start = end;
        }
        return tables;
    }

private:
    bool is_table(std::size_t start, std::size_t end, const std::vector<Span>& columns) const
    {
        const auto multi = std::count_if(lines_.begin() + static_cast<std::ptrdiff_t>(start),
                                         lines_.begin() + static_cast<std::ptrdiff_t>(end),
                                         [](const VisualLine& line) { return line.fragments.size() >= 2; });
        if (multi < 2 || columns.size() < 2) {
            return false;
        }
        std::vector<std::size_t> filled(columns.size(), 0);
        bool markers_only = true;
        for (std::size_t at = start; at < end; ++at) {
            std::vector<bool> has(columns.size(), false);
            for (const std::size_t member : lines_[at].fragments) {
                const std::size_t column = column_of(columns, all_[member].box);
                has[column] = true;
                markers_only = markers_only && (column != 0 || is_list_marker(all_[member].text));
            }
            for (std::size_t column = 0; column < columns.size(); ++column) {
                filled[column] += has[column] ? 1 : 0;
            }
        }
        if (markers_only) {
            return false;
        }
        const auto lines = static_cast<double>(end - start);
        const bool prose_columns = columns.size() == 2
                                   && std::all_of(columns.begin(), columns.end(),
                                                  [&](const Span& span) {
                                                      return span.right - span.left >= min_prose_column * page_width_;
                                                  })
                                   && std::all_of(filled.begin(), filled.end(), [&](std::size_t count) {
                                          return static_cast<double>(count) >= min_prose_fill * lines;
                                      });
        return !prose_columns;
    }

    // Rows spaced out from each other are cut at their wider gaps; rows set as closely as the
    // lines inside a cell start where a line brings text in the first column and in another.
    std::vector<std::size_t> row_starts(std::size_t start, std::size_t end, const std::vector<Span>& columns) const
    {
        std::vector<double> gaps;
        for (std::size_t at = start + 1; at < end; ++at) {
            gaps.push_back(lines_[at].box.top - lines_[at - 1].box.bottom);
        }
        const double narrowest = gaps.empty() ? 0 : *std::min_element(gaps.begin(), gaps.end());
        const double row_gap = narrowest + row_padding * line_height_;
        const auto wide = std::count_if(gaps.begin(), gaps.end(), [&](double gap) { return gap > row_gap; });
        const bool spaced = wide >= 2 || (wide >= 1 && gaps.size() <= 3);
        std::vector<std::size_t> starts {start};
        for (std::size_t at = start + 1; at < end; ++at) {
            bool new_row = false;
            if (spaced) {
                new_row = gaps[at - start - 1] > row_gap;
            } else {
                const VisualLine& line = lines_[at];
                const bool first_column = column_of(columns, all_[line.fragments.front()].box) == 0;
                new_row = first_column && line.fragments.size() >= 2
                          && !is_lower_start(all_[line.fragments.front()].text);
            }
            if (new_row) {
                starts.push_back(at);
            }
        }
        return starts;
    }

    Table table(std::size_t start, std::size_t end, const std::vector<Span>& columns) const
    {
        Table found;
        found.box = lines_[start].box;
        const std::size_t caption = caption_start(start);
        for (std::size_t at = caption; at < start; ++at) {
            found.caption.push_back(line_text(all_, lines_[at]));
            found.fragments.insert(found.fragments.end(), lines_[at].fragments.begin(), lines_[at].fragments.end());
            found.box = united(found.box, lines_[at].box);
        }
        std::vector<std::size_t> starts = row_starts(start, end, columns);
        starts.push_back(end);
        for (std::size_t row = 0; row + 1 < starts.size(); ++row) {
            std::vector<std::string> cells(columns.size());
            std::vector<std::size_t> last_line(columns.size(), end);
            for (std::size_t at = starts[row]; at < starts[row + 1]; ++at) {
                for (const std::size_t member : lines_[at].fragments) {
                    const std::size_t column = column_of(columns, all_[member].box);
                    std::string& cell = cells[column];
                    if (last_line[column] == at) {
                        cell += ' ';
                        cell += all_[member].text;
                    } else {
                        append_continued(cell, all_[member].text);
                    }
                    last_line[column] = at;
                    found.fragments.push_back(member);
                }
                found.box = united(found.box, lines_[at].box);
            }
            found.rows.push_back(std::move(cells));
        }
        return found;
    }

    // The first of the lines just above the table that make its caption, or `start` when none
    // opens as a caption does.
    std::size_t caption_start(std::size_t start) const
    {
        for (std::size_t above = 1; above <= max_caption_lines && above <= start; ++above) {
            const std::size_t at = start - above;
            if (lines_[at + 1].box.top - lines_[at].box.bottom > max_line_gap * line_height_
                || lines_[at].fragments.size() > 1) {
                break;
            }
            if (starts_caption(all_[lines_[at].fragments.front()].text)) {
                return at;
            }
        }
        return start;
    }

    const std::vector<Fragment>& all_;
    std::vector<VisualLine> lines_;
    double page_width_;
    double line_height_ = 0;
};

// The x of the gap between two columns of print, when the page has two.
std::optional<double> gutter(const std::vector<Fragment>& all)
{
    if (all.empty()) {
        return std::nullopt;
    }
    Box content = all.front().box;
    for (const Fragment& fragment : all) {
        content = united(content, fragment.box);
    }
    const double width = content.width();
    constexpr int steps = 200;
    std::optional<double> best;
    std::size_t best_crossings = all.size() + 1;
    for (int step = static_cast<int>(gutter_from * steps); step <= static_cast<int>(gutter_to * steps); ++step) {
        const double x = content.left + width * step / steps;
        std::size_t crossings = 0;
        int wide_left = 0;
        int wide_right = 0;
        std::size_t beside = 0;
        for (const Fragment& fragment : all) {
            const bool wide = fragment.box.width() >= min_prose_width * width / 2;
            if (fragment.box.left < x && fragment.box.right > x) {
                ++crossings;
            } else {
                ++beside;
                (fragment.box.right <= x ? wide_left : wide_right) += wide ? 1 : 0;
            }
        }
        if (wide_left >= min_prose_fragments && wide_right >= min_prose_fragments
            && static_cast<double>(crossings) <= max_gutter_crossings * static_cast<double>(beside)
            && crossings < best_crossings) {
            best_crossings = crossings;
            best = x;
        }
    }
    return best;
}

}  // namespace

std::vector<Table> find_tables(const std::vector<Fragment>& fragments, double page_width)
{
    std::vector<std::vector<std::size_t>> frames;
    const std::optional<double> split = gutter(fragments);
    if (!split) {
        frames.emplace_back(fragments.size());
        for (std::size_t index = 0; index < fragments.size(); ++index) {
            frames.back()[index] = index;
        }
    } else {
        // Bands of the page crossed by a fragment are read across the page; the rest column by column.
        std::vector<Span> bands;
        std::vector<double> heights;
        for (const Fragment& fragment : fragments) {
            heights.push_back(fragment.box.height());
            if (fragment.box.left < *split && fragment.box.right > *split) {
                bands.push_back({fragment.box.top, fragment.box.bottom});
            }
        }
        bands = merged(std::move(bands), max_line_gap * median(std::move(heights)));
        std::vector<std::size_t> left;
        std::vector<std::size_t> right;
        std::vector<std::vector<std::size_t>> across(bands.size());
        for (std::size_t index = 0; index < fragments.size(); ++index) {
            const Box& box = fragments[index].box;
            const double y = center_y(box);
            const auto band = std::find_if(bands.begin(), bands.end(),
                                           [&](const Span& span) { return y >= span.left && y <= span.right; });
            if (band != bands.end()) {
                across[static_cast<std::size_t>(band - bands.begin())].push_back(index);
            } else {
                (center_x(box) < *split ? left : right).push_back(index);
            }
        }
        frames.push_back(std::move(left));
        frames.push_back(std::move(right));
        for (auto& band : across) {
            frames.push_back(std::move(band));
        }
    }
    std::vector<Table> tables;
    for (auto& frame : frames) {
        std::vector<Table> found = FrameTables(fragments, std::move(frame), page_width).find();
        std::move(found.begin(), found.end(), std::back_inserter(tables));
    }
    return tables;
}

}  // namespace page_layout::detail
