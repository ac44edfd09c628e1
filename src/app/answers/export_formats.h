#pragma once

#include <atomic>
#include <vector>

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include "app/answers/answer_document.h"

// How far an export has got, written by its worker and read by the window, and the window's
// request that it stop.
struct ExportProgress {
    std::atomic<bool> stop = false;
    // Thousandths of the rendering done, then the pages of a PDF printed so far. How many pages
    // there will be is not asked for: laying the document out to count them adds a quarter to
    // the time of the export.
    std::atomic<int> rendered = 0;
    std::atomic<int> pages_printed = 0;
};

// How an export ended. A stopped or failed export leaves the file it was to replace as it was.
struct ExportOutcome {
    enum class End { written, stopped, failed };
    End end = End::written;
    QString failure;  // the system's message, when failed
};

// The text as it is, in UTF-8 without byte-order mark, with the platform's line endings.
ExportOutcome write_text_file(const QString& path, const QString& content, ExportProgress& progress);

// The bytes as they are.
ExportOutcome write_bytes_file(const QString& path, const QByteArray& bytes, ExportProgress& progress);

// A self-contained web page of the rendered pieces, titled `title`.
ExportOutcome write_html_file(const QString& path, const std::vector<TextPiece>& pieces, const QString& title,
                              ExportProgress& progress);

// The rendered pieces printed on A4, headed by the title and the time of the export.
ExportOutcome write_pdf_file(const QString& path, const std::vector<TextPiece>& pieces, const QString& title,
                             const QDateTime& exported_at, ExportProgress& progress);
