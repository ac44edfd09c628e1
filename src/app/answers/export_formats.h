#pragma once

#include <optional>
#include <vector>

#include <QDateTime>
#include <QString>

#include "app/answers/answer_document.h"

// The rendered forms of an exported pane. Each returns the failure's message, or nothing on
// success; the file is replaced only once everything is written.

// A self-contained web page of the rendered pieces, titled `title`.
std::optional<QString> write_html_file(const QString& path, const std::vector<TextPiece>& pieces,
                                       const QString& title);

// The rendered pieces printed on A4, headed by the title and the time of the export.
std::optional<QString> write_pdf_file(const QString& path, const std::vector<TextPiece>& pieces, const QString& title,
                                      const QDateTime& exported_at);
