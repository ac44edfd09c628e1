#include "citation_check/tokens.h"

#include <QHash>
#include <QStringList>

namespace citations {

namespace {

bool is_ignorable(QChar c)
{
    return c == QChar(0x00AD) || c == QChar(0x200B) || c == QChar(0x200C) || c == QChar(0x200D) || c == QChar(0xFEFF);
}

bool is_hyphen(QChar c) { return c == u'-' || c == QChar(0x2010) || c == QChar(0x2011); }

bool is_blank(QChar c) { return c == u' ' || c == u'\t' || c == QChar(0x00A0); }

// Two dots or more in a row are the leaders and rules that column layouts draw ("..  ..", "...."),
// not a sentence's end.
bool is_leader(QStringView text, qsizetype position)
{
    return text[position] == u'.'
           && ((position + 1 < text.size() && text[position + 1] == u'.')
               || (position > 0 && text[position - 1] == u'.'));
}

int digit_of(QChar c)
{
    const int value = c.digitValue();
    return value >= 0 && value <= 9 ? value : -1;
}

bool is_word_char(QChar c) { return c.isLetter() || c.isMark(); }

// Whether a blank at `position` separates thousands: after one to three digits (or a previous
// group of three) and before exactly three digits.
bool is_thousands_blank(QStringView text, qsizetype position, const QStringList& groups)
{
    const QChar c = text[position];
    if (groups.size() != 1 || groups.front().isEmpty() || groups.front().size() > 3 || groups.front() == u"0"
        || !(c == u' ' || c == QChar(0x00A0) || c == QChar(0x2009) || c == QChar(0x202F))) {
        return false;
    }
    if (position + 3 >= text.size()) {
        return false;
    }
    for (qsizetype i = 1; i <= 3; ++i) {
        if (digit_of(text[position + i]) < 0) {
            return false;
        }
    }
    return position + 4 >= text.size()
           || (digit_of(text[position + 4]) < 0 && text[position + 4] != u'.' && text[position + 4] != u',');
}

// Where a word broken by a hyphen at the end of a line goes on: the position of the first letter
// of the next line when that letter is lower case, else -1.
qsizetype continuation(QStringView text, qsizetype hyphen)
{
    qsizetype position = hyphen + 1;
    while (position < text.size() && is_blank(text[position])) {
        ++position;
    }
    if (position < text.size() && text[position] == u'\r') {
        ++position;
    }
    if (position >= text.size() || text[position] != u'\n') {
        return -1;
    }
    ++position;
    while (position < text.size() && is_blank(text[position])) {
        ++position;
    }
    return position < text.size() && text[position].isLower() ? position : -1;
}

QString folded(QString raw)
{
    bool ascii = true;
    for (const QChar c : raw) {
        if (c.unicode() >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii) {
        return std::move(raw).toLower();
    }
    const QString decomposed = raw.normalized(QString::NormalizationForm_KD);
    QString kept;
    kept.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing) {
            kept += c;
        }
    }
    return kept.toCaseFolded();
}

// "1.000" and "1,000" are a thousand, "1,5" and "1.5" one and a half, "0,125" an eighth.
QString plain_number(const QStringList& groups)
{
    if (groups.size() == 1) {
        QString digits = groups.front();
        while (digits.size() > 1 && digits.front() == u'0') {
            digits.remove(0, 1);
        }
        return digits;
    }
    bool thousands = groups.front().size() <= 3 && groups.front() != QLatin1String("0");
    for (qsizetype i = 1; i < groups.size() && thousands; ++i) {
        thousands = groups[i].size() == 3;
    }
    if (thousands) {
        return plain_number({groups.join(QString())});
    }
    QString whole = plain_number({QStringList(groups.begin(), groups.end() - 1).join(QString())});
    QString fraction = groups.back();
    while (!fraction.isEmpty() && fraction.back() == u'0') {
        fraction.chop(1);
    }
    return fraction.isEmpty() ? whole : whole + u'.' + fraction;
}

}  // namespace

QString spelling_key(const QString& word)
{
    QString s = word;
    if (s.startsWith(u'h')) {
        s.remove(0, 1);
    }
    // British "haemodynamic", "oedema" are spelled as Italian "emodinamico", "edema".
    s.replace(QLatin1String("ae"), QLatin1String("e"));
    s.replace(QLatin1String("oe"), QLatin1String("e"));
    s.replace(QLatin1String("ph"), QLatin1String("f"));
    s.replace(QLatin1String("th"), QLatin1String("t"));
    s.replace(QLatin1String("ch"), QLatin1String("c"));
    s.replace(QLatin1String("ct"), QLatin1String("t"));
    s.replace(u'k', u'c');
    s.replace(u'y', u'i');
    s.replace(u'x', u's');
    QString collapsed;
    collapsed.reserve(s.size());
    for (const QChar c : s) {
        if (collapsed.isEmpty() || collapsed.back() != c) {
            collapsed += c;
        }
    }
    if (collapsed.size() > 5 && collapsed.back() == u's') {
        collapsed.chop(1);
    }
    if (collapsed.size() > 4 && QStringView(u"aeio").contains(collapsed.back())) {
        collapsed.chop(1);
    }
    // International names that languages replace by another name, not by another spelling.
    // Never destroyed: a check still running on a worker while the process ends may read it.
    static const QHash<QString, QString>& same_medicine = *new QHash<QString, QString>{
        {QStringLiteral("acetilsalicilic"), QStringLiteral("aspirin")},
        {QStringLiteral("acetaminofen"), QStringLiteral("paracetamol")},
        {QStringLiteral("epinefrin"), QStringLiteral("adrenalin")},
        {QStringLiteral("norepinefrin"), QStringLiteral("noradrenalin")},
    };
    return same_medicine.value(collapsed, collapsed);
}

QString key_of(const QString& norm, Token::Type type)
{
    return type == Token::Type::word && norm.size() > 4 ? spelling_key(norm) : norm;
}

namespace detail {

bool next_token(QStringView text, qsizetype& position, Token& token, bool with_key)
{
    while (position < text.size()
           && (text[position].isSpace() || is_ignorable(text[position]) || is_leader(text, position))) {
        ++position;
    }
    if (position >= text.size()) {
        return false;
    }
    token.begin = position;
    const QChar first = text[position];
    if (is_word_char(first)) {
        // Most words are one run of letters: taken whole, without copying letter by letter.
        qsizetype end = position;
        while (end < text.size() && is_word_char(text[end])) {
            ++end;
        }
        QString raw = text.mid(position, end - position).toString();
        position = end;
        while (position < text.size()) {
            const QChar c = text[position];
            if (is_word_char(c)) {
                raw += c;
                ++position;
            } else if (is_ignorable(c)) {
                // A soft hyphen at the end of a line is where the typesetter broke the word.
                const qsizetype next = c == QChar(0x00AD) ? continuation(text, position) : -1;
                position = next < 0 ? position + 1 : next;
            } else if (is_hyphen(c) && !raw.isEmpty()) {
                const qsizetype next = continuation(text, position);
                if (next < 0) {
                    break;
                }
                position = next;
            } else {
                break;
            }
        }
        token.type = Token::Type::word;
        token.upper = first.isUpper();
        token.norm = folded(std::move(raw));
        token.key = with_key ? key_of(token.norm, token.type) : QString();
    } else if (digit_of(first) >= 0) {
        QStringList groups{QString()};
        while (position < text.size()) {
            const QChar c = text[position];
            if (const int digit = digit_of(c); digit >= 0) {
                groups.back() += QChar(u'0' + digit);
                ++position;
            } else if ((c == u'.' || c == u',') && position + 1 < text.size() && digit_of(text[position + 1]) >= 0) {
                groups.append(QString());
                ++position;
            } else if (is_thousands_blank(text, position, groups)) {
                // "250 000": a blank between groups of three digits.
                groups.back() += text.mid(position + 1, 3).toString();
                position += 4;
            } else {
                break;
            }
        }
        token.type = Token::Type::number;
        token.upper = false;
        token.norm = plain_number(groups);
        token.key = with_key ? token.norm : QString();
    } else {
        ++position;
        if (first.isHighSurrogate() && position < text.size() && text[position].isLowSurrogate()) {
            ++position;
        }
        QString sign = text.mid(token.begin, position - token.begin).toString();
        if (first.unicode() >= 0x80) {
            sign = sign.normalized(QString::NormalizationForm_KD);
        }
        // A control character is a glyph that the PDF's font left unmapped; in the guidelines' text
        // it stands where a dash was printed ("12\x0224 h" is "12-24 h").
        if (sign.size() == 1
            && (is_hyphen(sign[0]) || sign[0] == QChar(0x2012) || sign[0] == QChar(0x2013) || sign[0] == QChar(0x2014)
                || sign[0] == QChar(0x2212) || sign[0].category() == QChar::Other_Control)) {
            sign = QStringLiteral("-");
        }
        token.type = Token::Type::sign;
        token.upper = false;
        token.norm = sign;
        token.key = with_key ? sign : QString();
    }
    token.end = position;
    return true;
}

}  // namespace detail

std::vector<Token> tokenize(QStringView text)
{
    std::vector<Token> tokens;
    for_each_token(text, [&tokens](const Token& token) { tokens.push_back(token); });
    return tokens;
}

}  // namespace citations
