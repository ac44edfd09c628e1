#pragma once

#include <vector>

#include <QColor>
#include <QPlainTextEdit>
#include <QString>

// A read-only text view that remembers the exact text the program last gave it (the view itself
// normalises some characters, such as line separators and no-break spaces, and exports must not),
// and that highlights the occurrences of a search: every occurrence as a search match, one of them
// as the active match, which wins where the two overlap.
class TextPane final : public QPlainTextEdit {
public:
    enum class Tag { none, search_match, active_match };

    explicit TextPane(QWidget* parent = nullptr);

    // Replaces the whole text, and with it every highlight; the user still cannot edit it.
    void set_text(const QString& text);
    const QString& text() const { return text_; }

    // Highlights `length` characters at each start (document positions, in text order);
    // `active` indexes the active one, -1 for none.
    void set_highlights(std::vector<int> starts, int length, int active);
    void clear_highlights();

    // The tag that colours the character at a document position.
    Tag tag_at(int position) const;

    // Scrolls so that the character at the position is visible.
    void show_position(int position);
    void scroll_to_end();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Only the highlights on screen become selections of the view, so thousands of matches cost
    // nothing until they are scrolled to.
    void refresh_visible_highlights();

    QString text_;
    std::vector<int> highlight_starts_;
    int highlight_length_ = 0;
    int active_highlight_ = -1;
};
