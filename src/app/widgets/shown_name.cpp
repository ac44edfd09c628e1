#include "app/widgets/shown_name.h"

#include <QTextDocument>

namespace {

bool turns_direction(char16_t unit)
{
    return unit == 0x061C || unit == 0x200E || unit == 0x200F || (unit >= 0x202A && unit <= 0x202E)
           || (unit >= 0x2066 && unit <= 0x2069);
}

bool breaks_line(char16_t unit)
{
    return unit < 0x20 || (unit >= 0x7F && unit <= 0x9F) || unit == 0x2028 || unit == 0x2029;
}

}  // namespace

QString shown_name(const QString& name)
{
    QString shown = name;
    bool isolate = false;
    for (QChar& character : shown) {
        if (breaks_line(character.unicode())) {
            character = QChar(QChar::ReplacementCharacter);
        }
        isolate = isolate || turns_direction(character.unicode());
    }
    if (isolate) {
        // First strong isolate ... pop directional isolate: the marks act inside the name alone.
        return QChar(0x2068) + shown + QChar(0x2069);
    }
    return shown;
}

QString plain_tooltip(const QString& text)
{
    return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal) : text;
}
