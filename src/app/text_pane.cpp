#include "app/text_pane.h"

TextPane::TextPane(QWidget* parent) : QPlainTextEdit(parent)
{
    setReadOnly(true);
    setUndoRedoEnabled(false);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

void TextPane::set_text(const QString& text)
{
    text_ = text;
    setPlainText(text);
}
