#pragma once

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QStringList>
#include <QUrl>
#include <QWidget>

#include <string>

#include "fixtures.h"

// Small real documents for the window's tests, written into a directory, and dropped on a widget.
inline std::string write_pdf(const std::string& directory, const std::string& name, const std::string& text)
{
    const std::string path = directory + "/" + name;
    fixtures::write_file(path, fixtures::pdf({"BT /F1 12 Tf 72 720 Td (" + text + ") Tj ET"}));
    return path;
}

inline std::string write_docx(const std::string& directory, const std::string& name, const std::string& text)
{
    const std::string path = directory + "/" + name;
    fixtures::write_zip(path, fixtures::docx_parts("<w:p><w:r><w:t>" + text + "</w:t></w:r></w:p>", ""));
    return path;
}

inline std::string write_xlsx(const std::string& directory, const std::string& name, const std::string& text)
{
    const std::string path = directory + "/" + name;
    fixtures::write_zip(path, fixtures::xlsx_parts({{"Foglio1", R"(<row r="1"><c r="A1" t="inlineStr"><is><t>)" + text
                                                                    + "</t></is></c></row>", "", ""}},
                                                   "", ""));
    return path;
}

// The files dropped on `target` as a file manager drops them. Qt hands a drop to the widget that
// accepted the drag's entry, so the entry comes first.
inline void drop_files(QWidget* target, const QStringList& paths)
{
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& path : paths) {
        urls << QUrl::fromLocalFile(path);
    }
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
}
