#include "citation_check/word_lists.h"

#include <array>

#include <QFile>

#include "citation_check/tokens.h"

namespace citations {

const WordLists& WordLists::installed()
{
    // Never destroyed: a check still running on a worker while the process ends may read it.
    static const WordLists& lists = *new WordLists(installed_paths());
    return lists;
}

QStringList WordLists::installed_paths()
{
    return {QStringLiteral("/usr/share/dict/italian"), QStringLiteral("/usr/share/dict/american-english")};
}

WordLists::WordLists(const QStringList& paths)
{
    available_ = !paths.isEmpty();
    for (const QString& path : paths) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            available_ = false;
            continue;
        }
        while (!file.atEnd()) {
            const QString line = QString::fromUtf8(file.readLine()).trimmed();
            // Folded as the tokens of a text are, so that "perché" is found as "perche".
            for_each_token(
                line,
                [&](const Token& token) {
                    if (token.type == Token::Type::word) {
                        words_.insert(token.norm);
                    }
                },
                false);
        }
    }
    if (!available_) {
        words_.clear();
    }
}

bool WordLists::ordinary(const QString& word) const
{
    if (words_.contains(word)) {
        return true;
    }
    // An infinitive or gerund with pronouns after it: "riutilizzarli", "dandogli", "somministrarne".
    static constexpr std::array pronouns{u"glielo", u"gliela", u"glieli", u"gliele", u"gliene", u"gli", u"lo",
                                         u"la",     u"li",     u"le",     u"ne",     u"si",     u"ci",  u"vi"};
    for (const char16_t* pronoun : pronouns) {
        const QStringView ending(pronoun);
        if (word.size() > ending.size() + 3 && QStringView(word).endsWith(ending)) {
            const QString stem = word.left(word.size() - ending.size());
            if (words_.contains(stem) || words_.contains(stem + u'e')) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace citations
