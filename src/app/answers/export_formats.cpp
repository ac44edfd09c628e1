#include "app/answers/export_formats.h"

#include <algorithm>

#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include "app/frame/texts.h"
#include "app/frame/theme.h"

namespace {

// Printed pages are white: the document keeps the text colours of no theme.
QFont print_font(int point_size, bool bold = false)
{
    QFont font(QString::fromUtf8(theme::font_family));
    font.setPointSize(point_size);
    font.setBold(bold);
    return font;
}

ExportOutcome failed(const QFileDevice& file) { return {ExportOutcome::End::failed, file.errorString()}; }

ExportOutcome stopped(QSaveFile& file)
{
    file.cancelWriting();
    return {ExportOutcome::End::stopped, QString()};
}

// Writes the bytes and replaces the file with them, unless the export was stopped meanwhile.
ExportOutcome write_and_commit(QSaveFile& file, const QByteArray& bytes, const ExportProgress& progress)
{
    if (file.write(bytes) != bytes.size()) {
        const ExportOutcome outcome = failed(file);
        file.cancelWriting();
        return outcome;
    }
    if (progress.stop) {
        return stopped(file);
    }
    return file.commit() ? ExportOutcome{} : failed(file);
}

// Renders the pieces, telling how far it got; false when stopped.
bool render_followed(QTextDocument* document, const std::vector<TextPiece>& pieces, ExportProgress& progress)
{
    qsizetype characters = 0;
    for (const TextPiece& piece : pieces) {
        characters += piece.text.size();
    }
    return render_pieces(document, pieces, [&](qsizetype rendered) {
        progress.rendered = static_cast<int>(1000 * rendered / std::max<qsizetype>(characters, 1));
        return !progress.stop;
    });
}

// A PDF writer that counts the pages as they are printed and ends the printing once the export is
// stopped: QTextDocument::print asks it for each new page, and stops when one is refused.
class FollowedPdfWriter final : public QPdfWriter {
public:
    FollowedPdfWriter(QIODevice* device, ExportProgress& progress) : QPdfWriter(device), progress_(progress) {}

    bool newPage() override
    {
        if (progress_.stop) {
            return false;
        }
        ++progress_.pages_printed;
        return QPdfWriter::newPage();
    }

private:
    ExportProgress& progress_;
};

}  // namespace

ExportOutcome write_text_file(const QString& path, const QString& content, ExportProgress& progress)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        return failed(file);
    }
    return write_and_commit(file, content.toUtf8(), progress);
}

ExportOutcome write_bytes_file(const QString& path, const QByteArray& bytes, ExportProgress& progress)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return failed(file);
    }
    return write_and_commit(file, bytes, progress);
}

ExportOutcome write_html_file(const QString& path, const std::vector<TextPiece>& pieces, const QString& title,
                              ExportProgress& progress)
{
    QTextDocument document;
    if (!render_followed(&document, pieces, progress)) {
        return {ExportOutcome::End::stopped, QString()};
    }
    // After the Markdown, which starts the document afresh.
    document.setMetaInformation(QTextDocument::DocumentTitle, title);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return failed(file);
    }
    return write_and_commit(file, document.toHtml().toUtf8(), progress);
}

ExportOutcome write_pdf_file(const QString& path, const std::vector<TextPiece>& pieces, const QString& title,
                             const QDateTime& exported_at, ExportProgress& progress)
{
    QTextDocument body;
    body.setDefaultFont(print_font(10));
    if (!render_followed(&body, pieces, progress)) {
        return {ExportOutcome::End::stopped, QString()};
    }

    QTextDocument page;
    page.setDefaultFont(print_font(10));
    page.setMetaInformation(QTextDocument::DocumentTitle, title);
    QTextCursor cursor(&page);
    QTextCharFormat heading;
    heading.setFont(print_font(16, true));
    cursor.insertText(title, heading);
    QTextCharFormat date;
    date.setFont(print_font(9));
    cursor.insertBlock(QTextBlockFormat(), date);
    cursor.insertText(
        QString::fromUtf8(texts::export_date)
            .arg(exported_at.toString(QStringLiteral("dd/MM/yyyy")), exported_at.toString(QStringLiteral("HH:mm"))),
        date);
    cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
    cursor.insertFragment(QTextDocumentFragment(&body));

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return failed(file);
    }
    {
        FollowedPdfWriter writer(&file, progress);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setResolution(300);
        writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
        writer.setTitle(title);
        writer.setCreator(QString::fromUtf8(texts::app_name));
        page.print(&writer);
    }
    if (progress.stop) {
        return stopped(file);
    }
    if (file.error() != QFileDevice::NoError) {
        const ExportOutcome outcome = failed(file);
        file.cancelWriting();
        return outcome;
    }
    return file.commit() ? ExportOutcome{} : failed(file);
}
