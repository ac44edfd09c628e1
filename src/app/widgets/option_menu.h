#pragma once

#include <QComboBox>
#include <QStringList>

// A drop-down of fixed choices that can also show, and give back, a value outside them
// (a model name read from the configuration file) until the user picks one of the choices.
// Screen readers hear the value shown, after the label that has the menu as its buddy, and open
// its list, announced under the menu's accessible name, with its default action.
class OptionMenu final : public QComboBox {
    Q_OBJECT

public:
    explicit OptionMenu(const QStringList& choices, QWidget* parent = nullptr);

    QString value() const;
    void set_value(const QString& value);
    // Replaces the choices; the value shown stays, as a value outside them if need be.
    void set_choices(const QStringList& choices);

    void showPopup() override;
};
