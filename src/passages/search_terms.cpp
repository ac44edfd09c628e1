#include "passages/search_terms.h"

#include <algorithm>
#include <iterator>
#include <cctype>

#include "common/utf8.h"
#include "passages/english_terms.h"

namespace passages {

namespace {

// Shorter stems than this match too many unrelated words.
constexpr std::size_t shortest_stem = 5;

constexpr std::string_view function_words[]{
    // Italian
    "che", "chi", "cui", "qual", "con", "per", "tra", "fra", "dal", "dai", "dag", "dei", "del", "della", "delle",
    "dello", "degli", "dalla", "dalle", "dallo", "dagli", "alla", "alle", "allo", "agli", "nel", "nei", "nella",
    "nelle", "nello", "negli", "sul", "sui", "sulla", "sulle", "sullo", "sugli", "una", "uno", "gli", "non", "come",
    "quale", "quali", "quando", "quanto", "quanti", "quante", "quanta", "dove", "cosa", "sono", "sia", "essere",
    "viene", "vengono", "deve", "devono", "puo", "può", "possono", "questo", "questa", "questi", "queste", "quello",
    "quella", "anche", "più", "piu", "meno", "ogni", "tutti", "tutte", "secondo", "linee", "guida", "linea",
    "raccomandato", "raccomandata", "raccomandati", "raccomandate", "perché", "già", "cioè", "ovvero", "oppure", "dopo",
    "prima", "hanno", "stato", "stata",
    // English
    "the", "and", "for", "with", "what", "which", "when", "who", "whom", "how", "does", "did", "are", "was", "were",
    "from", "that", "this", "these", "those", "should", "would", "could", "can", "may", "into", "than", "then", "there",
    "their", "its", "not", "any", "all", "guideline", "guidelines", "recommended", "about", "been", "have", "has",
    "between"};

// Endings of Italian and English inflection and derivation, longest first.
constexpr std::string_view endings[]{
    "azioni", "azione", "amento", "amenti", "imento", "imenti", "ations", "mente", "ation", "zioni", "zione",
    "ativi",  "ativo",  "ativa",  "ative",  "anti",   "enti",   "ante",   "ente",  "ioni",  "ione",  "ismo",
    "isti",   "ista",   "ness",   "ment",   "ing",    "ici",    "ico",    "ica",   "ive",   "ivi",   "ivo",
    "iva",    "ali",    "ale",    "ies",    "ed",     "es",     "ly",     "i",     "e",     "o",     "a"};

bool is_function_word(std::string_view word)
{
    return std::find(std::begin(function_words), std::end(function_words), word) != std::end(function_words);
}

std::string stem_of(std::string word)
{
    for (const std::string_view ending : endings) {
        if (word.size() >= ending.size() + shortest_stem && word.ends_with(ending)) {
            word.resize(word.size() - ending.size());
            break;
        }
    }
    return word;
}

}  // namespace

std::vector<std::string> search_stems(std::string_view query)
{
    std::vector<std::string> stems;
    std::size_t at = 0;
    while (at < query.size()) {
        // A word is a run of ASCII letters and digits and of any non-ASCII characters, which are
        // taken as letters: the index folds their case and accents itself.
        std::string word;
        while (at < query.size()) {
            const auto byte = static_cast<unsigned char>(query[at]);
            if (byte < 0x80 && std::isalnum(byte) == 0) {
                break;
            }
            word.push_back(static_cast<char>(byte < 0x80 ? std::tolower(byte) : byte));
            ++at;
        }
        if (word.empty()) {
            ++at;
            continue;
        }
        if (utf8::length(word) < 3 || is_function_word(word)) {
            continue;
        }
        const std::string stem = stem_of(utf8::make_valid(word));
        const auto add = [&stems](std::string_view added) {
            if (std::find(stems.begin(), stems.end(), added) == stems.end()) {
                stems.emplace_back(added);
            }
        };
        add(stem);
        for (const std::string_view english : english_stems(word)) {
            // A stem that already finds the English word as a prefix needs no second.
            if (!english.starts_with(stem)) {
                add(english);
            }
        }
    }
    return stems;
}

std::string match_expression(const std::vector<std::string>& stems)
{
    std::string expression;
    for (const std::string& stem : stems) {
        if (!expression.empty()) {
            expression += " OR ";
        }
        // Stems hold no double quote, the only character a quoted string must escape.
        expression.append("\"").append(stem).append("\"*");
    }
    return expression;
}

}  // namespace passages
