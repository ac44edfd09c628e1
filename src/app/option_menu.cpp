#include "app/option_menu.h"

#include <QPalette>

OptionMenu::OptionMenu(const QStringList& choices, QWidget* parent) : QComboBox(parent)
{
    addItems(choices);
    // A value outside the choices is drawn as the placeholder: give it the ordinary text colour.
    QPalette colours = palette();
    colours.setColor(QPalette::PlaceholderText, colours.color(QPalette::ButtonText));
    setPalette(colours);
}

QString OptionMenu::value() const
{
    return currentIndex() >= 0 ? currentText() : placeholderText();
}

void OptionMenu::set_value(const QString& value)
{
    const int index = findText(value, Qt::MatchExactly | Qt::MatchCaseSensitive);
    setPlaceholderText(index >= 0 ? QString() : value);
    setCurrentIndex(index);
}

void OptionMenu::set_choices(const QStringList& choices)
{
    const QString shown = value();
    clear();
    addItems(choices);
    set_value(shown);
}
