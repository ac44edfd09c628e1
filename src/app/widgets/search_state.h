#pragma once

#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class TextPane;

// The find bar of one text pane and the result of its last search.
struct SearchState {
    QLineEdit* entry = nullptr;
    QLabel* count_lbl = nullptr;
    QPushButton* btn_prev = nullptr;
    QPushButton* btn_next = nullptr;
    TextPane* textbox = nullptr;
    std::vector<int> matches;  // start positions in the pane's document, in text order
    int current_index = -1;    // the active occurrence, -1 when there is none
};
