#include "citation_check/text_index.h"

#include <algorithm>

#include "citation_check/items.h"

namespace citations {

TextIndex::TextIndex(const std::vector<QStringView>& texts)
{
    documents_.reserve(texts.size());
    for (std::size_t document = 0; document < texts.size(); ++document) {
        std::vector<Entry> entries;
        for_each_token(
            texts[document],
            [&](const Token& token) {
                Entry entry;
                entry.norm = intern(token.norm);
                // A spelling's key is derived once, the first time it is met.
                if (keys_.size() <= static_cast<std::size_t>(entry.norm)) {
                    keys_.resize(static_cast<std::size_t>(entry.norm) + 1, -1);
                }
                if (keys_[static_cast<std::size_t>(entry.norm)] < 0) {
                    const QString key = key_of(token.norm, token.type);
                    keys_[static_cast<std::size_t>(entry.norm)] = key == token.norm ? entry.norm : intern(key);
                }
                entry.key = keys_[static_cast<std::size_t>(entry.norm)];
                entry.begin = static_cast<std::int32_t>(token.begin);
                entry.end = static_cast<std::int32_t>(token.end);
                entry.type = token.type;
                entry.upper = token.upper;
                if (token.type != Token::Type::sign) {
                    occurrences_[static_cast<std::size_t>(entry.key)].push_back(
                        {static_cast<int>(document), entries.size()});
                }
                entries.push_back(entry);
            },
            false);
        entries.shrink_to_fit();
        // Numbers with the units that follow them closely, so that a quantity is looked up by both.
        constexpr std::size_t unit_reach = 8;
        std::vector<std::vector<std::int32_t>> units_of_norm;  // by norm id: the units' key ids
        std::vector<bool> known;
        std::vector<std::int32_t> seen;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].type != Token::Type::number) {
                continue;
            }
            seen.clear();
            for (std::size_t j = i + 1; j < std::min(entries.size(), i + 1 + unit_reach); ++j) {
                const auto norm = static_cast<std::size_t>(entries[j].norm);
                if (known.size() <= norm) {
                    known.resize(norm + 1, false);
                    units_of_norm.resize(norm + 1);
                }
                if (!known[norm]) {
                    known[norm] = true;
                    for (const QString& unit : units_started_by(strings_[norm])) {
                        units_of_norm[norm].push_back(intern(unit));
                    }
                }
                for (const std::int32_t unit : units_of_norm[norm]) {
                    if (std::find(seen.begin(), seen.end(), unit) != seen.end()) {
                        continue;
                    }
                    seen.push_back(unit);
                    const std::int32_t key = intern(quantity_key(strings_[static_cast<std::size_t>(entries[i].norm)],
                                                                 strings_[static_cast<std::size_t>(unit)]));
                    occurrences_[static_cast<std::size_t>(key)].push_back({static_cast<int>(document), i});
                }
            }
        }
        documents_.push_back(std::move(entries));
    }
}

std::int32_t TextIndex::intern(const QString& text)
{
    const auto found = ids_.constFind(text);
    if (found != ids_.constEnd()) {
        return found.value();
    }
    const auto id = static_cast<std::int32_t>(strings_.size());
    strings_.push_back(text);
    occurrences_.emplace_back();
    ids_.insert(text, id);
    return id;
}

std::size_t TextIndex::token_count(int document) const
{
    return documents_.at(static_cast<std::size_t>(document)).size();
}

std::vector<Token> TextIndex::tokens(int document, std::size_t from, std::size_t to) const
{
    const std::vector<Entry>& entries = documents_.at(static_cast<std::size_t>(document));
    to = std::min(to, entries.size());
    std::vector<Token> tokens;
    tokens.reserve(to > from ? to - from : 0);
    for (std::size_t i = from; i < to; ++i) {
        const Entry& entry = entries[i];
        Token token;
        token.norm = strings_[static_cast<std::size_t>(entry.norm)];
        token.key = strings_[static_cast<std::size_t>(entry.key)];
        token.begin = entry.begin;
        token.end = entry.end;
        token.type = entry.type;
        token.upper = entry.upper;
        tokens.push_back(std::move(token));
    }
    return tokens;
}

std::pair<std::size_t, std::size_t> TextIndex::span(int document, qsizetype begin, qsizetype end) const
{
    const std::vector<Entry>& entries = documents_.at(static_cast<std::size_t>(document));
    const auto first = std::lower_bound(entries.begin(), entries.end(), begin,
                                        [](const Entry& entry, qsizetype at) { return entry.begin < at; });
    const auto last = std::lower_bound(first, entries.end(), end,
                                       [](const Entry& entry, qsizetype at) { return entry.begin < at; });
    return {static_cast<std::size_t>(first - entries.begin()), static_cast<std::size_t>(last - entries.begin())};
}

qsizetype TextIndex::position(int document, std::size_t token) const
{
    return documents_.at(static_cast<std::size_t>(document)).at(token).begin;
}

QString TextIndex::quantity_key(const QString& number, const QString& unit) { return number + u'\x01' + unit; }

std::int32_t TextIndex::id(const QString& text) const { return ids_.value(text, -1); }

bool TextIndex::holds(int document, std::size_t from, std::size_t to, const std::vector<std::int32_t>& norms) const
{
    const std::vector<Entry>& entries = documents_.at(static_cast<std::size_t>(document));
    for (std::size_t i = from; i < std::min(to, entries.size()); ++i) {
        if (std::find(norms.begin(), norms.end(), entries[i].norm) != norms.end()) {
            return true;
        }
    }
    return false;
}

bool TextIndex::holds_key(int document, std::size_t from, std::size_t to, std::int32_t key) const
{
    const std::vector<Entry>& entries = documents_.at(static_cast<std::size_t>(document));
    for (std::size_t i = from; i < std::min(to, entries.size()); ++i) {
        if (entries[i].key == key) {
            return true;
        }
    }
    return false;
}

const std::vector<TextIndex::Occurrence>& TextIndex::occurrences(const QString& key) const
{
    // Never destroyed: a check still running on a worker while the process ends may read it.
    static const std::vector<Occurrence>& none = *new std::vector<Occurrence>;
    const auto found = ids_.constFind(key);
    return found == ids_.constEnd() ? none : occurrences_[static_cast<std::size_t>(found.value())];
}

}  // namespace citations
