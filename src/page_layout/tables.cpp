#include "page_layout/tables.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <limits>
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
// A table whose rows, cut at their gaps, nearly all bring text in several columns on their first
// line has its cells set at the top of their rows.
constexpr double min_top_aligned = 0.7;
constexpr std::size_t min_gapped_rows = 3;
constexpr double min_gaps_per_cell_start = 0.5;
// Cells set at the middle of their rows: a row's cells beside its first one stand this close to
// the middle of its first cell's lines.
constexpr double max_centre_offset = 0.25;  // of the body's line height
// Lines of the first column alone, in a table whose rows are set by their middles, are a row of
// their own (a heading over a group of rows) only where no row set by its middle can take them.
constexpr double lone_row_cost = 1.0;  // of the body's line height
// Two columns of running text, each this share of the text around them wide and each holding
// text on most lines, are columns of print, not of a table.
constexpr double min_prose_column = 0.25;
constexpr double min_prose_fill = 0.7;
constexpr double min_prose_fill_of_more = 0.85;  // of three or more columns
// The gap between columns of print is looked for in the middle of the page, and is crossed by
// few of its fragments: titles, and tables and figures across the page.
constexpr double gutter_from = 0.3;
constexpr double gutter_to = 0.7;
constexpr double max_gutter_crossings = 0.15;  // of the fragments beside it
constexpr double min_prose_width = 0.35;       // of the page's text, for a line of running text in a column
constexpr int min_prose_fragments = 3;
constexpr double max_usual_height = 4;  // of the median fragment's
constexpr double min_column_changes = 4;
constexpr double max_column_changes = 0.08;  // of the fragments beside the gap
constexpr std::size_t max_fragments_searched = 20000;
// Two tables, one in each column of print, are one across the page when nearly all their rows
// start at the same heights.
constexpr double min_matched_rows = 0.8;
constexpr double min_shared_height = 0.5;
// A heading over a group of a table's rows runs across its columns on a line or two, below lines
// of cells, in a table of several columns.
constexpr std::size_t max_heading_lines = 2;
constexpr std::size_t min_rows_before_heading = 2;
// Below two columns, a line across them is as often a list's item or a note's line run on.
constexpr std::size_t min_columns_under_heading = 3;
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
            && vertical_overlap(box, lines.back().box)
                   >= min_shared_height * std::min(box.height(), lines.back().box.height())) {
            lines.back().fragments.push_back(member);
            lines.back().box = united(lines.back().box, box);
        } else {
            lines.push_back(VisualLine{{member}, box});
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

// A box that starts in the first column is in it, though it run on across the others, as a
// heading over a group of a table's rows does.
std::size_t column_of(const std::vector<Span>& columns, const Box& box)
{
    if (box.left <= columns.front().right) {
        return 0;
    }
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
    static constexpr std::array<std::string_view, 5> symbols{"\u2022", "\u2013", "\u2014", "-", "\u25AA"};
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
    return std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    });
}

bool starts_caption(std::string_view text)
{
    static constexpr std::array<std::string_view, 7> openings{
        "Recommendation Table ", "Recommendations Table ", "Table ", "TABLE ", "Tabella ", "TABELLA ", "Tab. "};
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
    FrameTables(const std::vector<Fragment>& all, std::vector<std::size_t> members)
        : all_(all),
          lines_(visual_lines(all, std::move(members)))
    {
        std::vector<double> heights;
        for (const VisualLine& line : lines_) {
            for (const std::size_t member : line.fragments) {
                heights.push_back(all_[member].box.height());
            }
            frame_ = frame_.width() > 0 ? united(frame_, line.box) : line.box;
        }
        line_height_ = median(heights);
    }

    std::vector<Table> find()
    {
        std::vector<Table> tables;
        std::size_t start = 0;
        std::size_t free_from = 0;  // lines before it belong to a table found already
        while (start < lines_.size()) {
            if (lines_[start].fragments.size() < 2) {
                ++start;
                continue;
            }
            std::vector<Span> columns = with_line({}, all_, lines_[start]);
            std::size_t end = start + 1;
            std::size_t rows_of_cells = 1;  // lines bringing text in several columns
            std::size_t heading_lines = 0;  // lines across the columns since the last of them
            for (; end < lines_.size(); ++end) {
                if (lines_[end].box.top - lines_[end - 1].box.bottom > max_line_gap * line_height_) {
                    break;
                }
                std::vector<Span> wider = with_line(columns, all_, lines_[end]);
                if (wider.size() < std::max<std::size_t>(2, columns.size())) {
                    // A heading over a group of rows comes after rows of cells, and is short.
                    if (spans_columns(lines_[end], columns) && rows_of_cells >= min_rows_before_heading
                        && ++heading_lines <= max_heading_lines) {
                        continue;
                    }
                    break;
                }
                heading_lines = 0;
                rows_of_cells += lines_[end].fragments.size() >= 2 ? 1 : 0;
                columns = std::move(wider);
            }
            // Lines across the columns after the last line of cells are no heading over rows,
            // but the notes under the table.
            for (std::size_t at = end; at-- > start + 1 && lines_[at].fragments.size() < 2;) {
                if (spans_columns(lines_[at], columns)) {
                    end = at;
                }
            }
            std::size_t first = start;
            while (first > free_from && heads_column(lines_[first - 1], lines_[first], columns)) {
                --first;
            }
            const std::size_t header_foot = first < start ? start : first;
            if (first == start) {
                first = centred_row_top(start, end, free_from, columns);
            }
            if (is_table(first, end, columns)) {
                tables.push_back(table(first, end, header_foot, columns));
                free_from = end;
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
        if ((multi < 2 && !shows_centred_cells(start, end, columns)) || columns.size() < 2) {
            return false;
        }
        std::vector<std::size_t> filled(columns.size(), 0);
        bool markers_only = true;
        for (std::size_t at = start; at < end; ++at) {
            std::vector<bool> has(columns.size(), false);
            for (const std::size_t member : lines_[at].fragments) {
                const std::size_t column = column_of(columns, all_[member].box);
                has[column] = true;
                markers_only = markers_only
                               && (column != 0 || is_list_marker(all_[member].text)
                                   || is_section_number(all_[member].text));
            }
            for (std::size_t column = 0; column < columns.size(); ++column) {
                filled[column] += has[column] ? 1 : 0;
            }
        }
        if (markers_only) {
            return false;
        }
        const auto lines = static_cast<double>(end - start);
        const double min_fill = columns.size() == 2 ? min_prose_fill : min_prose_fill_of_more;
        const bool wide_columns = std::all_of(columns.begin(), columns.end(), [&](const Span& span) {
            return span.right - span.left >= min_prose_column * frame_.width();
        });
        const bool filled_columns = std::all_of(filled.begin(), filled.end(), [&](std::size_t count) {
            return static_cast<double>(count) >= min_fill * lines;
        });
        const bool prose_columns = wide_columns && (filled_columns || read_column_by_column(start, end, columns));
        return !prose_columns;
    }

    // The source reads columns of running text one after the other, and a table's cells row by
    // row or cell by cell.
    bool read_column_by_column(std::size_t start, std::size_t end, const std::vector<Span>& columns) const
    {
        std::vector<std::size_t> members;
        for (std::size_t at = start; at < end; ++at) {
            members.insert(members.end(), lines_[at].fragments.begin(), lines_[at].fragments.end());
        }
        std::sort(members.begin(), members.end());
        std::size_t changes = 0;
        for (std::size_t at = 1; at < members.size(); ++at) {
            changes += column_of(columns, all_[members[at]].box) != column_of(columns, all_[members[at - 1]].box) ? 1
                                                                                                                  : 0;
        }
        return static_cast<double>(changes) <= std::max(static_cast<double>(columns.size() + 1),
                                                        max_column_changes * static_cast<double>(end - start));
    }

    // A line of one run of text from the first column across the others: a heading over a group
    // of rows, which leaves the columns as they are.
    bool spans_columns(const VisualLine& line, const std::vector<Span>& columns) const
    {
        if (line.fragments.size() != 1 || columns.size() < min_columns_under_heading) {
            return false;
        }
        const Box& box = all_[line.fragments.front()].box;
        return box.left >= columns[0].left - line_height_ && box.left <= columns[0].right
               && box.right >= columns[1].left;
    }

    // A line just above a table whose text stands in its columns but the first: the upper line of
    // a header cell set on two lines at the foot of the header row.
    bool heads_column(const VisualLine& above, const VisualLine& below, const std::vector<Span>& columns) const
    {
        if (below.box.top - above.box.bottom > max_line_gap * line_height_) {
            return false;
        }
        return std::all_of(above.fragments.begin(), above.fragments.end(), [&](std::size_t member) {
            const Box& box = all_[member].box;
            const std::size_t column = column_of(columns, box);
            return column > 0 && box.left >= columns[column].left - line_height_
                   && box.right <= columns[column].right + line_height_;
        });
    }

    // Rows spaced out from each other are cut at their wider gaps, unless every row's cells start
    // on its first line (then a paragraph's gap inside a cell cuts nothing); rows set as closely
    // as the lines inside a cell start where a line brings text in the first column and in
    // another.
    std::vector<std::size_t> row_starts(std::size_t start, std::size_t end, const std::vector<Span>& columns) const
    {
        if (std::optional<std::vector<std::size_t>> centred = centred_row_starts(start, end, columns)) {
            return *std::move(centred);
        }
        std::vector<double> gaps;
        for (std::size_t at = start + 1; at < end; ++at) {
            gaps.push_back(lines_[at].box.top - lines_[at - 1].box.bottom);
        }
        // The widest gaps part rows; the first clear step down from them, taken from the top
        // so that a cell's paragraphs and a centred cell's lines stay below it.
        std::vector<double> sorted = gaps;
        std::sort(sorted.begin(), sorted.end());
        double row_gap = sorted.empty() ? 0 : sorted.back();
        double step = 0;
        for (std::size_t at = sorted.size(); at-- > 1;) {
            const bool enough_above = sorted.size() - at >= 2 || sorted.size() <= 3;
            if (enough_above && sorted[at] - sorted[at - 1] >= row_padding * line_height_) {
                step = sorted[at] - sorted[at - 1];
                row_gap = (sorted[at] + sorted[at - 1]) / 2;
                break;
            }
        }
        const auto wide = std::count_if(gaps.begin(), gaps.end(), [&](double gap) { return gap > row_gap; });
        const bool spaced = step > 0 && (wide >= 2 || (wide >= 1 && gaps.size() <= 3));
        const auto starts_cells = [&](std::size_t at) {
            const VisualLine& line = lines_[at];
            return line.fragments.size() >= 2 && column_of(columns, all_[line.fragments.front()].box) == 0
                   && !is_lower_start(all_[line.fragments.front()].text) && !continues_in_brackets(line);
        };
        std::vector<std::size_t> by_gaps{start};
        for (std::size_t at = start + 1; at < end; ++at) {
            if (gaps[at - start - 1] > row_gap) {
                by_gaps.push_back(at);
            }
        }
        const auto top_aligned = std::count_if(by_gaps.begin(), by_gaps.end(), starts_cells);
        const bool by_cells = !spaced
                              || static_cast<double>(top_aligned)
                                     >= min_top_aligned * static_cast<double>(by_gaps.size());
        if (!by_cells) {
            return by_gaps;
        }
        // Where the rows' gaps are about as many as the lines opening cells, rows are parted by
        // their gaps too: a paragraph of the first cell opening, with no row's gap above it,
        // beside lines of the other cells that go on in lower case ("Note: ...") starts no row. A
        // gap under the header and one over a group of rows alone say nothing of the rows between
        // them.
        std::size_t cell_starts = 0;
        for (std::size_t at = start + 1; at < end; ++at) {
            cell_starts += starts_cells(at) ? 1 : 0;
        }
        const bool parted_by_gaps = spaced && cell_starts >= min_gapped_rows
                                    && static_cast<double>(wide)
                                           >= min_gaps_per_cell_start * static_cast<double>(cell_starts);
        std::vector<std::size_t> starts{start};
        for (std::size_t at = start + 1; at < end; ++at) {
            const bool heading = spans_columns(lines_[at], columns) && !spans_columns(lines_[at - 1], columns);
            const bool parted = !parted_by_gaps || gaps[at - start - 1] > row_gap || !goes_on_beside(lines_[at]);
            if ((starts_cells(at) && parted) || heading) {
                starts.push_back(at);
            }
        }
        return starts;
    }

    // Every cell of the line beside the first goes on in lower case.
    bool goes_on_beside(const VisualLine& line) const
    {
        return std::all_of(line.fragments.begin() + 1, line.fragments.end(),
                           [&](std::size_t member) { return is_lower_start(all_[member].text); });
    }

    // A first cell's line that opens a bracket ("(including managers)"), beside lines that all go
    // on in lower case, carries on the cells above it; an item's mark ("(a)") does not.
    bool continues_in_brackets(const VisualLine& line) const
    {
        const std::string& first = all_[line.fragments.front()].text;
        if (!first.starts_with('(') || is_list_marker(std::string_view(first).substr(0, first.find(' ')))) {
            return false;
        }
        return std::all_of(line.fragments.begin() + 1, line.fragments.end(),
                           [&](std::size_t member) { return is_lower_start(all_[member].text); });
    }

    // The boxes of a line's text in the first column and in the others.
    struct LineParts {
        std::optional<Box> first;
        std::optional<Box> rest;
    };

    LineParts parts_of(const VisualLine& line, const std::vector<Span>& columns) const
    {
        LineParts parts;
        for (const std::size_t member : line.fragments) {
            const Box& box = all_[member].box;
            std::optional<Box>& part = column_of(columns, box) == 0 ? parts.first : parts.rest;
            part = part ? united(*part, box) : box;
        }
        return parts;
    }

    // A cell beside the first standing between two lines of the first cell, or beside a line of
    // it that goes on from the one above, with nothing beside the lines around it: cells set at
    // the middle of their rows, never at the top.
    bool shows_centred_cells(std::size_t start, std::size_t end, const std::vector<Span>& columns) const
    {
        std::vector<LineParts> parts;
        for (std::size_t at = start; at < end; ++at) {
            parts.push_back(parts_of(lines_[at], columns));
        }
        for (std::size_t at = 1; at < parts.size(); ++at) {
            if (!parts[at].rest || !parts[at - 1].first || parts[at - 1].rest) {
                continue;
            }
            if (parts[at].first && is_lower_start(all_[lines_[start + at].fragments.front()].text)) {
                return true;
            }
            if (!parts[at].first && at + 1 < parts.size() && parts[at + 1].first && !parts[at + 1].rest
                && center_y(*parts[at + 1].first) - center_y(*parts[at - 1].first) <= 2 * line_height_) {
                return true;
            }
        }
        return false;
    }

    // The top of a table whose first line of cells beside the first stands between lines of the
    // first cell, as a row carried over from the page before: the lines of that cell above it,
    // when the rows they make are each centred on their cells beside the first.
    std::size_t centred_row_top(std::size_t start, std::size_t end, std::size_t free_from,
                                const std::vector<Span>& columns) const
    {
        std::size_t first = start;
        // A table of one column has no column beside the first to keep clear of.
        const double first_column_end = columns.size() > 1 ? columns[1].left : columns[0].right + line_height_;
        while (first > free_from && lines_[first].box.top - lines_[first - 1].box.bottom <= max_line_gap * line_height_
               && std::all_of(lines_[first - 1].fragments.begin(), lines_[first - 1].fragments.end(),
                              [&](std::size_t member) {
                                  const Box& box = all_[member].box;
                                  return box.left >= columns[0].left - line_height_ && box.right < first_column_end;
                              })) {
            --first;
        }
        if (first == start) {
            return start;
        }
        const std::optional<std::vector<std::size_t>> rows = centred_row_starts(first, end, columns);
        if (!rows) {
            return start;
        }
        // The cells of the start line may stand beside a line of the carried-over cell too; then
        // that cell, from the lines above down past the start, must be centred on them.
        const bool alone = !parts_of(lines_[start], columns).first;
        return alone || (rows->size() > 1 && (*rows)[1] > start) ? first : start;
    }

    // Rows whose cells beside the first one stand at the middle of the first cell's lines, as a
    // class and a level beside a recommendation of several lines: such a cell starts on no line
    // of the first, so the rows are cut where each one's first cell is centred on the cells beside
    // it. Taken only when the page shows the cells so set.
    std::optional<std::vector<std::size_t>> centred_row_starts(std::size_t start, std::size_t end,
                                                               const std::vector<Span>& columns) const
    {
        if (!shows_centred_cells(start, end, columns)) {
            return std::nullopt;
        }
        std::vector<LineParts> parts;
        for (std::size_t at = start; at < end; ++at) {
            parts.push_back(parts_of(lines_[at], columns));
        }
        // The cheapest cut into rows, each either lines of the first column alone or lines
        // whose cells beside the first all stand on one of them, centred on the first cell, and
        // none but the first (carried over from the column before) opening on a line that goes on
        // from the one above; among cuts as well centred, the one between the rows' widest gaps.
        constexpr double unreachable = std::numeric_limits<double>::infinity();
        std::vector<double> cost(parts.size() + 1, unreachable);
        std::vector<std::size_t> cut_from(parts.size() + 1, 0);
        cost[0] = 0;
        for (std::size_t from = 0; from < parts.size(); ++from) {
            if (cost[from] == unreachable
                || (from > 0 && parts[from].first
                    && is_lower_start(all_[lines_[start + from].fragments.front()].text))) {
                continue;
            }
            const double gap_above = from > 0 ? lines_[start + from].box.top - lines_[start + from - 1].box.bottom : 0;
            std::optional<Box> first;
            std::optional<Box> rest;
            for (std::size_t to = from; to < parts.size(); ++to) {
                if (parts[to].rest && rest) {
                    break;
                }
                if (parts[to].first) {
                    first = first ? united(*first, *parts[to].first) : *parts[to].first;
                }
                rest = parts[to].rest ? parts[to].rest : rest;
                double row_cost = unreachable;
                if (first && rest) {
                    const double offset = std::abs(center_y(*first) - center_y(*rest));
                    row_cost = offset <= max_centre_offset * line_height_ ? offset : unreachable;
                } else if (first && !rest) {
                    row_cost = lone_row_cost * line_height_;
                } else if (!first && from + 1 == parts.size()) {
                    // A note under the last row in its cells' columns: "Continued".
                    row_cost = lone_row_cost * line_height_;
                }
                if (cost[from] + row_cost - gap_above < cost[to + 1]) {
                    cost[to + 1] = cost[from] + row_cost - gap_above;
                    cut_from[to + 1] = from;
                }
            }
        }
        if (cost.back() == unreachable) {
            return std::nullopt;
        }
        std::vector<std::size_t> starts;
        for (std::size_t at = parts.size(); at > 0; at = cut_from[at]) {
            starts.push_back(start + cut_from[at]);
        }
        std::reverse(starts.begin(), starts.end());
        return starts;
    }

    struct CellPiece {
        std::size_t member;
        std::size_t column;
        bool below;  // on a line of print under the cell's piece before it
    };

    // A line's fragments cell by cell, top to bottom and left to right within each: lines of print
    // set closer than their height (a header cell's two lines beside a cell centred on both) make
    // one line of the table, but the upper one is read first.
    std::vector<CellPiece> cell_pieces(const VisualLine& line, const std::vector<Span>& columns) const
    {
        std::vector<CellPiece> pieces;
        for (const std::size_t member : line.fragments) {
            pieces.push_back({member, column_of(columns, all_[member].box), false});
        }
        std::stable_sort(pieces.begin(), pieces.end(), [&](const CellPiece& a, const CellPiece& b) {
            return a.column != b.column ? a.column < b.column : all_[a.member].box.top < all_[b.member].box.top;
        });
        std::vector<CellPiece> ordered;
        for (std::size_t first = 0; first < pieces.size();) {
            std::size_t end = first;
            while (end < pieces.size() && pieces[end].column == pieces[first].column) {
                ++end;
            }
            // Within the cell, a piece starting below the middle of the first one of its line of
            // print starts the next line of print.
            for (std::size_t from = first; from < end;) {
                const double middle = center_y(all_[pieces[from].member].box);
                std::size_t to = from + 1;
                while (to < end && all_[pieces[to].member].box.top < middle) {
                    ++to;
                }
                std::vector<CellPiece> print_line(pieces.begin() + static_cast<std::ptrdiff_t>(from),
                                                  pieces.begin() + static_cast<std::ptrdiff_t>(to));
                std::sort(print_line.begin(), print_line.end(), [&](const CellPiece& a, const CellPiece& b) {
                    return all_[a.member].box.left < all_[b.member].box.left;
                });
                print_line.front().below = from > first;
                ordered.insert(ordered.end(), print_line.begin(), print_line.end());
                from = to;
            }
            first = end;
        }
        return ordered;
    }

    // `header_foot` is the line the header row's cells set at its foot start on; the lines above
    // it hold the upper lines of its taller cells.
    Table table(std::size_t start, std::size_t end, std::size_t header_foot, const std::vector<Span>& columns) const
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
        std::erase_if(starts, [&](std::size_t at) { return at > start && at <= header_foot; });
        starts.push_back(end);
        for (std::size_t row = 0; row + 1 < starts.size(); ++row) {
            std::vector<std::string> cells(columns.size());
            std::vector<std::size_t> last_line(columns.size(), end);
            for (std::size_t at = starts[row]; at < starts[row + 1]; ++at) {
                for (const CellPiece& piece : cell_pieces(lines_[at], columns)) {
                    std::string& cell = cells[piece.column];
                    if (last_line[piece.column] == at && !piece.below) {
                        cell += ' ';
                        cell += all_[piece.member].text;
                    } else {
                        append_continued(cell, all_[piece.member].text);
                    }
                    last_line[piece.column] = at;
                    found.fragments.push_back(piece.member);
                }
                found.box = united(found.box, lines_[at].box);
            }
            found.rows.push_back(std::move(cells));
            found.row_tops.push_back(lines_[starts[row]].box.top);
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
    Box frame_;
    double line_height_ = 0;
};

// Columns of print are read one after the other, so the source seldom crosses the gap between
// them; the cells of a table across that gap make it cross on every row.
bool reads_column_by_column(const std::vector<Fragment>& all, double x, double min_width, std::size_t beside)
{
    int side = 0;
    std::size_t changes = 0;
    for (const Fragment& fragment : all) {
        if (fragment.box.width() < min_width) {
            continue;
        }
        const int now = fragment.box.right <= x ? -1 : fragment.box.left >= x ? 1 : 0;
        if (now != 0) {
            changes += side != 0 && now != side ? 1 : 0;
            side = now;
        }
    }
    return static_cast<double>(changes)
           <= std::max(min_column_changes, max_column_changes * static_cast<double>(beside));
}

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
    // A line across the page with nothing beside it (a title, a figure's caption) says nothing
    // against a gap between columns above or below it; only what crosses a place where other
    // print stands beside it, or a line above or below, does: a table's cell set at the middle of
    // a row of three lines stands a line from the row's first and last. Each fragment keeps the
    // nearest right end and the furthest left end of the fragments that close to its height.
    std::vector<double> nearest_right(all.size(), std::numeric_limits<double>::infinity());
    std::vector<double> furthest_left(all.size(), -std::numeric_limits<double>::infinity());
    // Only fragments whose tops lie within a fragment's reach can stand that close: looked for
    // among the tops in order, so that a page of many fragments costs no square of their number.
    // The few fragments far taller than the others (a word set large or drawn along a side) are
    // looked at for every fragment, so as not to widen the reach for all.
    std::vector<double> heights;
    for (const Fragment& fragment : all) {
        heights.push_back(fragment.box.height());
    }
    const double tall = max_usual_height * median(heights);
    std::vector<std::size_t> by_top;
    std::vector<std::size_t> tall_ones;
    double tallest = 0;
    for (std::size_t index = 0; index < all.size(); ++index) {
        if (all[index].box.height() > tall) {
            tall_ones.push_back(index);
        } else {
            by_top.push_back(index);
            tallest = std::max(tallest, all[index].box.height());
        }
    }
    std::sort(by_top.begin(), by_top.end(),
              [&](std::size_t a, std::size_t b) { return all[a].box.top < all[b].box.top; });
    for (std::size_t one = 0; one < all.size(); ++one) {
        const Box& a = all[one].box;
        const auto near = [&](std::size_t other) {
            const Box& b = all[other].box;
            if (other != one && b.top < a.bottom + a.height() && b.bottom > a.top - a.height()) {
                nearest_right[one] = std::min(nearest_right[one], b.right);
                furthest_left[one] = std::max(furthest_left[one], b.left);
            }
        };
        auto other = std::lower_bound(by_top.begin(), by_top.end(), a.top - a.height() - tallest,
                                      [&](std::size_t index, double top) { return all[index].box.top < top; });
        for (; other != by_top.end() && all[*other].box.top < a.bottom + a.height(); ++other) {
            near(*other);
        }
        std::for_each(tall_ones.begin(), tall_ones.end(), near);
    }
    // The gap is the middle of the widest run of places crossed by the fewest fragments: a
    // narrow column of a table beside it must not be taken for the other column of print.
    constexpr int steps = 200;
    std::size_t best_crossings = all.size() + 1;
    double run_start = 0;
    double best_start = 0;
    double best_end = -1;
    bool in_run = false;
    for (int step = static_cast<int>(gutter_from * steps); step <= static_cast<int>(gutter_to * steps); ++step) {
        const double x = content.left + width * step / steps;
        std::size_t crossings = 0;
        int wide_left = 0;
        int wide_right = 0;
        std::size_t beside = 0;
        for (std::size_t index = 0; index < all.size(); ++index) {
            const Fragment& fragment = all[index];
            const bool wide = fragment.box.width() >= min_prose_width * width;
            if (fragment.box.left < x && fragment.box.right > x) {
                crossings += nearest_right[index] <= x || furthest_left[index] >= x ? 1 : 0;
            } else {
                ++beside;
                (fragment.box.right <= x ? wide_left : wide_right) += wide ? 1 : 0;
            }
        }
        const bool fits = wide_left >= min_prose_fragments && wide_right >= min_prose_fragments
                          && static_cast<double>(crossings) <= max_gutter_crossings * static_cast<double>(beside)
                          && crossings <= best_crossings
                          && reads_column_by_column(all, x, min_prose_width * width, beside);
        if (fits && crossings < best_crossings) {
            best_crossings = crossings;
            best_end = -1;
            in_run = false;
        }
        if (fits && crossings == best_crossings) {
            run_start = in_run ? run_start : x;
            in_run = true;
            if (x - run_start > best_end - best_start) {
                best_start = run_start;
                best_end = x;
            }
        } else {
            in_run = false;
        }
    }
    if (best_end < 0) {
        return std::nullopt;
    }
    return (best_start + best_end) / 2;
}

// The row of `tops` that starts at `top`, give or take `tolerance`.
std::optional<std::size_t> row_at(const std::vector<double>& tops, double top, double tolerance)
{
    for (std::size_t row = 0; row < tops.size(); ++row) {
        if (std::abs(tops[row] - top) <= tolerance) {
            return row;
        }
    }
    return std::nullopt;
}

// A table across the page whose cells keep clear of the gap between the columns of print was
// found as two, one a column; its halves have their rows at the same heights.
void join_across(std::vector<Table>& left, std::vector<Table>& right, const std::vector<Fragment>& fragments)
{
    std::vector<double> heights;
    for (const Fragment& fragment : fragments) {
        heights.push_back(fragment.box.height());
    }
    const double tolerance = min_shared_height * median(std::move(heights));
    const auto matched_rows = [&](const Table& first, const Table& second) {
        std::size_t matched = 0;
        for (const double top : second.row_tops) {
            matched += row_at(first.row_tops, top, tolerance) ? 1 : 0;
        }
        return matched;
    };
    for (Table& first : left) {
        // The right half of a table may come as several pieces, cut where its cells there leave a
        // row or a wider gap: each piece whose rows stand at the left half's heights is part of it.
        std::vector<std::size_t> pieces;
        for (std::size_t piece = 0; piece < right.size(); ++piece) {
            const Table& second = right[piece];
            // Each half under a caption of its own: two tables set side by side, not one cut.
            if (!first.caption.empty() && !second.caption.empty()) {
                continue;
            }
            const std::size_t matched = matched_rows(first, second);
            if (static_cast<double>(matched) >= min_matched_rows * static_cast<double>(second.row_tops.size())) {
                pieces.push_back(piece);
            }
        }
        if (pieces.empty()) {
            continue;
        }
        Table second;
        std::size_t right_columns = 0;
        for (const std::size_t piece : pieces) {
            right_columns = std::max(right_columns, right[piece].rows.front().size());
        }
        for (const std::size_t piece : pieces) {
            const Table& part = right[piece];
            for (std::vector<std::string> row : part.rows) {
                row.resize(right_columns);
                second.rows.push_back(std::move(row));
            }
            second.row_tops.insert(second.row_tops.end(), part.row_tops.begin(), part.row_tops.end());
            second.fragments.insert(second.fragments.end(), part.fragments.begin(), part.fragments.end());
            second.caption.insert(second.caption.end(), part.caption.begin(), part.caption.end());
            second.box = second.box.width() > 0 ? united(second.box, part.box) : part.box;
        }
        const std::size_t matched = matched_rows(first, second);
        const std::size_t most_rows = std::max(first.row_tops.size(), second.row_tops.size());
        if (static_cast<double>(matched) < min_matched_rows * static_cast<double>(most_rows)) {
            continue;
        }
        const std::size_t left_columns = first.rows.front().size();
        std::vector<double> tops = first.row_tops;
        for (const double top : second.row_tops) {
            if (!row_at(tops, top, tolerance)) {
                tops.push_back(top);
            }
        }
        std::sort(tops.begin(), tops.end());
        std::vector<std::vector<std::string>> rows(tops.size(), std::vector<std::string>(left_columns + right_columns));
        for (std::size_t row = 0; row < first.rows.size(); ++row) {
            const std::size_t at = *row_at(tops, first.row_tops[row], tolerance);
            std::copy(first.rows[row].begin(), first.rows[row].end(), rows[at].begin());
        }
        for (std::size_t row = 0; row < second.rows.size(); ++row) {
            const std::size_t at = *row_at(tops, second.row_tops[row], tolerance);
            std::copy(second.rows[row].begin(), second.rows[row].end(),
                      rows[at].begin() + static_cast<std::ptrdiff_t>(left_columns));
        }
        first.rows = std::move(rows);
        first.row_tops = std::move(tops);
        first.fragments.insert(first.fragments.end(), second.fragments.begin(), second.fragments.end());
        first.caption.insert(first.caption.end(), second.caption.begin(), second.caption.end());
        first.box = united(first.box, second.box);
        for (auto piece = pieces.rbegin(); piece != pieces.rend(); ++piece) {
            right.erase(right.begin() + static_cast<std::ptrdiff_t>(*piece));
        }
    }
}

// A table across the page is a band crossed by its longer cells; its header row and its rows of
// shorter cells cross nothing, but their cells right of the gap stand right of every cell that
// crosses it, in the columns of the band, where the other column of print would start left of
// them. Such lines next to a band join it, one after the other.
std::vector<Span> with_cells_beside(std::vector<Span> bands, const std::vector<Fragment>& fragments, double split,
                                    double near)
{
    const auto in_band = [](const Span& band, const Box& box) {
        return center_y(box) >= band.left && center_y(box) <= band.right;
    };
    for (Span& band : bands) {
        double reach = split;
        for (const Fragment& fragment : fragments) {
            if (fragment.box.left < split && fragment.box.right > split && in_band(band, fragment.box)) {
                reach = std::max(reach, fragment.box.right);
            }
        }
        for (bool grown = true; grown;) {
            grown = false;
            for (const Fragment& fragment : fragments) {
                const Box& box = fragment.box;
                const bool next_to = (box.top >= band.right && box.top - band.right <= near)
                                     || (box.bottom <= band.left && band.left - box.bottom <= near);
                if (box.left >= reach && next_to && !in_band(band, box)) {
                    band = {std::min(band.left, box.top), std::max(band.right, box.bottom)};
                    grown = true;
                }
            }
        }
        // A cell beside the band set lower than the middle of the line it stands beside is at the
        // middle of a row of more lines, whose last lines may cross nothing: the band reaches as
        // far below the cell's middle as that line starts above it.
        double bottom = band.right;
        for (const Fragment& cell : fragments) {
            if (cell.box.left < reach || cell.box.top > band.right || cell.box.bottom < band.left) {
                continue;
            }
            const double middle = center_y(cell.box);
            double row_top = -std::numeric_limits<double>::infinity();
            for (const Fragment& line : fragments) {
                if (line.box.left < split && line.box.right > split && line.box.top <= middle
                    && in_band(band, line.box)) {
                    row_top = std::max(row_top, line.box.top);
                }
            }
            if (std::isfinite(row_top)) {
                bottom = std::max(bottom, 2 * middle - row_top);
            }
        }
        band.right = bottom;
    }
    // Rows spaced out further than lines are apart still make one band where nothing stands
    // between them right of the gap: the other column of print would, the last lines of a cell
    // of the first column do not.
    bands = merged(std::move(bands));
    std::vector<Span> joined;
    for (const Span& band : bands) {
        const bool clear = !joined.empty()
                           && std::none_of(fragments.begin(), fragments.end(), [&](const Fragment& fragment) {
                                  const double y = center_y(fragment.box);
                                  return y > joined.back().right && y < band.left && fragment.box.right > split;
                              });
        if (clear) {
            joined.back().right = band.right;
        } else {
            joined.push_back(band);
        }
    }
    return joined;
}

}  // namespace

std::vector<Table> find_tables(const std::vector<Fragment>& fragments, std::optional<double> column_rule)
{
    // No page of print holds so many runs of words; a page made to hold them (or a map's labels)
    // is read in the source's order rather than searched for columns at a cost of their square.
    if (fragments.size() > max_fragments_searched) {
        return {};
    }
    std::vector<std::vector<std::size_t>> frames;
    // Columns made only of tables leave no running text to find their gap by; a rule drawn
    // between them still shows it.
    const std::optional<double> split = column_rule ? column_rule : gutter(fragments);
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
        const double near = max_line_gap * median(std::move(heights));
        bands = merged(std::move(bands), near);
        bands = with_cells_beside(std::move(bands), fragments, *split, near);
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
    std::vector<std::vector<Table>> found;
    for (auto& frame : frames) {
        found.push_back(FrameTables(fragments, std::move(frame)).find());
    }
    if (split) {
        join_across(found[0], found[1], fragments);
    }
    std::vector<Table> tables;
    for (auto& frame_tables : found) {
        std::move(frame_tables.begin(), frame_tables.end(), std::back_inserter(tables));
    }
    return tables;
}

}  // namespace page_layout::detail
