#include "app/answers/export_formats.h"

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

std::optional<QString> commit(QSaveFile& file)
{
    if (!file.commit()) {
        return file.errorString();
    }
    return std::nullopt;
}

}  // namespace

std::optional<QString> write_html_file(const QString& path, const std::vector<TextPiece>& pieces,
                                       const QString& title)
{
    QTextDocument document;
    render_pieces(&document, pieces);
    // After the Markdown, which starts the document afresh.
    document.setMetaInformation(QTextDocument::DocumentTitle, title);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return file.errorString();
    }
    const QByteArray bytes = document.toHtml().toUtf8();
    if (file.write(bytes) != bytes.size()) {
        const QString failure = file.errorString();
        file.cancelWriting();
        return failure;
    }
    return commit(file);
}

std::optional<QString> write_pdf_file(const QString& path, const std::vector<TextPiece>& pieces, const QString& title,
                                      const QDateTime& exported_at)
{
    QTextDocument body;
    body.setDefaultFont(print_font(10));
    render_pieces(&body, pieces);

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
    cursor.insertText(QString::fromUtf8(texts::export_date)
                          .arg(exported_at.toString(QStringLiteral("dd/MM/yyyy")),
                               exported_at.toString(QStringLiteral("HH:mm"))),
                      date);
    cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
    cursor.insertFragment(QTextDocumentFragment(&body));

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return file.errorString();
    }
    {
        QPdfWriter writer(&file);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setResolution(300);
        writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
        writer.setTitle(title);
        writer.setCreator(QString::fromUtf8(texts::app_name));
        page.print(&writer);
    }
    if (file.error() != QFileDevice::NoError) {
        const QString failure = file.errorString();
        file.cancelWriting();
        return failure;
    }
    return commit(file);
}
