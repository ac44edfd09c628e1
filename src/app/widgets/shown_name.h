#pragma once

#include <QString>

// A file's, a workspace's or a model's name as a label, title or box shows it: line breaks and other
// control characters become U+FFFD, so that no name draws a line of its own, and a name with
// direction marks is isolated, so that they cannot turn the text around it. The label shows it as
// plain text (Qt::PlainText): a name is never markup.
QString shown_name(const QString& name);

// A tooltip that shows document or model text as it is: a tooltip guesses its format, so text that
// looks like markup is handed over already converted, and its tags are shown, never drawn.
QString plain_tooltip(const QString& text);
