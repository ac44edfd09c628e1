#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

// The ordinary words of Italian and English, from the word lists Debian installs (packages witalian
// and wamerican): a word of a claim that neither holds is a specialist term ("colchicina",
// "norovirus", "epidurale"), which the cited place must hold too, in either language.
namespace citations {

class WordLists {
public:
    // The lists as installed, read once on first use; empty when either is missing.
    static const WordLists& installed();
    // Where the installed lists are looked for.
    static QStringList installed_paths();

    WordLists() = default;
    // Reads each file, one word a line; `available` only when every file was read.
    explicit WordLists(const QStringList& paths);

    bool available() const { return available_; }
    // Whether a folded word (see Token::norm) is an ordinary word, also as an Italian verb with a
    // pronoun attached ("riutilizzarli", "somministrarla").
    bool ordinary(const QString& folded_word) const;

private:
    QSet<QString> words_;
    bool available_ = false;
};

}  // namespace citations
