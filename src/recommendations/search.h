#pragma once

#include <vector>

#include <QString>
#include <QStringView>

#include "recommendations/recommendation.h"

// Finding recommendations by the words typed: accents and case folded, and the Italian and English
// spellings of a medicine's international name meeting ("metformina" finds "metformin"), as the
// claim check reads them.
namespace recommendations {

// The words of a recommendation's text, topic and drugs, read once (the finding fills
// Recommendation::words with them): " key key key ".
QString search_words(const Recommendation& recommendation);

// The words of what was typed, read the same way.
std::vector<QString> query_words(QStringView typed);

// Whether every word typed starts a word of the recommendation.
bool matches(const QString& words, const std::vector<QString>& query);

}  // namespace recommendations
