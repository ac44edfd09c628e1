#pragma once

#include <QString>
#include <QStringView>

// Plain-text facts about a model's Markdown, needed before Qt renders it.
namespace markdown_blocks {

// The Markdown with each `<br>`, `<br/>` or `<br />` (any case) outside code turned into a line
// separator (U+2028), which Qt shows as a line break within its block, table cells included: with
// HTML shown as text, the tag would otherwise stay on screen.
QString with_line_breaks(QStringView markdown);

// Walks a Markdown text line by line and tells where it may be cut in parts rendered one by one:
// before a line that starts a new top-level block, so that each part renders the same as it does
// within the whole text, or between two rows of a table, whose next part then goes on with the
// table's rows. A part spans at least `minimum_lines` lines. A line counts only once its line
// break has arrived, so the cuts of a text that grows are the cuts of its final form.
class PartCuts final {
public:
    // From a cut at `from`; `table_head` is the head of the table that cut fell in, if any.
    explicit PartCuts(QStringView text, qsizetype from, int minimum_lines, QStringView table_head = {});

    // The position of the next cut after the current one, or -1 when the text has no further cut.
    qsizetype next();
    // The head (header and delimiter lines, each with its line break) of the table the last cut
    // returned falls in, or nothing when that cut stands between blocks.
    QStringView table_head() const { return cut_in_table_ ? table_head_ : QStringView(); }

private:
    QStringView text_;
    qsizetype at_;
    int minimum_lines_;
    int lines_ = 0;
    bool in_fence_ = false;
    QStringView previous_;
    bool previous_opens_block_ = true;  // whether the line before `previous_` was blank or the start
    // The table whose rows follow, while every line since its head is a row that starts with "|".
    QStringView table_head_;
    int table_rows_ = 0;
    bool cut_in_table_ = false;
};

}  // namespace markdown_blocks
