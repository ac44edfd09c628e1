#pragma once

#include <vector>

#include <QFrame>

class QLabel;
class QLineEdit;
class QPushButton;
class QString;
class TextPane;

// The find bar of one text pane: every key released in its entry searches the pane's text again,
// case ignored; the arrows step through the occurrences, round from the last to the first.
class FindBar final : public QFrame {
    Q_OBJECT

public:
    // `searched` names, for a screen reader, what the bar searches.
    FindBar(TextPane* pane, const QString& searched, QWidget* parent);

    TextPane* pane() const { return pane_; }
    QLineEdit* entry() const { return entry_; }
    QLabel* count_label() const { return count_lbl_; }
    QPushButton* previous_button() const { return previous_btn_; }
    QPushButton* next_button() const { return next_btn_; }
    // Start positions in the pane's document, in text order, and the active one (-1: none).
    const std::vector<int>& matches() const { return matches_; }
    int current_index() const { return current_index_; }

    // Searches the pane for the entry's text.
    void search();
    // Moves the active occurrence by `direction` (+1 next, -1 previous).
    void step(int direction);
    // The pane shows another text: the query and its result go.
    void reset();
    void focus_entry();

private:
    void show_no_result(const QString& count);

    TextPane* pane_;
    QLineEdit* entry_;
    QLabel* count_lbl_;
    QPushButton* previous_btn_;
    QPushButton* next_btn_;
    std::vector<int> matches_;
    int current_index_ = -1;
};
