#pragma once

#include "app/frame/desktop.h"

// The desktop as Qt reaches it: modal message boxes, the platform's file dialogs, QDesktopServices.
// A box's text is plain text: it may hold a file's or a workspace's name, which is never markup.
class QtDesktop final : public Desktop {
public:
    void show_warning(QWidget* parent, const QString& title, const QString& text) override;
    void show_information(QWidget* parent, const QString& title, const QString& text) override;
    void show_error(QWidget* parent, const QString& title, const QString& text) override;
    bool ask_yes_no(QWidget* parent, const QString& title, const QString& text) override;
    int ask_choice(QWidget* parent, const QString& title, const QString& text, const QStringList& buttons) override;
    std::optional<QString> ask_text(QWidget* parent, const QString& title, const QString& label,
                                    const QString& initial) override;
    QStringList choose_files_to_open(QWidget* parent, const QString& title, const QList<FileFilter>& filters) override;
    std::optional<QString> choose_file_to_save(QWidget* parent, const QString& title, const QString& default_suffix,
                                               const QString& proposed_name, const QList<FileFilter>& filters) override;
    std::optional<QString> open_file(const QString& path) override;
    void open_web_page(const QUrl& url) override;
};
