#include "citation_check/claims.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <tuple>
#include <initializer_list>
#include <optional>

#include <QRegularExpression>

#include "citation_check/answer_layout.h"
#include "citation_check/header_units.h"
#include "citation_check/word_lists.h"

namespace citations {

namespace {

using Tokens = std::vector<Token>;

struct Context {
    int trend = 0;
    std::vector<QString> anchor_words;  // for classes when the claim names no drug
};

// Whether a conjunction or a comma stands within tokens(from, to): a drug across it is given
// with another number ("6.9% with edoxaban and 4.0% with dalteparin", "apixaban for 7 days or
// rivaroxaban for 3 weeks").
bool parted(const Tokens& tokens, std::size_t from, std::size_t to)
{
    for (std::size_t i = from + 1; i < to && i < tokens.size(); ++i) {
        const QString& norm = tokens[i].norm;
        if (norm == u"and" || norm == u"or" || norm == u"e" || norm == u"ed" || norm == u"o" || norm == u","
            || norm == u"versus" || norm == u"vs") {
            return true;
        }
    }
    return false;
}

// What an item of the claim is read with: whether its clause denies it, and for a quantity the
// drug it is given for.
struct Binding {
    bool negated = false;
    // Whether its denial is read with the words that deny a verb ("no", "nessun"), as for a
    // quantity or a class, which stand in the clause that says them; a drug or term is named in
    // many sentences of a page, and its denial is read only with the words that say not to do.
    bool denial_words = false;
    // The key of the nearest drug of its clause (when it names none, of its nearest specialist
    // term), empty when none is close.
    QString drug;
    std::vector<QString> named;  // the keys of the claim's drugs, and of its terms that numbers follow
    QString companion;           // the number of the quantity it is given with ("100 mg in 2 h" for "2 h")
    // Of a claim that names only drugs or terms and says what is or is not to be done with them
    // (see directs): the page must say it of the item too, in the item's sentence, not merely
    // name it ("resuming colchicine" says nothing of its use in pregnancy).
    bool directed = false;
    // Of a quantity, the sex it is given for, as its nearest word of sex in its clause says: 1
    // women, 2 men, 0 none. Limits are often given for each ("13 g/dL for women and 14 g/dL for men").
    int sex = 0;
};

// 1 for a word that names women, 2 for one that names men, else 0.
int sex_of(const Token& token)
{
    static constexpr std::array<std::u16string_view, 8> women{u"donne", u"donna", u"femmine", u"femminile",
                                                              u"women", u"woman", u"female",  u"females"};
    static constexpr std::array<std::u16string_view, 8> men{u"uomini", u"uomo", u"maschi", u"maschile",
                                                            u"men",    u"man",  u"male",   u"males"};
    const QStringView norm(token.norm);
    const auto among = [&](const auto& words) {
        return std::any_of(words.begin(), words.end(), [&](std::u16string_view word) { return norm == word; });
    };
    return among(women) ? 1 : among(men) ? 2 : 0;
}

// The sex named nearest to tokens[at, at_end] within [begin, end) and `reach` tokens of it, as
// sex_of gives it; of a word before and one after, the one across a conjunction belongs to
// another number ("13 g/dL for women and 14 g/dL for men").
int nearest_sex(const Tokens& tokens, std::size_t at, std::size_t at_end, std::size_t begin, std::size_t end,
                std::size_t reach)
{
    std::optional<std::size_t> before;
    for (std::size_t i = at; i-- > begin && at - i <= reach;) {
        if (sex_of(tokens[i]) != 0) {
            before = i;
            break;
        }
    }
    std::optional<std::size_t> after;
    for (std::size_t i = at_end + 1; i < end && i - at_end <= reach; ++i) {
        if (sex_of(tokens[i]) != 0) {
            after = i;
            break;
        }
    }
    if (before && after) {
        const bool before_parted = parted(tokens, *before, at);
        const bool after_parted = parted(tokens, at_end, *after);
        if (before_parted && !after_parted) {
            before.reset();
        } else if (after_parted && !before_parted) {
            after.reset();
        }
    }
    if (before && (!after || at - *before <= *after - at_end)) {
        return sex_of(tokens[*before]);
    }
    return after ? sex_of(tokens[*after]) : 0;
}

// The words that must stand near a class, level or grade for it to be there.
std::vector<QString> value_spellings(const Item& item)
{
    if (item.kind == Item::Kind::grade) {
        if (item.value == u"strong") {
            return {QStringLiteral("strong"), QStringLiteral("forte")};
        }
        if (item.value == u"weak") {
            return {QStringLiteral("weak"), QStringLiteral("debole"), QStringLiteral("conditional"),
                    QStringLiteral("condizionata"), QStringLiteral("condizionale")};
        }
        if (item.value.endsWith(u"high")) {
            return {QStringLiteral("high"), QStringLiteral("alta"), QStringLiteral("elevata")};
        }
        if (item.value.endsWith(u"moderate")) {
            return {QStringLiteral("moderate"), QStringLiteral("moderata")};
        }
        return {QStringLiteral("low"), QStringLiteral("bassa")};
    }
    // "iia", "b" of "b-nr", "2" of "2a" or "3nb".
    qsizetype length = 1;
    while (length < item.value.size() && item.value[length].isLetter() == item.value[0].isLetter()
           && item.value[length] != u'-') {
        ++length;
    }
    return {item.value.left(item.value[0].isLetter()
                                ? item.value.indexOf(u'-') < 0 ? item.value.size() : item.value.indexOf(u'-')
                                : length)};
}

// A class, level or grade: what a claim rates, as against what it names or measures.
bool is_rating(Item::Kind kind)
{
    return kind == Item::Kind::recommendation_class || kind == Item::Kind::level || kind == Item::Kind::grade;
}

// Drops the drugs read by their ending that are ordinary words in a verb's form: "presentano",
// "rappresentano", "consentano" end as sartans do.
void drop_verbs_read_as_drugs(const Tokens& tokens, std::vector<Item>& items, const WordLists& words)
{
    if (!words.available()) {
        return;
    }
    static constexpr std::array<std::u16string_view, 12> verb_endings{
        u"ano", u"arono", u"erono", u"irono", u"asse", u"assi", u"ammo", u"aste", u"asti", u"anno", u"ire", u"ere"};
    items.erase(std::remove_if(items.begin(), items.end(),
                               [&](const Item& item) {
                                   if (item.kind != Item::Kind::drug || item.first_token != item.last_token) {
                                       return false;
                                   }
                                   const QString& norm = tokens[item.first_token].norm;
                                   return words.ordinary(norm)
                                          && std::any_of(verb_endings.begin(), verb_endings.end(),
                                                         [&](std::u16string_view ending) {
                                                             return QStringView(norm).endsWith(ending);
                                                         });
                               }),
                items.end());
}

// The specialist terms of a claim: its words of five letters or more that no ordinary word list
// holds and that no other item has read, at most a few, in text order.
void add_terms(QStringView text, const Tokens& tokens, std::vector<Item>& items, const WordLists& words,
               const TextIndex& index, const Citation& citation)
{
    if (!words.available() || !citation.verified) {
        return;
    }
    // A term the cited document never writes is the claim's own wording, a translation most often,
    // which its pages cannot confirm or deny: only the document's own terms are items.
    const auto in_document = [&](const QString& key) {
        const std::vector<TextIndex::Occurrence>& occurrences = index.occurrences(key);
        const auto first = std::lower_bound(
            occurrences.begin(), occurrences.end(), citation.document,
            [](const TextIndex::Occurrence& o, int document) { return o.document < document; });
        return first != occurrences.end() && first->document == citation.document;
    };
    constexpr std::size_t most = 6;
    std::vector<bool> used(tokens.size(), false);
    for (const Item& item : items) {
        for (std::size_t i = item.first_token; i <= item.last_token && i < tokens.size(); ++i) {
            used[i] = true;
        }
    }
    std::vector<QString> keys;
    for (std::size_t i = 0; i < tokens.size() && keys.size() < most; ++i) {
        const Token& token = tokens[i];
        // A name written with a capital within a sentence ("Pseudomonas", a trial's) is the same in
        // either language: the claim's own even when the document never writes it.
        const bool name = token.upper && i > 0 && !ends_a_sentence(tokens, i - 1) && tokens[i - 1].norm != u":";
        if (used[i] || token.type != Token::Type::word || token.norm.size() < 5 || !units_started_by(token.norm).empty()
            || words.ordinary(token.norm) || std::find(keys.begin(), keys.end(), token.key) != keys.end()
            || (!name && !in_document(token.key))) {
            continue;
        }
        keys.push_back(token.key);
        Item term;
        term.kind = Item::Kind::term;
        term.first_token = i;
        term.last_token = i;
        term.begin = token.begin;
        term.end = token.end;
        term.text = text.mid(token.begin, token.end - token.begin).toString();
        term.value = token.key;
        items.push_back(std::move(term));
    }
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.begin < b.begin; });
}

// Narrows window[first, last) to the line of window[local] when that line is a table row, its
// cells joined by " | " ("Dapagliflozin is recommended ... | I | A").
void narrow_to_row(const QString& text, const Tokens& window, std::size_t local, std::size_t& first, std::size_t& last)
{
    const qsizetype at = window[local].begin;
    const qsizetype line_begin = text.lastIndexOf(u'\n', at) + 1;
    qsizetype line_end = text.indexOf(u'\n', at);
    if (line_end < 0) {
        line_end = text.size();
    }
    if (!QStringView(text).mid(line_begin, line_end - line_begin).contains(u" | ")) {
        return;
    }
    while (first < local && window[first].begin < line_begin) {
        ++first;
    }
    while (last > local + 1 && window[last - 1].begin >= line_end) {
        --last;
    }
}

// How far from a number the word of sex it is given for may stand: "13 g/dL (for women)".
constexpr std::size_t sex_reach = 6;

// Past this much looking, a spelling so common that it is everywhere says nothing more: the item
// stays unconfirmed.
constexpr int item_budget = 12'000;

class Checker {
public:
    Checker(const Sources& sources, const Citation& citation, const Context& context)
        : sources_(sources),
          index_(sources.index()),
          citation_(citation),
          context_(context),
          neighbours_(sources.neighbours(citation))
    {}

    // The places looked through so far, of every item checked.
    long long spent() const { return spent_; }

    // A quantity found on a place: a claim's other quantities are not that one ("15.2% ... against
    // 23.3%" is not confirmed by one 23.3%).
    void take(const ItemCheck& checked)
    {
        if (checked.item.kind == Item::Kind::quantity && checked.document >= 0) {
            taken_.push_back({checked.document, checked.found.begin});
        }
    }

    ItemCheck check(const Item& item, const Binding& binding, const std::vector<Item>& claim_items) const
    {
        budget_ = item_budget;
        binding_ = binding;
        const struct Spending {
            const Checker& checker;
            ~Spending() { checker.spent_ += item_budget - std::max(checker.budget_, 0); }
        } spending{*this};
        ItemCheck result;
        result.item = item;
        const std::vector<QString> keys = search_keys(item, claim_items);
        if (keys.empty()) {
            return result;
        }
        const auto try_range = [&](int document, Range range, ItemCheck::Verdict verdict) {
            if (const auto found = look(item, keys, document, range)) {
                result.verdict = verdict;
                result.document = document;
                result.found = *found;
                return true;
            }
            return false;
        };
        if (citation_.verified) {
            if (try_range(citation_.document, citation_.source, ItemCheck::Verdict::confirmed)) {
                result.place = citation_.place();
                return result;
            }
            if (const auto found = under_header(item, claim_items)) {
                result.verdict = ItemCheck::Verdict::confirmed;
                result.document = citation_.document;
                result.found = *found;
                result.place = citation_.place();
                return result;
            }
            result.disagreement = disagreement(item, keys);
            result.page_direction = page_direction_;
            for (const Range& neighbour : neighbours_) {
                if (try_range(citation_.document, neighbour, ItemCheck::Verdict::nearby)) {
                    result.place = sources_.place_at(result.document, result.found.begin);
                    return result;
                }
            }
        }
        // A class is read off the tables around what it is attached to, which costs too much to do
        // over every document: it is looked for on its place and beside it only.
        if (is_rating(item.kind)) {
            return result;
        }
        for (int document = 0; document < static_cast<int>(sources_.documents().size()); ++document) {
            const qsizetype size = sources_.documents()[static_cast<std::size_t>(document)].text.size();
            if (try_range(document, Range{0, size}, ItemCheck::Verdict::elsewhere)) {
                result.place = sources_.place_at(result.document, result.found.begin);
                return result;
            }
        }
        return result;
    }

private:
    // How the cited place disagrees with an item it does not confirm: read again with one condition
    // of the check left out at a time, what the place then confirms tells what it says otherwise.
    ItemCheck::Disagreement disagreement(const Item& item, const std::vector<QString>& keys) const
    {
        using Disagreement = ItemCheck::Disagreement;
        const auto confirmed_without = [&](int condition) {
            spent_ += item_budget - std::max(budget_, 0);
            budget_ = item_budget;
            relaxed_ = condition;
            const bool found = look(item, keys, citation_.document, citation_.source).has_value();
            relaxed_ = 0;
            return found;
        };
        if (confirmed_without(negation_left_out)) {
            return Disagreement::negation;
        }
        if (item.kind == Item::Kind::quantity) {
            if (item.direction != 0 && confirmed_without(direction_left_out)) {
                return Disagreement::comparison;
            }
            if (!binding_.drug.isEmpty() && confirmed_without(binding_left_out)) {
                return Disagreement::other_drug;
            }
        }
        if ((item.kind == Item::Kind::recommendation_class || item.kind == Item::Kind::level)
            && confirmed_without(binding_left_out)) {
            return Disagreement::other_recommendation;
        }
        if (item.kind == Item::Kind::drug) {
            return Disagreement::absent_drug;
        }
        return Disagreement::none;
    }

    // A quantity of the claim as a table of the cited place gives it, a bare number in a row whose
    // column's header writes the unit, in the row of what the claim gives it for: the drug it is
    // bound to, else the drug or term named last before it.
    std::optional<Range> under_header(const Item& item, const std::vector<Item>& claim_items) const
    {
        if (item.kind != Item::Kind::quantity) {
            return std::nullopt;
        }
        QString subject = binding_.drug;
        for (const Item& other : claim_items) {
            if (subject.isEmpty() && (other.kind == Item::Kind::drug || other.kind == Item::Kind::term)
                && other.last_token < item.first_token) {
                subject = other.value;
            }
        }
        if (subject.isEmpty()) {
            return std::nullopt;
        }
        const std::int32_t subject_id = index_.id(subject);
        const int document = citation_.document;
        const auto [from, to] = index_.span(document, citation_.source.begin, citation_.source.end);
        const std::vector<TextIndex::Occurrence>& occurrences = index_.occurrences(item.numbers.front());
        auto it = std::lower_bound(occurrences.begin(), occurrences.end(), std::pair(document, from),
                                   [](const TextIndex::Occurrence& o, std::pair<int, std::size_t> at) {
                                       return o.document < at.first || (o.document == at.first && o.token < at.second);
                                   });
        const QString& text = sources_.documents()[static_cast<std::size_t>(document)].text;
        constexpr std::size_t row_reach = 30;  // tokens of a row before and after one of its cells
        for (; it != occurrences.end() && it->document == document && it->token < to && budget_ > 0; ++it) {
            --budget_;
            const std::size_t near_from = it->token >= row_reach ? it->token - row_reach : 0;
            if (subject_id < 0 || !index_.holds_key(document, near_from, it->token + row_reach, subject_id)) {
                continue;
            }
            budget_ -= 60;
            const qsizetype at = index_.position(document, it->token);
            const qsizetype row_begin = text.lastIndexOf(u'\n', at) + 1;
            const qsizetype row_end = text.indexOf(u'\n', at) < 0 ? text.size() : text.indexOf(u'\n', at);
            const auto [row_from, row_to] = index_.span(document, row_begin, row_end);
            if (!index_.holds_key(document, row_from, row_to, subject_id)) {
                continue;
            }
            for (const Item& page : header_quantities(text, at)) {
                const Range found{page.begin, page.end};
                if (confirms(page, item) && !taken(item, document, found)) {
                    return found;
                }
            }
        }
        return std::nullopt;
    }

    // The spellings whose occurrences may hold the item: its own, or for a class what it is
    // attached to in the claim.
    std::vector<QString> search_keys(const Item& item, const std::vector<Item>& claim_items) const
    {
        switch (item.kind) {
        case Item::Kind::quantity: {
            const qsizetype per = item.value.indexOf(u'/');
            const QString base = item.value == u"times/day" || per < 0 ? item.value : item.value.left(per);
            // An age may stand without its unit ("aged 18 and over"): its bare number is looked at too.
            if (item.value == u"year") {
                return {TextIndex::quantity_key(item.numbers.front(), base), item.numbers.front()};
            }
            return {TextIndex::quantity_key(item.numbers.front(), base)};
        }
        case Item::Kind::drug:
        case Item::Kind::term:
            return {item.value};
        default:
            break;
        }
        // The drug nearest to the class in the claim, else its nearest quantity.
        for (const Item::Kind kind : {Item::Kind::drug, Item::Kind::quantity}) {
            const Item* nearest = nullptr;
            for (const Item& other : claim_items) {
                if (other.kind == kind
                    && (nearest == nullptr
                        || std::abs(other.begin - item.begin) < std::abs(nearest->begin - item.begin))) {
                    nearest = &other;
                }
            }
            if (nearest != nullptr) {
                return {kind == Item::Kind::drug ? nearest->value : nearest->numbers.front()};
            }
        }
        return context_.anchor_words;
    }

    std::optional<Range> look(const Item& item, const std::vector<QString>& keys, int document, Range range) const
    {
        // Words of the claim that stand for what a class is attached to are each walked in turn,
        // the rarest first: the rarest may also stand elsewhere on the page ("therapies"); so are
        // an age's two spellings, with its unit and without.
        const bool by_words = (is_rating(item.kind) || item.kind == Item::Kind::quantity) && keys.size() > 1;
        for (std::size_t walked = 0; walked < (by_words ? std::min<std::size_t>(keys.size(), 2) : 1); ++walked) {
            if (const auto found = look_from(item, keys, keys[walked], document, range)) {
                return found;
            }
        }
        return std::nullopt;
    }

    std::optional<Range> look_from(const Item& item, const std::vector<QString>& keys, const QString& walked,
                                   int document, Range range) const
    {
        const auto [from, to] = index_.span(document, range.begin, range.end);
        const std::vector<TextIndex::Occurrence>& occurrences = index_.occurrences(walked);
        auto it = std::lower_bound(occurrences.begin(), occurrences.end(), std::pair(document, from),
                                   [](const TextIndex::Occurrence& o, std::pair<int, std::size_t> at) {
                                       return o.document < at.first || (o.document == at.first && o.token < at.second);
                                   });
        // A class, level or grade is looked for only where its own word stands near.
        std::vector<std::int32_t> value_words;
        if (is_rating(item.kind)) {
            for (const QString& word : value_spellings(item)) {
                if (const std::int32_t id = index_.id(word); id >= 0) {
                    value_words.push_back(id);
                }
            }
            if (value_words.empty()) {
                return std::nullopt;
            }
        }
        // A quantity bound to a drug or to another quantity is looked for only where that stands
        // near (see bound_as_claimed).
        const std::int32_t drug = binding_.drug.isEmpty() ? -1 : index_.id(binding_.drug);
        const std::int32_t companion = binding_.companion.isEmpty() ? -1 : index_.id(binding_.companion);
        if (relaxed_ != binding_left_out
            && ((!binding_.drug.isEmpty() && drug < 0) || (!binding_.companion.isEmpty() && companion < 0))) {
            return std::nullopt;
        }
        for (; it != occurrences.end() && it->document == document && it->token < to && budget_ > 0; ++it) {
            --budget_;
            if (!value_words.empty()
                && !index_.holds(document, it->token >= 25 ? it->token - 25 : 0, it->token + 80, value_words)) {
                continue;
            }
            if (relaxed_ != binding_left_out && drug >= 0
                && !index_.holds_key(document, it->token >= 40 ? it->token - 40 : 0, it->token + 41, drug)) {
                continue;
            }
            if (relaxed_ != binding_left_out && companion >= 0
                && !index_.holds(document, it->token >= 10 ? it->token - 10 : 0, it->token, {companion})) {
                continue;
            }
            budget_ -= 60;  // a place read costs about as much as sixty places skipped
            if (const auto found = test(item, keys, document, it->token, from, to);
                found && !taken(item, document, *found)) {
                return found;
            }
        }
        return std::nullopt;
    }

    std::optional<Range> test(const Item& item, const std::vector<QString>& keys, int document, std::size_t at,
                              std::size_t from, std::size_t to) const
    {
        const bool is_class = is_rating(item.kind);
        const std::size_t before = is_class ? 25 : 8;
        const std::size_t after = is_class ? 80 : 12;
        // The sentence around the occurrence is read for its negation and trend, on its own page,
        // row or section.
        constexpr std::size_t sentence_reach = 40;
        const Range place = sources_.place_range(document, index_.position(document, at));
        const auto [place_from, place_to] = index_.span(document, place.begin, place.end);
        const std::size_t low = std::max(place_from, at >= sentence_reach ? at - sentence_reach : 0);
        const std::size_t high = std::min(place_to, at + std::max(after, sentence_reach));
        const Tokens window = index_.tokens(document, low, high);
        const std::size_t local = at - low;
        const QString& text = sources_.documents()[static_cast<std::size_t>(document)].text;
        const auto [sentence_begin, sentence_end] = sentence_of(window, local);
        if (!agrees(text, window, local, sentence_begin, sentence_end)) {
            return std::nullopt;
        }
        std::size_t first = std::max({from, low, at >= before ? at - before : 0}) - low;
        std::size_t last = std::min({to, high, at + after}) - low;
        // A line of cells is one recommendation: its class and level are its own cells', never
        // those of the rows around it, which only tell that the page rates it otherwise.
        if (is_class && relaxed_ != binding_left_out) {
            narrow_to_row(text, window, local, first, last);
        }
        if (item.kind == Item::Kind::drug || item.kind == Item::Kind::term) {
            // Every part of a combination, close together.
            for (std::size_t part = 1; part < item.numbers.size(); ++part) {
                const auto end = window.begin() + static_cast<std::ptrdiff_t>(std::min(window.size(), local + 6));
                if (std::none_of(window.begin() + static_cast<std::ptrdiff_t>(local), end,
                                 [&](const Token& token) { return token.key == item.numbers[part]; })) {
                    return std::nullopt;
                }
            }
            // What the sentence says is to be done or not is said of all it names: "X is considered
            // contraindicated in pregnancy, even though no events were reported with X in pregnancy".
            const auto [next_begin, next_end] = following_reference(window, sentence_end);
            if (binding_.directed) {
                if (!directs(window, sentence_begin, sentence_end) && !directs(window, next_begin, next_end)) {
                    return std::nullopt;
                }
                const bool page_negates = negates(window, sentence_begin, sentence_end)
                                          || negates(window, next_begin, next_end);
                if (relaxed_ != negation_left_out && page_negates != binding_.negated) {
                    return std::nullopt;
                }
            }
            return Range{window[local].begin, window[local].end};
        }
        if (is_class && keys.size() > 1) {
            // Words of the claim stand for what the class is attached to: most must be near.
            const auto present = std::count_if(keys.begin(), keys.end(), [&](const QString& key) {
                return std::any_of(window.begin() + static_cast<std::ptrdiff_t>(first),
                                   window.begin() + static_cast<std::ptrdiff_t>(last),
                                   [&](const Token& token) { return token.key == key; });
            });
            if (present < 2) {
                return std::nullopt;
            }
        }
        const std::vector<Item> found = read_items(text, window, first, last, false);
        if (item.kind == Item::Kind::recommendation_class || item.kind == Item::Kind::level) {
            // A table gives a recommendation its class in the column after its text: the first class
            // (or level) after what it is attached to is its own, the others belong to other rows.
            const Item* own = nullptr;
            for (const Item& candidate : found) {
                if (candidate.kind != item.kind) {
                    continue;
                }
                own = &candidate;
                if (candidate.begin >= window[local].begin) {
                    break;
                }
            }
            if (own != nullptr && confirms(*own, item)) {
                return Range{own->begin, own->end};
            }
            // Another recommendation's class or level: the value stands on the place, not for this.
            if (relaxed_ == binding_left_out
                && std::any_of(found.begin(), found.end(), [&](const Item& c) { return confirms(c, item); })) {
                return Range{own->begin, own->end};
            }
            return std::nullopt;
        }
        for (const Item& candidate : found) {
            // Only the quantity the occurrence is part of is read here, with its own neighbours: a
            // figure a few words on is another occurrence, looked at in its turn, and the drug that
            // stands between the two is its own ("to 25 mg/day. Prednisone 25 mg are equivalent to
            // methylprednisolone 20 mg" gives methylprednisolone no 25 mg).
            if (item.kind == Item::Kind::quantity && (candidate.first_token > local || candidate.last_token < local)) {
                continue;
            }
            if (confirms(candidate, as_compared(item, candidate))
                && (relaxed_ == binding_left_out
                    || bound_as_claimed(text, window, local, candidate.last_token, sentence_begin, sentence_end))) {
                page_direction_ = candidate.direction;
                return Range{candidate.begin, candidate.end};
            }
        }
        return std::nullopt;
    }

    // Whether a quantity of the page is given for the claim's drug and with the claim's companion.
    bool bound_as_claimed(const QString& text, const Tokens& window, std::size_t local, std::size_t last,
                          std::size_t sentence_begin, std::size_t sentence_end) const
    {
        if (!binding_.drug.isEmpty()) {
            // A dose is the dose of its drug: the page must name that drug next to the number, in
            // its sentence, or close by where the page has no sentences; in a table, in its row,
            // whose cells are one drug's however long ("Colchicine | 0.5 mg once (<70 kg) or ... |
            // 3 months"), and never in the next row's.
            constexpr std::size_t drug_before = 20;
            constexpr std::size_t drug_after = 15;
            std::size_t row_first = 0;
            std::size_t row_last = window.size();
            narrow_to_row(text, window, local, row_first, row_last);
            const bool row = row_first > 0 || row_last < window.size();
            if (row ? !names_near(window, local, last, row_first, row_last, binding_.drug, binding_.named)
                    : !names_near(window, local, last, sentence_begin, sentence_end, binding_.drug, binding_.named)
                          && !names_near(window, local, last, local >= drug_before ? local - drug_before : 0,
                                         std::min(window.size(), local + drug_after), binding_.drug, binding_.named)) {
                return false;
            }
        }
        // A limit given for one sex is not the other's, however near that one's limit stands.
        if (binding_.sex != 0
            && nearest_sex(window, local, last, sentence_begin, sentence_end, sex_reach) != binding_.sex) {
            return false;
        }
        if (!binding_.companion.isEmpty()) {
            // "2 h" of "100 mg in 2 h" is the time of that dose, not any two hours of the page.
            constexpr std::size_t companion_before = 10;
            const auto begin = window.begin()
                               + static_cast<std::ptrdiff_t>(local >= companion_before ? local - companion_before : 0);
            if (std::none_of(begin, window.begin() + static_cast<std::ptrdiff_t>(local),
                             [&](const Token& token) { return token.norm == binding_.companion; })) {
                return false;
            }
        }
        return true;
    }

    // Whether the drug nearest to the quantity of tokens[at, at_end] within [begin, end), the one
    // named last before it or the first after it (the one after on a tie: "6.9% with edoxaban and
    // 4.0% with dalteparin"), or one listed with it ("apixaban or rivaroxaban", "edoxaban,
    // rivaroxaban"), has the key: in "treatment with rivaroxaban 20 mg ... apixaban 2.5 mg" the
    // 20 mg are not apixaban's, nor in "prednisone 25 mg equal methylprednisolone 20 mg" the 25 mg
    // methylprednisolone's. The claim's drugs and terms (`named`) are drugs here too: names without
    // a telling ending ("ethambutol").
    static bool names_near(const Tokens& window, std::size_t at, std::size_t at_end, std::size_t begin, std::size_t end,
                           const QString& key, const std::vector<QString>& named)
    {
        const auto is_drug = [&](const Token& token) {
            return names_a_drug(token.key) || std::find(named.begin(), named.end(), token.key) != named.end();
        };
        // A placebo arm named after a figure is that figure's, as a drug would be: "42.2% in the
        // acetazolamide group and 30.5% in the placebo group"; named before, it is most often the
        // comparison a pair of figures follows ("with X vs. placebo (3.2% vs. 4.4%)").
        const auto is_arm_after = [&](const Token& token) { return is_drug(token) || token.norm == u"placebo"; };
        const auto listed = [&](const Token& token) {
            return token.type == Token::Type::sign || token.norm == u"or" || token.norm == u"and" || token.norm == u"o"
                   || token.norm == u"e" || is_drug(token);
        };
        // The list of drugs that holds tokens[nearest], looked through for the key.
        const auto in_list = [&](std::size_t nearest) {
            for (std::size_t i = nearest; i < end && listed(window[i]); ++i) {
                if (window[i].key == key) {
                    return true;
                }
            }
            for (std::size_t i = nearest + 1; i-- > begin && listed(window[i]);) {
                if (window[i].key == key) {
                    return true;
                }
            }
            return false;
        };
        std::optional<std::size_t> before;
        for (std::size_t i = at; i-- > begin;) {
            if (is_drug(window[i])) {
                before = i;
                break;
            }
        }
        std::optional<std::size_t> after;
        for (std::size_t i = at_end + 1; i < end; ++i) {
            if (is_arm_after(window[i])) {
                after = i;
                break;
            }
        }
        // Of two, the one across a conjunction is given with another number.
        if (before && after) {
            const bool before_parted = parted(window, *before, at);
            const bool after_parted = parted(window, at_end, *after);
            if (before_parted && !after_parted) {
                before.reset();
            } else if (after_parted && !before_parted) {
                after.reset();
            }
        }
        if (before && (!after || at - *before < *after - std::min(*after, at_end))) {
            return in_list(*before);
        }
        return after && in_list(*after);
    }

    // The sentence after the one that ends at `end`, when it opens with a word that refers back to
    // what that one spoke of; else an empty range.
    static std::pair<std::size_t, std::size_t> following_reference(const Tokens& window, std::size_t end)
    {
        const std::size_t begin = end + 1;
        if (begin >= window.size() || !ends_a_sentence(window, end)) {
            return {0, 0};
        }
        const auto is_one_of = [](const Token& token, std::initializer_list<const char16_t*> words) {
            return std::any_of(words.begin(), words.end(), [&](const char16_t* word) { return token.norm == word; });
        };
        const bool refers = is_one_of(window[begin], {u"its", u"their", u"it", u"this", u"these", u"they", u"such",
                                                      u"questo", u"questa", u"questi", u"queste", u"esso", u"essa"})
                            || (begin + 1 < window.size()
                                && is_one_of(window[begin], {u"il", u"la", u"i", u"le", u"lo"})
                                && is_one_of(window[begin + 1], {u"suo", u"sua", u"suoi", u"sue", u"loro"}));
        if (!refers) {
            return {0, 0};
        }
        return {begin, sentence_of(window, begin).second};
    }

    // The sentence of the page around a token, up to 40 tokens either side (signs count).
    static std::pair<std::size_t, std::size_t> sentence_of(const Tokens& window, std::size_t at)
    {
        constexpr std::size_t reach = 40;
        std::size_t begin = at;
        while (begin > 0 && at - begin < reach && !ends_a_sentence(window, begin - 1)) {
            --begin;
        }
        std::size_t end = at;
        while (end < window.size() && end - at < reach && !ends_a_sentence(window, end)) {
            ++end;
        }
        return {begin, end};
    }

    // Whether the page around a token says the same as the claim: both deny, or neither does, and
    // no change goes the other way. A sentence may deny something of its subject in a later clause
    // ("X should be given at 30 mg ... and is not recommended below 15 mL/min"), so a denial is
    // looked for in the whole sentence; an item not denied needs a clause of the page that denies
    // nothing.
    bool agrees(QStringView text, const Tokens& window, std::size_t at, std::size_t begin, std::size_t end) const
    {
        // A next sentence that opens by referring back ("Its use in ... is not recommended") says
        // more of the same subject.
        const auto [next_begin, next_end] = following_reference(window, end);
        // One that names a drug of its own speaks of that one: "This edition now discourages the use
        // of streptomycin".
        const auto another_drug = [&](const Token& token) {
            return names_a_drug(token.key) && token.key != window[at].key && token.key != binding_.drug
                   && std::find(binding_.named.begin(), binding_.named.end(), token.key) == binding_.named.end();
        };
        const auto next_from = window.begin() + static_cast<std::ptrdiff_t>(next_begin);
        const bool next_names_another = std::any_of(next_from, window.begin() + static_cast<std::ptrdiff_t>(next_end),
                                                    another_drug);
        const bool next_negates = next_begin < next_end && !next_names_another && negates(window, next_begin, next_end);
        const auto denial = [&](std::size_t from, std::size_t to) {
            return binding_.denial_words ? denies(text, window, from, to) : negates(window, from, to);
        };
        if (relaxed_ == negation_left_out) {
        } else if (binding_.negated) {
            if (!denial(begin, end) && !next_negates) {
                return false;
            }
        } else {
            // Within the clause, the words near the item: "(i.e. not prolonged)" further on
            // denies another verb.
            constexpr std::size_t verb_reach = 8;
            auto [clause_begin, clause_end] = clause_around(text, window, at, begin, end);
            // A table's cells are apart: "3 months | Not mandatory" denies the tapering, not the
            // duration.
            for (std::size_t i = at; i > clause_begin; --i) {
                if (window[i - 1].norm == u"|") {
                    clause_begin = i;
                    break;
                }
            }
            for (std::size_t i = at + 1; i < clause_end; ++i) {
                if (window[i].norm == u"|") {
                    clause_end = i;
                    break;
                }
            }
            if (denial(std::max(clause_begin, at >= verb_reach ? at - verb_reach : 0),
                       std::min(clause_end, at + verb_reach + 1))
                || next_negates) {
                return false;
            }
        }
        const int page_trend = trend(window, begin, end);
        return !((context_.trend == 1 && page_trend == -1) || (context_.trend == -1 && page_trend == 1));
    }

    const Sources& sources_;
    const TextIndex& index_;
    const Citation& citation_;
    const Context& context_;
    mutable Binding binding_;
    // The item with the comparison of a page's quantity, when comparisons are left out.
    Item as_compared(const Item& item, const Item& page) const
    {
        if (relaxed_ != direction_left_out) {
            return item;
        }
        Item compared = item;
        compared.direction = page.direction;
        return compared;
    }

public:
    // The comparison of the page's quantity when the item disagrees by its comparison.
    int page_direction() const { return page_direction_; }

private:
    bool taken(const Item& item, int document, Range found) const
    {
        return item.kind == Item::Kind::quantity
               && std::find(taken_.begin(), taken_.end(), std::pair(document, found.begin)) != taken_.end();
    }

    std::vector<Range> neighbours_;
    std::vector<std::pair<int, qsizetype>> taken_;  // the documents and positions of the quantities found
    // The condition of the check left out while a disagreement is told (see disagreement).
    static constexpr int negation_left_out = 1;
    static constexpr int direction_left_out = 2;
    static constexpr int binding_left_out = 3;
    mutable int relaxed_ = 0;
    mutable int page_direction_ = 0;
    mutable int budget_ = 0;
    mutable long long spent_ = 0;
};

// How an item of the claim is bound: its clause's denial, and for a quantity the nearest drug of
// its clause within a few words.
Binding binding_of(QStringView text, const Tokens& tokens, const Item& item, const std::vector<Item>& items)
{
    Binding binding;
    const auto [begin, end] = clause_around(text, tokens, item.first_token, 0, tokens.size());
    binding.denial_words = item.kind != Item::Kind::drug && item.kind != Item::Kind::term;
    binding.negated = binding.denial_words ? denies(text, tokens, begin, end) : negates(tokens, begin, end);
    binding.directed = !binding.denial_words && directs(tokens, begin, end)
                       && std::all_of(items.begin(), items.end(), [](const Item& other) {
                              return other.kind == Item::Kind::drug || other.kind == Item::Kind::term;
                          });
    if (item.kind != Item::Kind::quantity) {
        return binding;
    }
    // Words that make a quantity the time or rate of the one before it: "100 mg in 2 h",
    // "250 000 IU over 30 min"; a bracket makes it that one's range, "25 mg/kg (20-30 mg/kg)".
    // Never destroyed, as the patterns above.
    static const std::vector<QString>& joining = *new std::vector<QString>{
        QStringLiteral("in"),     QStringLiteral("over"), QStringLiteral("per"),     QStringLiteral("during"),
        QStringLiteral("every"),  QStringLiteral("ogni"), QStringLiteral("durante"), QStringLiteral("entro"),
        QStringLiteral("within"), QStringLiteral("(")};
    for (const Item& before : items) {
        if (before.kind == Item::Kind::quantity && before.last_token + 2 == item.first_token
            && std::find(joining.begin(), joining.end(), tokens[before.last_token + 1].norm) != joining.end()) {
            binding.companion = before.numbers.front();
        }
    }
    binding.sex = nearest_sex(tokens, item.first_token, item.last_token, begin, end, sex_reach);
    // A term binds a quantity only written just before it ("etambutolo 15 mg/kg"): most terms are
    // what the sentence speaks of, not what the number is given for. A drug across a conjunction
    // is given with another number.
    // A term after a proportion binds it as the arm it was found in: "nel 30% dei pazienti con
    // acetazolamide".
    const auto gives_an_arm = [&](const Item& term) {
        if (item.value != u"%") {
            return false;
        }
        static constexpr std::array<std::u16string_view, 5> with{u"con", u"col", u"with", u"on", u"sotto"};
        const QStringView norm = term.first_token > 0 ? QStringView(tokens[term.first_token - 1].norm) : QStringView();
        return std::any_of(with.begin(), with.end(), [&](std::u16string_view word) { return norm == word; });
    };
    for (const Item::Kind kind : {Item::Kind::drug, Item::Kind::term}) {
        std::size_t nearest = 7;
        for (const Item& drug : items) {
            if (drug.kind != kind || drug.first_token < begin || drug.last_token >= end) {
                continue;
            }
            const bool before = drug.last_token < item.first_token;
            const std::size_t reach = kind == Item::Kind::drug ? 6 : before ? 1 : gives_an_arm(drug) ? 4 : 0;
            const std::size_t distance = before ? item.first_token - drug.last_token
                                                : drug.first_token - item.last_token;
            const bool across = before ? parted(tokens, drug.last_token, item.first_token)
                                       : parted(tokens, item.last_token, drug.first_token);
            if (distance <= reach && distance < nearest && !across) {
                nearest = distance;
                binding.drug = drug.value;
            }
        }
        if (!binding.drug.isEmpty()) {
            break;
        }
    }
    // What the page's numbers may be given for: the claim's drugs, and its terms written just
    // before a number.
    for (const Item& named : items) {
        const bool before_a_number = std::any_of(items.begin(), items.end(), [&](const Item& quantity) {
            return quantity.kind == Item::Kind::quantity && quantity.first_token == named.last_token + 1;
        });
        if (named.kind == Item::Kind::drug || (named.kind == Item::Kind::term && before_a_number)
            || named.value == binding.drug) {
            binding.named.push_back(named.value);
        }
    }
    return binding;
}

// Words of at least six letters that the documents hold: what a class may be attached to when the
// claim names no drug.
std::vector<QString> anchor_words(const Tokens& tokens, const TextIndex& index, const Citation& citation)
{
    // Counted in the cited document alone: the words a class is looked for by, and so its verdict,
    // do not change with the other documents loaded.
    const auto count_in_document = [&](const QString& key) {
        const std::vector<TextIndex::Occurrence>& occurrences = index.occurrences(key);
        const auto of = [](const TextIndex::Occurrence& o) { return o.document; };
        const auto first = std::lower_bound(occurrences.begin(), occurrences.end(), citation.document,
                                            [&](const TextIndex::Occurrence& o, int d) { return of(o) < d; });
        const auto last = std::upper_bound(first, occurrences.end(), citation.document,
                                           [&](int d, const TextIndex::Occurrence& o) { return d < of(o); });
        return static_cast<std::size_t>(last - first);
    };
    std::vector<QString> words;
    if (!citation.verified) {
        return words;
    }
    std::vector<std::size_t> counts;
    for (const Token& token : tokens) {
        if (token.type == Token::Type::word && token.norm.size() >= 6
            && std::find(words.begin(), words.end(), token.key) == words.end()) {
            if (const std::size_t count = count_in_document(token.key); count > 0) {
                words.push_back(token.key);
                counts.push_back(count);
            }
        }
    }
    // The rarest first: its occurrences are the ones looked at.
    std::vector<std::size_t> order(words.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return counts[a] < counts[b]; });
    std::vector<QString> rarest;
    for (std::size_t i = 0; i < order.size() && i < 4; ++i) {
        rarest.push_back(words[order[i]]);
    }
    return rarest;
}

// Of a claim that holds nothing to check, the sentence of the cited place that holds most of its
// rarest words (`anchors`), when it says the opposite of what the claim says is done: the claim
// is then to check, its first such word standing for it ("Twice weekly dosing is recommended"
// against "... is not recommended").
std::optional<ItemCheck> opposite_statement(const Sources& sources, const Citation& citation, QStringView text,
                                            const Tokens& tokens, const std::vector<QString>& anchors, long long& spent)
{
    if (!citation.verified || anchors.size() < 2) {
        return std::nullopt;
    }
    const auto word = std::find_if(tokens.begin(), tokens.end(), [&](const Token& t) { return t.key == anchors[0]; });
    if (word == tokens.end()) {
        return std::nullopt;
    }
    const TextIndex& index = sources.index();
    const int document = citation.document;
    const auto [from, to] = index.span(document, citation.source.begin, citation.source.end);
    const std::vector<TextIndex::Occurrence>& occurrences = index.occurrences(anchors[0]);
    auto it = std::lower_bound(occurrences.begin(), occurrences.end(), std::pair(document, from),
                               [](const TextIndex::Occurrence& o, std::pair<int, std::size_t> at) {
                                   return o.document < at.first || (o.document == at.first && o.token < at.second);
                               });
    constexpr std::size_t reach = 40;
    constexpr int most_places = 50;
    for (int places = 0; it != occurrences.end() && it->document == document && it->token < to && places < most_places;
         ++it, ++places) {
        const std::size_t low = std::max(from, it->token >= reach ? it->token - reach : 0);
        const Tokens window = index.tokens(document, low, std::min(to, it->token + reach));
        spent += static_cast<long long>(window.size());
        const std::size_t local = it->token - low;
        std::size_t begin = local;
        while (begin > 0 && !ends_a_sentence(window, begin - 1)) {
            --begin;
        }
        std::size_t end = local;
        while (end < window.size() && !ends_a_sentence(window, end)) {
            ++end;
        }
        const auto held = std::count_if(anchors.begin(), anchors.end(), [&](const QString& key) {
            return std::any_of(window.begin() + static_cast<std::ptrdiff_t>(begin),
                               window.begin() + static_cast<std::ptrdiff_t>(end),
                               [&](const Token& t) { return t.key == key; });
        });
        if (held < 2 || 2 * static_cast<std::size_t>(held) < anchors.size()) {
            continue;
        }
        if (negates(window, begin, end) == negates(tokens, 0, tokens.size())) {
            return std::nullopt;
        }
        ItemCheck check;
        check.item.kind = Item::Kind::term;
        check.item.first_token = check.item.last_token = static_cast<std::size_t>(word - tokens.begin());
        check.item.begin = word->begin;
        check.item.end = word->end;
        check.item.text = text.mid(word->begin, word->end - word->begin).toString();
        check.item.value = word->key;
        check.verdict = ItemCheck::Verdict::not_found;
        check.disagreement = ItemCheck::Disagreement::negation;
        return check;
    }
    return std::nullopt;
}

// A class and a level the claim gives together are the pair of one recommendation: on the cited
// place the level stands just after the class it is read with, not by another recommendation's.
void pair_class_and_level(std::vector<ItemCheck>& items)
{
    constexpr qsizetype apart = 40;  // characters between a class and its level in a row or a bracket
    for (std::size_t i = 0; i + 1 < items.size(); ++i) {
        ItemCheck& klass = items[i];
        ItemCheck& level = items[i + 1];
        if (klass.item.kind != Item::Kind::recommendation_class || level.item.kind != Item::Kind::level
            || klass.verdict != ItemCheck::Verdict::confirmed || level.verdict != ItemCheck::Verdict::confirmed
            || klass.document != level.document) {
            continue;
        }
        const qsizetype gap = level.found.begin - klass.found.end;
        if (gap < 0 || gap > apart) {
            level.verdict = ItemCheck::Verdict::not_found;
            level.disagreement = ItemCheck::Disagreement::other_recommendation;
        }
    }
}

}  // namespace

std::vector<Claim> check_claims(const Sources& sources, QStringView answer)
{
    return check_claims(sources, answer, sources.find(answer));
}

std::vector<Claim> check_claims(const Sources& sources, QStringView answer, const std::vector<Citation>& citations)
{
    CheckWork work;
    return check_claims(sources, answer, citations, work);
}

namespace {

// The extent of the claim of citations[index]: its table row, or the sentence, clause or list item
// before it, never wider than a claim a reader takes in at once (a sentence of ten thousand
// citations must not make each of them read it all).
AnswerLayout::Extent claim_extent(const AnswerLayout& layout, QStringView answer,
                                  const std::vector<Citation>& citations, std::size_t index, bool& row)
{
    constexpr qsizetype widest = 3'000;
    const Citation& citation = citations[index];
    const auto line = layout.line(citation.begin);
    row = answer.mid(line.first, line.second - line.first).trimmed().startsWith(u'|')
          && line.second - line.first <= widest;
    AnswerLayout::Extent claim;
    if (row) {
        // A table row's cells are one claim.
        claim = line;
    } else {
        const auto block = layout.block(citation.begin);
        auto sentence = layout.sentence(block, citation.begin);
        // A citation after the full stop belongs to the sentence before it.
        if (!layout.has_words(sentence.first, citation.begin) && sentence.first > block.first) {
            sentence.first = layout.sentence(block, sentence.first - 1).first;
        }
        claim = {sentence.first, std::max(sentence.second, citation.end)};
        // The last item of a list, cited whole, with the items before it that cite nothing.
        if (sentence.first == block.first && (index == 0 || citations[index - 1].end <= block.first)) {
            claim.first = layout.list_start(citation.begin);
        }
        // With two citations in one sentence, each has the clause before it.
        if (index > 0 && citations[index - 1].end > claim.first && citations[index - 1].end <= citation.begin
            && layout.has_words(citations[index - 1].end, citation.begin)) {
            claim = {citations[index - 1].end, citation.begin};
        } else if (index + 1 < citations.size() && citations[index + 1].begin < claim.second
                   && layout.has_words(claim.first, citation.begin)) {
            claim.second = citation.begin;
        }
    }
    claim.first = std::max(claim.first, citation.begin - widest);
    claim.second = std::min(claim.second, std::max(citation.end, citation.begin + widest));
    return claim;
}

}  // namespace

std::vector<Claim> check_claims(const Sources& sources, QStringView answer, const std::vector<Citation>& citations,
                                CheckWork& work)
{
    return check_claims(sources, answer, citations, work, WordLists::installed());
}

std::vector<Claim> check_claims(const Sources& sources, QStringView answer, const std::vector<Citation>& citations,
                                CheckWork& work, const WordLists& words)
{
    const AnswerLayout layout(answer, citations);
    std::vector<Claim> claims;
    claims.reserve(citations.size());
    for (std::size_t index = 0; index < citations.size(); ++index) {
        const Citation& citation = citations[index];
        Claim claim;
        claim.citation = citation;
        claim.begin = citation.begin;
        claim.end = citation.end;
        if (work.spent >= work.limit) {
            // Past the limit the citations are still listed, their claims unchecked.
            work.stopped = true;
            claims.push_back(std::move(claim));
            continue;
        }
        bool row = false;
        std::tie(claim.begin, claim.end) = claim_extent(layout, answer, citations, index, row);
        QString blanked = layout.without_citations(claim.begin, claim.end);
        Tokens tokens = tokenize(blanked);
        std::vector<Item> items = read_items(blanked, tokens, 0, tokens.size());
        drop_verbs_read_as_drugs(tokens, items, words);
        add_terms(blanked, tokens, items, words, sources.index(), citation);
        if (items.empty() && !row) {
            // The clause holds nothing to check: the whole sentence is the claim.
            const auto sentence = layout.sentence(layout.block(citation.begin), citation.begin);
            constexpr qsizetype widest_sentence = 3'000;
            if ((sentence.first < claim.begin || sentence.second > claim.end)
                && sentence.second - sentence.first <= widest_sentence) {
                claim.begin = std::min(claim.begin, sentence.first);
                claim.end = std::max(claim.end, sentence.second);
                blanked = layout.without_citations(claim.begin, claim.end);
                tokens = tokenize(blanked);
                items = read_items(blanked, tokens, 0, tokens.size());
                drop_verbs_read_as_drugs(tokens, items, words);
                add_terms(blanked, tokens, items, words, sources.index(), citation);
            }
        }
        // Reading a claim costs about as much as looking through a hundred places, and then its length.
        work.spent += 100 + claim.end - claim.begin;
        // Without the brackets that held the citations.
        // Never destroyed, as the patterns above.
        static const QRegularExpression& empty_brackets = *new QRegularExpression(
            QStringLiteral(R"(\s*[\[(]\s*[\])]|^[\])\s]+|[\[(\s]+$)"));
        claim.text = blanked.simplified().remove(empty_brackets);
        Context context;
        context.trend = trend(tokens, 0, tokens.size());
        context.anchor_words = anchor_words(tokens, sources.index(), citation);
        Checker checker(sources, citation, context);
        for (const Item& item : items) {
            const bool is_class = is_rating(item.kind);
            const bool anchored = std::any_of(items.begin(), items.end(), [](const Item& other) {
                return other.kind == Item::Kind::quantity || other.kind == Item::Kind::drug;
            });
            // A class attached to nothing the documents know cannot be looked for.
            if (is_class && !anchored && context.anchor_words.size() < 2) {
                continue;
            }
            ItemCheck checked = checker.check(item, binding_of(blanked, tokens, item, items), items);
            checker.take(checked);
            checked.item.begin += claim.begin;
            checked.item.end += claim.begin;
            claim.items.push_back(std::move(checked));
        }
        work.spent += checker.spent();
        if (items.empty() && !row) {
            if (auto opposite = opposite_statement(sources, citation, blanked, tokens, context.anchor_words,
                                                   work.spent)) {
                opposite->item.begin += claim.begin;
                opposite->item.end += claim.begin;
                claim.items.push_back(std::move(*opposite));
            }
        }
        pair_class_and_level(claim.items);
        if (citation.verified && !claim.items.empty()) {
            const bool all = std::all_of(claim.items.begin(), claim.items.end(), [](const ItemCheck& item) {
                return item.verdict == ItemCheck::Verdict::confirmed;
            });
            // A term on its page says the page speaks of it, not that it says what the claim does:
            // terms alone find a claim to check, never confirm one.
            const bool only_terms = std::all_of(claim.items.begin(), claim.items.end(), [](const ItemCheck& item) {
                return item.item.kind == Item::Kind::term;
            });
            claim.verdict = !all         ? Claim::Verdict::to_check
                            : only_terms ? Claim::Verdict::unchecked
                                         : Claim::Verdict::confirmed;
        }
        claims.push_back(std::move(claim));
    }
    return claims;
}

ClaimCounts count(const std::vector<Claim>& claims)
{
    ClaimCounts counts;
    for (const Claim& claim : claims) {
        if (claim.verdict == Claim::Verdict::confirmed) {
            ++counts.confirmed;
        } else if (claim.verdict == Claim::Verdict::to_check) {
            ++counts.to_check;
        }
    }
    return counts;
}

const char* disagreement_name(ItemCheck::Disagreement disagreement)
{
    switch (disagreement) {
    case ItemCheck::Disagreement::none:
        return "none";
    case ItemCheck::Disagreement::negation:
        return "negation";
    case ItemCheck::Disagreement::comparison:
        return "comparison";
    case ItemCheck::Disagreement::other_drug:
        return "other_drug";
    case ItemCheck::Disagreement::other_recommendation:
        return "other_recommendation";
    case ItemCheck::Disagreement::absent_drug:
        return "absent_drug";
    }
    return "";
}

const char* verdict_name(ItemCheck::Verdict verdict)
{
    switch (verdict) {
    case ItemCheck::Verdict::confirmed:
        return "confirmed";
    case ItemCheck::Verdict::nearby:
        return "nearby";
    case ItemCheck::Verdict::elsewhere:
        return "elsewhere";
    case ItemCheck::Verdict::not_found:
        return "not_found";
    }
    return "";
}

const char* verdict_name(Claim::Verdict verdict)
{
    switch (verdict) {
    case Claim::Verdict::confirmed:
        return "confirmed";
    case Claim::Verdict::to_check:
        return "to_check";
    case Claim::Verdict::unchecked:
        return "unchecked";
    }
    return "";
}

}  // namespace citations
