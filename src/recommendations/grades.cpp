#include "recommendations/grades.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <string_view>

#include <QRegularExpression>
#include <QStringList>

namespace recommendations::grades {

namespace {

bool is_dash(QChar c)
{
    return c == QChar(0x2010) || c == QChar(0x2011) || c == QChar(0x2012) || c == QChar(0x2013) || c == QChar(0x2014)
           || c == QChar(0x2212);
}

bool is_footnote_mark(QChar c)
{
    return c.isLetterOrNumber() || c == u'*' || c == QChar(0x2020) || c == QChar(0x2021) || c == QChar(0x00A7);
}

// Whether a folded header cell is `word`, perhaps with footnote letters glued to it ("classa") or
// words after it ("class of recommendation", "level (grade)").
bool names(const QString& cell, std::u16string_view word)
{
    if (!QStringView(cell).startsWith(word)) {
        return false;
    }
    const QStringView rest = QStringView(cell).mid(static_cast<qsizetype>(word.size()));
    if (rest.isEmpty()) {
        return true;
    }
    if (rest.front() == u' ' || rest.front() == u'(') {
        return cell.size() <= 60;
    }
    return rest.size() <= 2 && std::all_of(rest.begin(), rest.end(), is_footnote_mark);
}

bool names_any(const QString& cell, std::initializer_list<std::u16string_view> words)
{
    return std::any_of(words.begin(), words.end(), [&](std::u16string_view word) { return names(cell, word); });
}

QStringList words_of(const QString& folded)
{
    QString spaced = folded;
    for (QChar& c : spaced) {
        if (!c.isLetterOrNumber()) {
            c = u' ';
        }
    }
    return spaced.split(u' ', Qt::SkipEmptyParts);
}

bool one_of(const QString& word, std::initializer_list<std::u16string_view> words)
{
    return std::any_of(words.begin(), words.end(), [&](std::u16string_view w) { return QStringView(word) == w; });
}

std::optional<Grade> esc_class(const QString& cell)
{
    static const std::array<std::pair<std::u16string_view, Strength>, 4> classes{
        {{u"i", Strength::i}, {u"iia", Strength::iia}, {u"iib", Strength::iib}, {u"iii", Strength::iii}}};
    for (const auto& [name, strength] : classes) {
        if (QStringView(cell) == name) {
            return Grade{Scheme::esc, strength};
        }
    }
    return std::nullopt;
}

std::optional<Grade> acc_class(const QString& cell)
{
    const QStringList words = words_of(cell);
    if (words.isEmpty()) {
        return std::nullopt;
    }
    if (words.size() == 1 && one_of(words[0], {u"1", u"2a", u"2b"})) {
        const Strength strength = words[0] == u"1" ? Strength::i : words[0] == u"2a" ? Strength::iia : Strength::iib;
        return Grade{Scheme::acc_aha, strength};
    }
    // "3: No Benefit", "3: Harm", "3 (No benefit)", "3-Harm".
    const QString rest = words.mid(1).join(u' ');
    if (words[0] == u"3" && (rest == u"no benefit" || rest == u"harm")) {
        return Grade{Scheme::acc_aha, Strength::iii};
    }
    return std::nullopt;
}

// "Strong for", "Strong recommendation against", "Conditional", "Forte a favore", "Debole contro",
// "Positiva forte", "Negativa debole".
std::optional<Grade> grade_strength(const QString& cell, bool against)
{
    if (cell.size() > 60) {
        return std::nullopt;
    }
    std::optional<bool> strong;
    std::optional<bool> negative;
    for (const QString& word : words_of(cell)) {
        if (one_of(word, {u"strong", u"forte"})) {
            strong = true;
        } else if (one_of(word, {u"weak", u"conditional", u"condizionata", u"condizionale", u"debole"})) {
            strong = false;
        } else if (one_of(word, {u"for", u"favour", u"favor", u"favore", u"positiva", u"positive"})) {
            negative = false;
        } else if (one_of(word, {u"against", u"contro", u"negativa", u"negative"})) {
            negative = true;
        } else if (!one_of(word, {u"recommendation", u"raccomandazione", u"a", u"in", u"of", u"the", u"di", u"per"})) {
            return std::nullopt;
        }
    }
    if (!strong) {
        return std::nullopt;
    }
    const bool opposed = negative.value_or(against);
    const Strength strength = *strong ? (opposed ? Strength::iii : Strength::i)
                                      : (opposed ? Strength::iib : Strength::iia);
    return Grade{Scheme::grade, strength};
}

bool grade_certainty(const QString& cell)
{
    if (cell.size() > 60) {
        return false;
    }
    // Certainty drawn as circles, "⨁⨁⨁◯": filled ones count the rating.
    bool rated = cell.contains(QChar(0x2295)) || cell.contains(QChar(0x2A01));
    for (const QString& word : words_of(cell)) {
        if (one_of(word,
                   {u"high", u"moderate", u"low", u"very", u"alta", u"elevata", u"moderata", u"bassa", u"molto"})) {
            rated = true;
        } else if (!one_of(word, {u"certainty", u"quality", u"evidence", u"of", u"the", u"certezza", u"qualita",
                                  u"delle", u"della", u"prove", u"di", u"evidenza", u"livello"})) {
            return false;
        }
    }
    return rated;
}

}  // namespace

QString fold(QStringView text)
{
    const QString decomposed = text.toString().normalized(QString::NormalizationForm_KD);
    QString folded;
    folded.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.isMark()) {
            continue;
        }
        if (c.isSpace()) {
            if (!folded.isEmpty() && folded.back() != u' ') {
                folded += u' ';
            }
            continue;
        }
        folded += is_dash(c) ? QChar(u'-') : c.toLower();
    }
    if (folded.endsWith(u' ')) {
        folded.chop(1);
    }
    return folded;
}

Column header_column(QStringView cell)
{
    const QString folded = fold(cell);
    if (names_any(folded, {u"class", u"classe", u"cor", u"strength", u"forza", u"grado", u"grade of recommendation"})) {
        return Column::recommendation_class;
    }
    if (names_any(folded,
                  {u"level", u"livello", u"loe", u"certainty", u"certezza", u"quality", u"qualita", u"evidence"})) {
        return Column::level;
    }
    if (folded.startsWith(u"recommendation") || folded.startsWith(u"raccomandazion")) {
        return Column::recommendation;
    }
    return Column::other;
}

std::optional<Grade> read_class(QStringView cell, bool against)
{
    const QString folded = fold(cell);
    if (auto grade = esc_class(folded)) {
        return grade;
    }
    if (auto grade = acc_class(folded)) {
        return grade;
    }
    return grade_strength(folded, against);
}

bool is_level(QStringView cell, Scheme scheme)
{
    QString folded = fold(cell);
    switch (scheme) {
    case Scheme::esc:
        return one_of(folded, {u"a", u"b", u"c"});
    case Scheme::acc_aha:
        folded.remove(u' ');
        return one_of(folded, {u"a", u"b", u"c", u"b-r", u"b-nr", u"c-ld", u"c-eo"});
    case Scheme::grade:
        return grade_certainty(folded);
    case Scheme::wording:
        return folded.isEmpty();
    }
    return false;
}

std::optional<Wording> read_wording(QStringView sentence)
{
    // The opening sentence only, before any list it opens: the words inside its items grade nothing,
    // but for the one each item opens with ("If X: • give ...", "• perform ...").
    QStringView opening = sentence.left(400);
    // A numbered paragraph that opens with a statement ("An unlicensed medicine is ...") and only
    // later says what "should" be done is an explanation, not a recommendation: only its first
    // sentence grades it.
    static const QRegularExpression& sentence_end = *new QRegularExpression(
        QStringLiteral("(?<=[a-z)\\]])\\.(?:\\d[\\d,\\-\u2013]*)?\\s+(?=[A-Z\u201C\"])"));
    if (const QRegularExpressionMatch end = sentence_end.match(opening); end.hasMatch()) {
        opening = opening.left(end.capturedStart() + 1);
    }
    QStringList first_item;
    if (const qsizetype item = opening.indexOf(QChar(0x2022)); item >= 0) {
        first_item = fold(opening.mid(item + 1)).split(u' ', Qt::SkipEmptyParts);
        opening = opening.left(item);
    }
    const QStringList words = fold(opening).split(u' ', Qt::SkipEmptyParts);
    const auto strong = [] { return Wording{QStringLiteral("strong"), Strength::i}; };
    const auto conditional = [] { return Wording{QStringLiteral("conditional"), Strength::iia}; };
    const auto against = [] { return Wording{QStringLiteral("against"), Strength::iii}; };
    // A word without the punctuation after it: "offer:" is "offer".
    const QStringList* read = &words;
    const auto at = [&](qsizetype i) {
        QString word = i < read->size() ? (*read)[i] : QString();
        while (!word.isEmpty() && (word.back() == u':' || word.back() == u',' || word.back() == u';')) {
            word.chop(1);
        }
        return word;
    };
    // The wording of the clause that starts at words[i]: "Offer ...", "consider ...", "do not ...".
    const auto directive = [&](qsizetype i) -> std::optional<Wording> {
        // "Immediately assess ...", "carefully titrate ...", "either seek ...": the verb after it.
        if (one_of(at(i), {u"either", u"also", u"always", u"immediately", u"urgently", u"promptly", u"carefully",
                           u"clearly", u"routinely", u"regularly", u"initially"})) {
            ++i;
        }
        const QString first = at(i);
        const QString second = at(i + 1);
        if ((first == u"do" && second == u"not") || (first == u"non" && second == u"si") || first == u"avoid") {
            return against();
        }
        if (first == u"si" && second == u"raccomanda") {
            return at(i + 2) == u"di" && at(i + 3) == u"non" ? against() : strong();
        }
        if (one_of(first, {u"consider", u"considerare"}) || (first == u"si" && second == u"suggerisce")
            || (first == u"only" && second == u"consider") || (first == u"think" && second == u"about")) {
            return conditional();
        }
        if (first == u"use" && second == u"of") {
            return std::nullopt;
        }
        // "Be aware that ...", "be alert to ...": what the reader is told to keep in mind.
        if (first == u"be" && one_of(second, {u"aware", u"alert", u"cautious"})) {
            return strong();
        }
        if (one_of(first, {u"offer",       u"use",         u"give",     u"measure",       u"refer",       u"advise",
                           u"ensure",      u"discuss",     u"start",    u"stop",          u"continue",    u"assess",
                           u"explain",     u"treat",       u"monitor",  u"arrange",       u"provide",     u"check",
                           u"encourage",   u"tell",        u"review",   u"reassess",      u"prescribe",   u"diagnose",
                           u"record",      u"perform",     u"repeat",   u"confirm",       u"identify",    u"inform",
                           u"take",        u"seek",        u"only",     u"try",           u"address",     u"administer",
                           u"evaluate",    u"ask",         u"involve",  u"document",      u"investigate", u"carry",
                           u"support",     u"agree",       u"follow",   u"maintain",      u"test",        u"include",
                           u"manage",      u"deliver",     u"reassure", u"exclude",       u"put",         u"titrate",
                           u"communicate", u"establish",   u"enrol",    u"contact",       u"raise",       u"admit",
                           u"return",      u"screen",      u"help",     u"determine",     u"obtain",      u"resolve",
                           u"initiate",    u"cover",       u"increase", u"reduce",        u"reverse",     u"transfer",
                           u"withdraw",    u"switch",      u"plan",     u"share",         u"undertake",   u"request",
                           u"keep",        u"discontinue", u"offrire",  u"somministrare", u"utilizzare",  u"usare",
                           u"trattare",    u"valutare"})) {
            return strong();
        }
        return std::nullopt;
    };
    if (words.size() < 2) {
        return std::nullopt;
    }
    if (auto wording = directive(0)) {
        return wording;
    }
    const auto item_wording = [&]() -> std::optional<Wording> {
        if (first_item.isEmpty() || !opening.trimmed().endsWith(u':')) {
            return std::nullopt;
        }
        read = &first_item;
        auto wording = directive(0);
        read = &words;
        return wording;
    };
    // "For people ..., consider ...", "If ..., refer ...", "Using a person-centred approach, discuss ...":
    // the directive after the opening clause.
    for (qsizetype i = 1; i < words.size() && i < 40; ++i) {
        if (!words[i - 1].endsWith(u',')) {
            continue;
        }
        if (auto wording = directive(words[i] == u"then" || words[i] == u"allora" ? i + 1 : i)) {
            return wording;
        }
    }
    // "The specialist team should offer ...", "Use of a tool could be considered ...", "X is not
    // recommended": the subject's modal gives the strength, as the wording guides of the guideline
    // makers define it ("should" strong, "should be considered" conditional, "should not" against).
    for (qsizetype i = 1; i + 1 < words.size() && i < 40; ++i) {
        const QString& word = words[i];
        const QString& next = words[i + 1];
        const bool considered = (next == u"be" && at(i + 2).startsWith(u"considered")) || next == u"consider";
        if (one_of(word, {u"should", u"must"})) {
            if (next == u"not") {
                return against();
            }
            return considered ? conditional() : strong();
        }
        if (one_of(word, {u"could", u"can", u"may"}) && considered) {
            return conditional();
        }
        if (one_of(word, {u"is", u"are"})) {
            if (next == u"not" && at(i + 2).startsWith(u"recommended")) {
                return against();
            }
            if (next.startsWith(u"recommended")) {
                return strong();
            }
        }
    }
    return item_wording();
}

}  // namespace recommendations::grades
