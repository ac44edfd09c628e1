#pragma once

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QString>
#include <QTest>

// Types `text` into the line edit as a person does, in place of what it held: all of it selected,
// deleted, then the new text a character at a time (as a keyboard layout gives accented letters,
// which QTest::keyClicks cannot send).
inline void type_into(QLineEdit* entry, const QString& text)
{
    QTest::keyClick(entry, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(entry, Qt::Key_Delete);
    for (qsizetype at = 0; at < text.size(); ++at) {
        const qsizetype length = text[at].isHighSurrogate() && at + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(at, length);
        at += length - 1;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, character);
        QCoreApplication::sendEvent(entry, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, character);
        QCoreApplication::sendEvent(entry, &release);
    }
}

// Pastes `text` into the line edit in place of what it held, as a person pastes what no key types
// into a line edit (a tab).
inline void paste_into(QLineEdit* entry, const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(entry, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(entry, Qt::Key_V, Qt::ControlModifier);
}

// Ticks or unticks the box from the keyboard, as a person does with the box in focus.
inline void set_ticked(QCheckBox* box, bool ticked)
{
    if (box->isChecked() != ticked) {
        QTest::keyClick(box, Qt::Key_Space);
    }
}

// Picks the choice of the drop-down with the arrow keys; false when it holds no such choice.
inline bool choose(QComboBox* menu, const QString& choice)
{
    const int wanted = menu->findText(choice);
    if (wanted < 0) {
        return false;
    }
    while (menu->currentIndex() != wanted) {
        const int before = menu->currentIndex();
        QTest::keyClick(menu, before < wanted ? Qt::Key_Down : Qt::Key_Up);
        if (menu->currentIndex() == before) {
            return false;
        }
    }
    return true;
}
