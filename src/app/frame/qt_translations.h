#pragma once

class QCoreApplication;

// Qt's own texts in Italian, as the program's are: the file dialog where the desktop offers none, the
// text panes' context menus, the standard buttons; and Italian formats, whatever the system's locale.
// Call once the application object is made and before any widget is built. Returns false when Qt's
// Italian translations are not installed: Qt's texts then stay in English.
bool use_italian_for_qt(QCoreApplication& application);
