#include <QDateTime>
#include <QFileInfo>
#include <QSaveFile>

#include "app/frame/background.h"
#include "app/frame/desktop.h"
#include "app/answers/export_formats.h"
#include "app/frame/texts.h"
#include "app/frame/veltaris_app.h"

namespace {

// Writes the text in UTF-8 without byte-order mark, with the platform's line endings. The file
// is replaced only once everything is written, so a failed export leaves an earlier one whole.
// Returns the failure's message, or nothing on success.
std::optional<QString> write_text_file(const QString& path, const QString& content)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        return file.errorString();
    }
    const QByteArray bytes = content.toUtf8();
    if (file.write(bytes) != bytes.size()) {
        const QString failure = file.errorString();
        file.cancelWriting();
        return failure;
    }
    if (!file.commit()) {
        return file.errorString();
    }
    return std::nullopt;
}

}  // namespace

void VeltarisApp::export_results(const QString& content, const QString& default_name, const QString& title,
                                 bool answer)
{
    if (content.trimmed().isEmpty()) {
        return;
    }
    const std::optional<QString> path = desktop_.choose_file_to_save(
        this, QString::fromUtf8(texts::export_title), QString::fromUtf8(texts::export_suffix), default_name,
        {{QString::fromUtf8(texts::filter_markdown), QStringLiteral("*.md")},
         {QString::fromUtf8(texts::filter_text), QStringLiteral("*.txt")},
         {QString::fromUtf8(texts::filter_html), QStringLiteral("*.html")},
         {QString::fromUtf8(texts::filter_pdf_export), QStringLiteral("*.pdf")}});
    if (!path) {
        return;
    }
    // The format follows the extension, which the dialog takes from the chosen filter when none is typed.
    const QString suffix = QFileInfo(*path).suffix().toLower();
    // Rendering and printing a long answer take seconds: they run on a worker, in a document of its
    // own, while the window stays free.
    run_in_background(
        this, background_posts_,
        [path = *path, suffix, content, title, answer, exported_at = QDateTime::currentDateTime()] {
            const std::vector<TextPiece> pieces{{content, answer}};
            if (suffix == QLatin1String("html") || suffix == QLatin1String("htm")) {
                return write_html_file(path, pieces, title);
            }
            if (suffix == QLatin1String("pdf")) {
                return write_pdf_file(path, pieces, title, exported_at);
            }
            return write_text_file(path, content);
        },
        [this](const std::optional<QString>& failure) {
            if (failure) {
                desktop_.show_error(this, QString::fromUtf8(texts::export_failed_title),
                                    QString::fromUtf8(texts::export_failed_text).arg(*failure));
                return;
            }
            desktop_.show_information(this, QString::fromUtf8(texts::export_done_title),
                                      QString::fromUtf8(texts::export_done_text));
        });
}
