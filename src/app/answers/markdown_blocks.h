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
// only before a line that starts a new top-level block, so that each part renders the same as it
// does within the whole text. A part spans at least `minimum_lines` lines. A line counts only once
// its line break has arrived, so the cuts of a text that grows are the cuts of its final form.
class PartCuts final {
public:
    explicit PartCuts(QStringView text, qsizetype from, int minimum_lines);

    // The position of the next cut after the current one, or -1 when the text has no further cut.
    qsizetype next();

private:
    QStringView text_;
    qsizetype at_;
    int minimum_lines_;
    int lines_ = 0;
    bool in_fence_ = false;
    QStringView previous_;
};

}  // namespace markdown_blocks
