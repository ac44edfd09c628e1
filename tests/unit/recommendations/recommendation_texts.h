#pragma once

#include <vector>

#include <QString>
#include <QStringList>

#include "page_texts.h"

// Document texts as the reader writes them: PDF pages between their markers, lines joined.
namespace recommendation_texts {

using ::pdf_pages;

inline QString lines(const QStringList& lines) { return lines.join(u'\n'); }

}  // namespace recommendation_texts
