#pragma once

#include <QObject>
#include <QString>

// The widget, menu or model of the window with the object name, as the type it is; null when there
// is none (yet) or it is of another type.
template <class Found>
Found* find_widget(const QObject& window, const char* name)
{
    return dynamic_cast<Found*>(window.findChild<QObject*>(QString::fromLatin1(name)));
}
