#include "app/text_pane.h"

#include <algorithm>

#include <QScrollBar>
#include <QTextCursor>

namespace {

const QColor search_match_background(0xFF, 0xD5, 0x4F);
const QColor search_match_foreground(Qt::black);
const QColor active_match_background(0xFF, 0x8F, 0x00);
const QColor active_match_foreground(Qt::white);

}  // namespace

TextPane::TextPane(QWidget* parent) : QPlainTextEdit(parent)
{
    setReadOnly(true);
    setUndoRedoEnabled(false);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { refresh_visible_highlights(); });
}

void TextPane::set_text(const QString& text)
{
    clear_highlights();
    text_ = text;
    setPlainText(text);
}

// `starts` must be in ascending order, because the drawing code and tag_at use binary search on
// it. All matches share one length, and `active` is an index into `starts`, or -1 for none.
void TextPane::set_highlights(std::vector<int> starts, int length, int active)
{
    highlight_starts_ = std::move(starts);
    highlight_length_ = length;
    active_highlight_ = active;
    refresh_visible_highlights();
}

void TextPane::clear_highlights()
{
    set_highlights({}, 0, -1);
}

TextPane::Tag TextPane::tag_at(int position) const
{
    const auto in_range = [this, position](int index) {
        const int start = highlight_starts_[static_cast<size_t>(index)];
        return position >= start && position < start + highlight_length_;
    };
    // The active match is also in the list, so it is tested first; otherwise it would be reported
    // as an ordinary one. The bounds check covers -1 and an index past the end.
    if (active_highlight_ >= 0 && active_highlight_ < static_cast<int>(highlight_starts_.size())
        && in_range(active_highlight_)) {
        return Tag::active_match;
    }
    // Occurrences never overlap: the last one starting at or before the position is the only candidate.
    const auto after = std::upper_bound(highlight_starts_.begin(), highlight_starts_.end(), position);
    if (after == highlight_starts_.begin()) {
        return Tag::none;
    }
    // With starts 10, 20 and 30 and length 4, position 22 makes `after` point to 30, so the index
    // is 1 and the match covers 20 to 23: a search match. Position 25 has the same candidate but
    // lies outside it.
    const int index = static_cast<int>(std::distance(highlight_starts_.begin(), after)) - 1;
    return in_range(index) ? Tag::search_match : Tag::none;
}

void TextPane::show_position(int position)
{
    QTextCursor cursor(document());
    cursor.setPosition(std::clamp(position, 0, document()->characterCount() - 1));
    setTextCursor(cursor);
    ensureCursorVisible();
    refresh_visible_highlights();
}

void TextPane::scroll_to_end()
{
    moveCursor(QTextCursor::End);
    // Making the cursor visible can stop a line short of the end when the text ends with a line break.
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

void TextPane::resizeEvent(QResizeEvent* event)
{
    QPlainTextEdit::resizeEvent(event);
    refresh_visible_highlights();
}

void TextPane::refresh_visible_highlights()
{
    QList<QTextEdit::ExtraSelection> selections;
    if (!highlight_starts_.empty()) {
        const int last_position = document()->characterCount() - 1;
        const int first_visible = cursorForPosition(QPoint(0, 0)).position();
        const int last_visible =
            cursorForPosition(QPoint(viewport()->width() - 1, viewport()->height() - 1)).position();
        auto begin = std::lower_bound(highlight_starts_.begin(), highlight_starts_.end(),
                                      first_visible - highlight_length_ + 1);
        const auto end = std::upper_bound(begin, highlight_starts_.end(), last_visible);
        for (auto it = begin; it != end; ++it) {
            const int index = static_cast<int>(std::distance(highlight_starts_.begin(), it));
            const bool active = index == active_highlight_;
            QTextEdit::ExtraSelection selection;
            selection.cursor = QTextCursor(document());
            selection.cursor.setPosition(std::min(*it, last_position));
            selection.cursor.setPosition(std::min(*it + highlight_length_, last_position), QTextCursor::KeepAnchor);
            selection.format.setBackground(active ? active_match_background : search_match_background);
            selection.format.setForeground(active ? active_match_foreground : search_match_foreground);
            selections.append(selection);
        }
    }
    setExtraSelections(selections);
}
