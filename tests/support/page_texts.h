#pragma once

#include <vector>

#include <QString>

// PDF pages as the reader writes them, each between its markers, numbered from `first`.
inline QString pdf_pages(const QString& filename, const std::vector<QString>& pages, int first = 1)
{
    QString text;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        text += QStringLiteral("\n--- INIZIO PAGINA %1 DI %2 ---\n%3\n--- FINE PAGINA %1 DI %2 ---\n")
                    .arg(static_cast<int>(i) + first)
                    .arg(filename, pages[i]);
    }
    return text;
}
