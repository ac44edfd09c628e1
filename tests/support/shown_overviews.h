#pragma once

#include <QObject>
#include <QString>

#include "app/frame/texts.h"
#include "app/widgets/text_pane.h"
#include "window_widgets.h"

// The two overviews the documents tab shows, read off its pane: the guidelines' and the other
// documents', each as it stands under its heading.
struct ShownOverviews {
    QString guidelines;
    QString others;
};

inline ShownOverviews shown_overviews(const QObject& window)
{
    const QString pane_layout = QString::fromUtf8(texts::overview_pane);
    const QString before_guidelines = pane_layout.left(pane_layout.indexOf(QStringLiteral("%1")));
    const qsizetype after_first = pane_layout.indexOf(QStringLiteral("%1")) + 2;
    const QString between = pane_layout.mid(after_first, pane_layout.indexOf(QStringLiteral("%2")) - after_first);
    const QString shown = find_widget<TextPane>(window, "doc_preview_text")->text();
    if (!shown.startsWith(before_guidelines) || !shown.contains(between)) {
        return {};
    }
    const qsizetype split = shown.lastIndexOf(between);
    return {shown.mid(before_guidelines.size(), split - before_guidelines.size()), shown.mid(split + between.size())};
}

inline QString shown_guidelines_overview(const QObject& window) { return shown_overviews(window).guidelines; }
inline QString shown_other_overview(const QObject& window) { return shown_overviews(window).others; }
