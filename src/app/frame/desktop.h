#pragma once

#include <optional>

#include <QList>
#include <QString>
#include <QStringList>

class QUrl;
class QWidget;

// A file-type filter of the open and save dialogs, e.g. {"Documenti PDF", "*.pdf"}.
struct FileFilter {
    QString name;
    QString patterns;  // blank-separated glob patterns
};

// Everything the window asks of the desktop: message boxes, file dialogs, opening files and web pages.
// The program uses the Qt implementation; tests script the answers.
class Desktop {
public:
    virtual ~Desktop() = default;

    virtual void show_warning(QWidget* parent, const QString& title, const QString& text) = 0;
    virtual void show_information(QWidget* parent, const QString& title, const QString& text) = 0;
    virtual void show_error(QWidget* parent, const QString& title, const QString& text) = 0;
    virtual bool ask_yes_no(QWidget* parent, const QString& title, const QString& text) = 0;
    // The index of the button pressed; the last one stands for cancelling, and closing the box presses it.
    virtual int ask_choice(QWidget* parent, const QString& title, const QString& text, const QStringList& buttons) = 0;
    // The line typed, starting from `initial`; nothing when cancelled.
    virtual std::optional<QString> ask_text(QWidget* parent, const QString& title, const QString& label,
                                            const QString& initial) = 0;

    // The chosen files, in the dialog's order; empty when cancelled. The first filter is selected at first.
    virtual QStringList choose_files_to_open(QWidget* parent, const QString& title,
                                             const QList<FileFilter>& filters) = 0;

    // The chosen path, or nothing when cancelled. `default_suffix` (without the dot) is added to a
    // name typed without extension.
    virtual std::optional<QString> choose_file_to_save(QWidget* parent, const QString& title,
                                                       const QString& default_suffix, const QString& proposed_name,
                                                       const QList<FileFilter>& filters) = 0;

    // Opens the file with the application the desktop associates with its type.
    // Returns the failure's message, or nothing on success.
    virtual std::optional<QString> open_file(const QString& path) = 0;

    // Hands the page to the default web browser; the outcome is not reported.
    virtual void open_web_page(const QUrl& url) = 0;
};
