#include "app/answers/markdown_blocks.h"

namespace markdown_blocks {

namespace {

bool is_blank(QStringView line) { return line.trimmed().isEmpty(); }

bool is_fence(QStringView line)
{
    const QStringView trimmed = line.trimmed();
    return trimmed.startsWith(u"```") || trimmed.startsWith(u"~~~");
}

bool is_space(QChar c) { return c == u' ' || c == u'\t'; }

// "* * *" and "---" are rules, not list items.
bool is_thematic_break(QStringView line)
{
    const QStringView trimmed = line.trimmed();
    if (trimmed.isEmpty() || (trimmed[0] != u'-' && trimmed[0] != u'*' && trimmed[0] != u'_')) {
        return false;
    }
    int marks = 0;
    for (const QChar c : trimmed) {
        if (c == trimmed[0]) {
            ++marks;
        } else if (!is_space(c)) {
            return false;
        }
    }
    return marks >= 3;
}

// The marker of a list item that starts at the line's first column ("-", "*", "+", or "." / ")"
// after a number), or nothing.
QChar item_marker(QStringView line)
{
    if (line.isEmpty() || is_thematic_break(line)) {
        return {};
    }
    if (line[0] == u'-' || line[0] == u'*' || line[0] == u'+') {
        return line.size() >= 2 && is_space(line[1]) ? line[0] : QChar();
    }
    qsizetype digits = 0;
    while (digits < line.size() && digits < 10 && line[digits].isDigit()) {
        ++digits;
    }
    if (digits == 0 || digits > 9 || digits + 1 >= line.size()) {
        return {};
    }
    const QChar delimiter = line[digits];
    return (delimiter == u'.' || delimiter == u')') && is_space(line[digits + 1]) ? delimiter : QChar();
}

// After a blank line, a line at the first column that is not a list item ends every open block
// and starts a new one. Between two items of one top-level list whose first is a single line, the
// list goes on in the next part, which the renderer joins to it. A part never starts with a table:
// inserted after the text before it, it would leave an empty line above itself.
bool starts_part(QStringView previous, QStringView line)
{
    if (is_blank(line) || is_space(line[0]) || line.contains(u'|')) {
        return false;
    }
    const QChar marker = item_marker(line);
    if (is_blank(previous)) {
        return marker.isNull();
    }
    return !marker.isNull() && marker == item_marker(previous);
}

// The cells of a table row, as the pipes between them count them.
qsizetype cells_of(QStringView row)
{
    QStringView cells = row.trimmed();
    if (cells.startsWith(u'|')) {
        cells = cells.mid(1);
    }
    if (cells.endsWith(u'|')) {
        cells.chop(1);
    }
    return cells.count(u'|') - cells.count(u"\\|") + 1;
}

// A header row starting with "|" and the delimiter row under it, with as many cells.
bool opens_table(QStringView header, QStringView delimiter)
{
    if (!header.startsWith(u'|') || !delimiter.startsWith(u'|') || !delimiter.contains(u'-')) {
        return false;
    }
    for (const QChar c : delimiter) {
        if (c != u'|' && c != u'-' && c != u':' && !is_space(c)) {
            return false;
        }
    }
    return cells_of(header) == cells_of(delimiter);
}

// The end of the code span that opens at `at`, or -1 when its backticks are never closed.
qsizetype code_span_end(QStringView line, qsizetype at, qsizetype ticks)
{
    for (qsizetype next = line.indexOf(u'`', at + ticks); next >= 0; next = line.indexOf(u'`', next)) {
        qsizetype run = 0;
        while (next + run < line.size() && line[next + run] == u'`') {
            ++run;
        }
        if (run == ticks) {
            return next + run;
        }
        next += run;
    }
    return -1;
}

// The tag `<br>`, `<br/>` or `<br />` at `at`: its length, else 0.
qsizetype line_break_tag(QStringView text, qsizetype at)
{
    if (!text.mid(at).startsWith(u"<br", Qt::CaseInsensitive)) {
        return 0;
    }
    qsizetype end = at + 3;
    while (end < text.size() && is_space(text[end])) {
        ++end;
    }
    if (end < text.size() && text[end] == u'/') {
        ++end;
    }
    return end < text.size() && text[end] == u'>' ? end + 1 - at : 0;
}

void add_with_breaks(QString& result, QStringView text)
{
    for (qsizetype at = 0; at < text.size(); ++at) {
        const qsizetype tag = text[at] == u'<' ? line_break_tag(text, at) : 0;
        if (tag > 0) {
            result += QChar::LineSeparator;
            at += tag - 1;
        } else {
            result += text[at];
        }
    }
}

QString line_with_breaks(QStringView line)
{
    QString result;
    qsizetype done = 0;
    for (qsizetype at = line.indexOf(u'`'); at >= 0; at = line.indexOf(u'`', at)) {
        qsizetype ticks = 0;
        while (at + ticks < line.size() && line[at + ticks] == u'`') {
            ++ticks;
        }
        const qsizetype end = code_span_end(line, at, ticks);
        if (end < 0) {
            at += ticks;
            continue;
        }
        add_with_breaks(result, line.mid(done, at - done));
        result += line.mid(at, end - at);
        done = end;
        at = end;
    }
    add_with_breaks(result, line.mid(done));
    return result;
}

}  // namespace

QString with_line_breaks(QStringView markdown)
{
    if (!markdown.contains(u"<br", Qt::CaseInsensitive)) {
        return markdown.toString();
    }
    QString result;
    result.reserve(markdown.size());
    bool in_fence = false;
    for (qsizetype at = 0; at <= markdown.size();) {
        qsizetype end = markdown.indexOf(u'\n', at);
        end = end < 0 ? markdown.size() : end;
        const QStringView line = markdown.mid(at, end - at);
        if (is_fence(line)) {
            in_fence = !in_fence;
            result += line;
        } else {
            result += in_fence ? line.toString() : line_with_breaks(line);
        }
        if (end < markdown.size()) {
            result += u'\n';
        }
        at = end + 1;
    }
    return result;
}

PartCuts::PartCuts(QStringView text, qsizetype from, int minimum_lines, QStringView table_head)
    : text_(text),
      at_(from),
      minimum_lines_(minimum_lines),
      table_head_(table_head)
{
    if (!table_head_.isEmpty()) {
        // Resumed between two rows: the line before the cut was one.
        previous_ = QStringView(u"|");
        previous_opens_block_ = false;
        table_rows_ = 1;
    }
}

qsizetype PartCuts::next()
{
    while (at_ < text_.size()) {
        const qsizetype end = text_.indexOf(u'\n', at_);
        if (end < 0) {
            return -1;
        }
        const QStringView line = text_.mid(at_, end - at_);
        const qsizetype start = at_;
        at_ = end + 1;
        const bool row = table_rows_ > 0 && line.startsWith(u'|');
        if (!in_fence_ && table_rows_ == 0 && previous_opens_block_ && opens_table(previous_, line)) {
            // A table cannot break into a paragraph: only a head after a blank line opens one.
            table_head_ = text_.mid(start - previous_.size() - 1, line.size() + previous_.size() + 2);
            table_rows_ = 1;
        } else if (!row) {
            table_rows_ = 0;
        }
        const bool cut_in_table = row && table_rows_ > 1 && lines_ >= minimum_lines_;
        const bool cut = !in_fence_ && lines_ >= minimum_lines_ && lines_ > 0
                         && (cut_in_table || starts_part(previous_, line));
        if (row) {
            ++table_rows_;
        }
        if (cut) {
            lines_ = 0;
            cut_in_table_ = cut_in_table;
        }
        if (is_fence(line)) {
            in_fence_ = !in_fence_;
        }
        previous_opens_block_ = is_blank(previous_);
        previous_ = line;
        ++lines_;
        if (cut) {
            return start;
        }
    }
    return -1;
}

}  // namespace markdown_blocks
