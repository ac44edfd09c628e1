#pragma once

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFrame>
#include <QLabel>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QUrl>
#include <QWidget>

#include <cstddef>
#include <string>
#include <vector>

#include "app/frame/veltaris_app.h"
#include "app/widgets/scrollable_frame.h"
#include "fixtures.h"
#include "window_widgets.h"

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
    fixtures::write_zip(
        path, fixtures::xlsx_parts(
                  {{"Foglio1", R"(<row r="1"><c r="A1" t="inlineStr"><is><t>)" + text + "</t></is></c></row>", "", ""}},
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

// Waits until no processing of the sets runs: the buttons back, the progress bar at rest.
inline bool wait_until_read(VeltarisApp& window)
{
    return QTest::qWaitFor(
        [&window] {
            return find_widget<QPushButton>(window, "upload_btn")->isEnabled()
                   && find_widget<QProgressBar>(window, "progress_bar")->maximum() == 1;
        },
        60'000);
}

// The documents dropped on the window's list of a set ("files_scroll_frame" for the guidelines,
// "other_scroll_frame" for the others), as a user adds them; true once the window says it read them.
inline bool load_documents(VeltarisApp& window, const char* list, const QStringList& paths)
{
    drop_files(find_widget<ScrollableFrame>(window, list), paths);
    return wait_until_read(window)
           && find_widget<QLabel>(window, "status_label")->text().startsWith(QStringLiteral("Caricati con successo"));
}

// The file names of `paths`, as the lists show them.
inline QStringList file_names(const std::vector<std::string>& paths)
{
    QStringList names;
    for (const std::string& path : paths) {
        names << QUrl::fromLocalFile(QString::fromStdString(path)).fileName();
    }
    return names;
}

// The documents a list shows as read, in its order, by the full file names their rows' open
// buttons are named after (the rows themselves may show them cut short).
inline QStringList listed_documents(const VeltarisApp& window, const char* list)
{
    const QString open_prefix = QStringLiteral("Apri ");
    QStringList listed;
    for (const QFrame* row : find_widget<ScrollableFrame>(window, list)->rows()) {
        if (const auto* open = row->findChild<QPushButton*>(QStringLiteral("open_button"))) {
            listed << open->accessibleName().mid(open_prefix.size());
        }
    }
    return listed;
}

// Makes the list of a set hold the documents of `paths` and no other, as a user does: each other
// document removed with its row's button, the new ones dropped on the list, every processing waited
// for. Documents are told apart by their file names. False when the window never got idle.
inline bool make_set(VeltarisApp& window, const char* list, const std::vector<std::string>& paths)
{
    const QStringList names = file_names(paths);
    const QString remove_prefix = QStringLiteral("Rimuovi ");
    QStringList listed;
    for (bool removed = true; removed;) {
        removed = false;
        listed.clear();
        const auto rows = find_widget<ScrollableFrame>(window, list)->rows();
        for (const QFrame* row : rows) {
            QPushButton* remove = row->findChild<QPushButton*>(QStringLiteral("remove_button"));
            const QString name = remove->accessibleName().mid(remove_prefix.size());
            if (names.contains(name)) {
                listed << name;
                continue;
            }
            QTest::mouseClick(remove, Qt::LeftButton);
            // A press that removes nothing fails the set-up instead of being repeated for ever.
            if (!wait_until_read(window) || find_widget<ScrollableFrame>(window, list)->rows().size() >= rows.size()) {
                return false;
            }
            removed = true;
            break;
        }
    }
    QStringList added;
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (!listed.contains(names[i])) {
            added << QString::fromStdString(paths[static_cast<std::size_t>(i)]);
        }
    }
    if (added.isEmpty()) {
        return true;
    }
    drop_files(find_widget<ScrollableFrame>(window, list), added);
    return wait_until_read(window);
}
