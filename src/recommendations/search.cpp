#include "recommendations/search.h"

#include "citation_check/tokens.h"

namespace recommendations {

namespace {

void append_words(QString& words, QStringView text)
{
    citations::for_each_token(text, [&](const citations::Token& token) {
        if (token.type != citations::Token::Type::sign) {
            words += token.key;
            words += u' ';
        }
    });
}

}  // namespace

QString search_words(const Recommendation& recommendation)
{
    QString words(1, u' ');
    append_words(words, recommendation.text);
    append_words(words, recommendation.topic);
    for (const QString& drug : recommendation.drugs) {
        append_words(words, drug);
    }
    return words;
}

std::vector<QString> query_words(QStringView typed)
{
    std::vector<QString> words;
    citations::for_each_token(typed, [&](const citations::Token& token) {
        if (token.type != citations::Token::Type::sign) {
            words.push_back(u' ' + token.key);
        }
    });
    return words;
}

bool matches(const QString& words, const std::vector<QString>& query)
{
    for (const QString& word : query) {
        if (!words.contains(word)) {
            return false;
        }
    }
    return true;
}

}  // namespace recommendations
