#pragma once

#include <QIcon>

// How the desktop knows the program's windows: X11 task bars match the class of a window against the
// desktop entry's StartupWMClass, Wayland compositors match the application id against the entry's
// file name, and both show the window icon. Call once, after the application object is made.
void identify_program();

// The program's icon from the installed icon theme, or the copy built into the program when the theme
// has none (a run from the build tree).
QIcon program_icon();
