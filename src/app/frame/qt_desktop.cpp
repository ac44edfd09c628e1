#include "app/frame/qt_desktop.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

namespace {

QStringList name_filters(const QList<FileFilter>& filters)
{
    QStringList result;
    for (const FileFilter& filter : filters) {
        result << QStringLiteral("%1 (%2)").arg(filter.name, filter.patterns);
    }
    return result;
}

void show_box(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text)
{
    QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

}  // namespace

void QtDesktop::show_warning(QWidget* parent, const QString& title, const QString& text)
{
    show_box(parent, QMessageBox::Warning, title, text);
}

void QtDesktop::show_information(QWidget* parent, const QString& title, const QString& text)
{
    show_box(parent, QMessageBox::Information, title, text);
}

void QtDesktop::show_error(QWidget* parent, const QString& title, const QString& text)
{
    show_box(parent, QMessageBox::Critical, title, text);
}

bool QtDesktop::ask_yes_no(QWidget* parent, const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, parent);
    box.setTextFormat(Qt::PlainText);
    return box.exec() == QMessageBox::Yes;
}

int QtDesktop::ask_choice(QWidget* parent, const QString& title, const QString& text, const QStringList& buttons)
{
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::NoButton, parent);
    box.setTextFormat(Qt::PlainText);
    QList<QAbstractButton*> added;
    for (qsizetype index = 0; index < buttons.size(); ++index) {
        const bool last = index + 1 == buttons.size();
        added << box.addButton(buttons[index], last ? QMessageBox::RejectRole : QMessageBox::AcceptRole);
    }
    if (!added.isEmpty()) {
        box.setDefaultButton(static_cast<QPushButton*>(added.front()));
        box.setEscapeButton(added.back());
    }
    box.exec();
    const qsizetype pressed = added.indexOf(box.clickedButton());
    return pressed < 0 ? static_cast<int>(buttons.size()) - 1 : static_cast<int>(pressed);
}

std::optional<QString> QtDesktop::ask_text(QWidget* parent, const QString& title, const QString& label,
                                           const QString& initial)
{
    bool accepted = false;
    const QString entered = QInputDialog::getText(parent, title, label, QLineEdit::Normal, initial, &accepted);
    return accepted ? std::optional<QString>(entered) : std::nullopt;
}

QStringList QtDesktop::choose_files_to_open(QWidget* parent, const QString& title, const QList<FileFilter>& filters)
{
    QFileDialog dialog(parent, title);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilters(name_filters(filters));
    if (dialog.exec() != QDialog::Accepted) {
        return {};
    }
    return dialog.selectedFiles();
}

std::optional<QString> QtDesktop::choose_file_to_save(QWidget* parent, const QString& title,
                                                      const QString& default_suffix, const QString& proposed_name,
                                                      const QList<FileFilter>& filters)
{
    QFileDialog dialog(parent, title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(default_suffix);
    const QStringList names = name_filters(filters);
    dialog.setNameFilters(names);
    dialog.selectFile(proposed_name);
    // A name typed without extension takes the chosen filter's.
    const auto suffix_of = [&](const QString& selected) {
        const qsizetype index = names.indexOf(selected);
        const QString pattern = index < 0 ? QString() : filters[index].patterns.section(u' ', 0, 0);
        return pattern.startsWith(QLatin1String("*.")) ? pattern.mid(2) : default_suffix;
    };
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&](const QString& selected) { dialog.setDefaultSuffix(suffix_of(selected)); });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    QString path = dialog.selectedFiles().constFirst();
    // The proposed name, left as it was, follows the chosen filter too.
    const QFileInfo chosen(path);
    const QString suffix = suffix_of(dialog.selectedNameFilter());
    if (chosen.fileName() == proposed_name && !suffix.isEmpty() && chosen.suffix() != suffix) {
        path = chosen.dir().filePath(chosen.completeBaseName() + u'.' + suffix);
    }
    return path;
}

std::optional<QString> QtDesktop::open_file(const QString& path)
{
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(path))) {
        return std::nullopt;
    }
    return QStringLiteral("il sistema non ha trovato un'applicazione associata a questo tipo di file "
                          "o non è riuscito ad avviarla.");
}

void QtDesktop::open_web_page(const QUrl& url) { QDesktopServices::openUrl(url); }
