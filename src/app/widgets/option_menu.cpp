#include "app/widgets/option_menu.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QPalette>

namespace {

// What assistive technology sees of an option menu. As with Qt's own combo box on Linux, the value
// shown is the box's text (its name), and what the box is for comes from the label whose buddy it is,
// through the labelled-by relation; unlike Qt's, a value outside the choices is read too. The list
// opens or closes with the default action.
class OptionMenuAccessible final : public QAccessibleWidget {
public:
    explicit OptionMenuAccessible(OptionMenu* menu) : QAccessibleWidget(menu, QAccessible::ComboBox) {}

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value || kind == QAccessible::Name) {
            const QString shown = menu()->value();
            if (!shown.isEmpty() || kind == QAccessible::Value) {
                return shown;
            }
        }
        return QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.expandable = true;
        state.expanded = list_open();
        state.collapsed = !state.expanded;
        return state;
    }

    int childCount() const override { return 1; }

    QAccessibleInterface* child(int index) const override
    {
        return index == 0 ? QAccessible::queryAccessibleInterface(menu()->view()) : nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child != nullptr && child->object() == menu()->view() ? 0 : -1;
    }

    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }

    // Both act as a click does: a closed list opens, an open one closes.
    void doAction(const QString& action) override
    {
        if (action != showMenuAction() && action != pressAction()) {
            return;
        }
        if (list_open()) {
            menu()->hidePopup();
        } else {
            menu()->showPopup();
        }
    }

    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    OptionMenu* menu() const { return static_cast<OptionMenu*>(widget()); }
    bool list_open() const { return menu()->view()->isVisible(); }
};

QAccessibleInterface* option_menu_accessible(const QString& class_name, QObject* object)
{
    if (class_name == QLatin1String(OptionMenu::staticMetaObject.className())) {
        return new OptionMenuAccessible(static_cast<OptionMenu*>(object));
    }
    return nullptr;
}

}  // namespace

OptionMenu::OptionMenu(const QStringList& choices, QWidget* parent) : QComboBox(parent)
{
    static const bool accessible_installed = (QAccessible::installFactory(&option_menu_accessible), true);
    Q_UNUSED(accessible_installed);

    addItems(choices);
    // A value outside the choices is drawn as the placeholder: give it the ordinary text colour.
    QPalette colours = palette();
    colours.setColor(QPalette::PlaceholderText, colours.color(QPalette::ButtonText));
    setPalette(colours);
}

QString OptionMenu::value() const { return currentIndex() >= 0 ? currentText() : placeholderText(); }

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

void OptionMenu::showPopup()
{
    // The open list is announced under the menu's own name.
    view()->setAccessibleName(accessibleName());
    QComboBox::showPopup();
}
