#pragma once

#include <vector>

#include <QString>
#include <QStringView>

// The words, numbers and signs of a text, normalised the same way for an answer and for the
// documents it cites: compatibility forms and ligatures unfolded, accents and case dropped, words
// broken across lines by a hyphen joined again, decimal commas and thousands separators read.
namespace citations {

struct Token {
    enum class Type : unsigned char { word, number, sign };

    QString norm;  // words folded; numbers as plain decimals ("1,5" -> "1.5", "1.000" -> "1000")
    QString key;   // words as spelled across Italian and English (see spelling_key); else norm
    qsizetype begin = 0;
    qsizetype end = 0;
    Type type = Type::word;
    bool upper = false;  // a word written in capitals, as class numerals are
};

std::vector<Token> tokenize(QStringView text);

// Calls visit(token) for each token, without keeping them.
template <typename Visit>
void for_each_token(QStringView text, Visit visit, bool with_key = true);

// The key of a token's norm (see Token::key).
QString key_of(const QString& norm, Token::Type type);

// A folded word spelled so that the Italian and English forms of an international drug name meet:
// "metformina" and "metformin", "eparina" and "heparin", "alteplasi" and "alteplase".
QString spelling_key(const QString& folded_word);

namespace detail {
// Reads the token that starts at or after `position`; false at the end of the text. Without
// `with_key`, the key is left empty for the caller to derive from the norm.
bool next_token(QStringView text, qsizetype& position, Token& token, bool with_key = true);
}  // namespace detail

template <typename Visit>
void for_each_token(QStringView text, Visit visit, bool with_key)
{
    qsizetype position = 0;
    Token token;
    while (detail::next_token(text, position, token, with_key)) {
        visit(token);
    }
}

}  // namespace citations
