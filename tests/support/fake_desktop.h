#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include <QString>
#include <QStringList>
#include <QUrl>

#include "app/frame/desktop.h"

// A desktop whose answers are queued by the test and which records everything it was asked.
// An unexpected question (nothing queued) is answered "no" / "cancel" and recorded all the same.
class FakeDesktop final : public Desktop {
public:
    struct Message {
        QString kind;  // "warning", "information", "error", "question", "choice", "text" (title and label)
        QString title;
        QString text;
    };
    struct Dialog {
        QString kind;  // "open", "save"
        QString title;
        QList<FileFilter> filters;
        QString default_suffix;
        QString proposed_name;
    };

    std::vector<Message> messages;
    std::vector<Dialog> dialogs;
    std::vector<QString> opened_files;
    std::vector<QUrl> opened_pages;

    std::deque<bool> yes_no_answers;
    std::deque<int> choice_answers;           // the index of the button pressed
    std::vector<QStringList> choice_buttons;  // the buttons of each choice asked
    std::deque<QString> texts_to_enter;       // a null QString cancels the dialog
    std::deque<QStringList> files_to_open;
    std::deque<QString> files_to_save;         // an empty name cancels the dialog
    std::optional<QString> open_file_failure;  // the message open_file reports, if any

    // Runs when a message box would be closed, e.g. to check the state the box left on screen.
    std::function<void(const Message&)> on_message;

    void show_warning(QWidget*, const QString& title, const QString& text) override
    {
        record({QStringLiteral("warning"), title, text});
    }
    void show_information(QWidget*, const QString& title, const QString& text) override
    {
        record({QStringLiteral("information"), title, text});
    }
    void show_error(QWidget*, const QString& title, const QString& text) override
    {
        record({QStringLiteral("error"), title, text});
    }
    bool ask_yes_no(QWidget*, const QString& title, const QString& text) override
    {
        record({QStringLiteral("question"), title, text});
        return take(yes_no_answers, false);
    }
    int ask_choice(QWidget*, const QString& title, const QString& text, const QStringList& buttons) override
    {
        choice_buttons.push_back(buttons);
        record({QStringLiteral("choice"), title, text});
        return take(choice_answers, static_cast<int>(buttons.size()) - 1);
    }
    std::optional<QString> ask_text(QWidget*, const QString& title, const QString& label, const QString&) override
    {
        record({QStringLiteral("text"), title, label});
        const QString entered = take(texts_to_enter, QString());
        return entered.isNull() ? std::nullopt : std::optional<QString>(entered);
    }
    QStringList choose_files_to_open(QWidget*, const QString& title, const QList<FileFilter>& filters) override
    {
        dialogs.push_back({QStringLiteral("open"), title, filters, {}, {}});
        return take(files_to_open, QStringList());
    }
    std::optional<QString> choose_file_to_save(QWidget*, const QString& title, const QString& default_suffix,
                                               const QString& proposed_name, const QList<FileFilter>& filters) override
    {
        dialogs.push_back({QStringLiteral("save"), title, filters, default_suffix, proposed_name});
        const QString name = take(files_to_save, QString());
        return name.isEmpty() ? std::nullopt : std::optional<QString>(name);
    }
    std::optional<QString> open_file(const QString& path) override
    {
        opened_files.push_back(path);
        return open_file_failure;
    }
    void open_web_page(const QUrl& url) override { opened_pages.push_back(url); }

private:
    void record(const Message& message)
    {
        messages.push_back(message);
        if (on_message) {
            on_message(message);
        }
    }

    template <typename T>
    static T take(std::deque<T>& queue, T fallback)
    {
        if (queue.empty()) {
            return fallback;
        }
        T value = std::move(queue.front());
        queue.pop_front();
        return value;
    }
};
