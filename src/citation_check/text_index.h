#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include <QHash>
#include <QString>
#include <QStringView>

#include "citation_check/tokens.h"

// The tokens of the loaded documents, read once when the documents change, with where each
// spelling occurs, so that an answer's items are looked up without reading the documents again.
namespace citations {

class TextIndex {
public:
    struct Occurrence {
        int document = 0;
        std::size_t token = 0;
    };

    TextIndex() = default;
    explicit TextIndex(const std::vector<QStringView>& texts);

    std::size_t token_count(int document) const;
    // The tokens [from, to) of a document, as tokenize would give them.
    std::vector<Token> tokens(int document, std::size_t from, std::size_t to) const;
    // The tokens that lie in [begin, end) of a document's text.
    std::pair<std::size_t, std::size_t> span(int document, qsizetype begin, qsizetype end) const;
    qsizetype position(int document, std::size_t token) const;
    // Where a key (see Token::key) occurs, in document and text order.
    const std::vector<Occurrence>& occurrences(const QString& key) const;
    // The key under which a number followed closely by a unit is also found: "20" and "mg" give
    // the occurrences of 20 with "mg", "mcg" or "µg" after it, as the unit's first word reads.
    static QString quantity_key(const QString& number, const QString& unit);

    // The number of a spelling in the index, -1 when no document holds it.
    std::int32_t id(const QString& text) const;
    // Whether a norm of `norms` is among the tokens [from, to) of a document.
    bool holds(int document, std::size_t from, std::size_t to, const std::vector<std::int32_t>& norms) const;
    // Whether a key (an id of `id`) is among the keys of the tokens [from, to) of a document.
    bool holds_key(int document, std::size_t from, std::size_t to, std::int32_t key) const;

private:
    struct Entry {
        std::int32_t norm = 0;
        std::int32_t key = 0;
        std::int32_t begin = 0;
        std::int32_t end = 0;
        Token::Type type = Token::Type::word;
        bool upper = false;
    };

    std::int32_t intern(const QString& text);

    std::vector<QString> strings_;
    std::vector<std::int32_t> keys_;  // the key of each norm, once derived
    QHash<QString, std::int32_t> ids_;
    std::vector<std::vector<Entry>> documents_;
    std::vector<std::vector<Occurrence>> occurrences_;  // by key id
};

}  // namespace citations
