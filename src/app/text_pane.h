#pragma once

#include <QPlainTextEdit>
#include <QString>

// A read-only text view that remembers the exact text the program last gave it: the view itself
// normalises some characters (line separators, no-break spaces), exports and checks must not.
class TextPane final : public QPlainTextEdit {
public:
    explicit TextPane(QWidget* parent = nullptr);

    // Replaces the whole text; the user still cannot edit it.
    void set_text(const QString& text);
    const QString& text() const { return text_; }

private:
    QString text_;
};
