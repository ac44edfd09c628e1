#include "citation_check/items.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <optional>
#include <string_view>

namespace citations {

namespace {

using Tokens = std::vector<Token>;

bool is(const Token& token, std::u16string_view word) { return QStringView(token.norm) == word; }

bool starts(const Token& token, std::initializer_list<std::u16string_view> prefixes)
{
    return token.type == Token::Type::word
           && std::any_of(prefixes.begin(), prefixes.end(),
                          [&](std::u16string_view prefix) { return QStringView(token.norm).startsWith(prefix); });
}

bool one_of(const Token& token, std::initializer_list<std::u16string_view> words)
{
    return std::any_of(words.begin(), words.end(), [&](std::u16string_view word) { return is(token, word); });
}

// Spellings of the units, as token sequences, and the unit they mean.
struct Unit {
    std::array<std::u16string_view, 3> words;
    std::u16string_view unit;
};

constexpr std::array units{
    Unit{{u"volte", u"al", u"giorno"}, u"times/day"},
    Unit{{u"volte", u"/", u"die"}, u"times/day"},
    Unit{{u"volte", u"die"}, u"times/day"},
    Unit{{u"times", u"daily"}, u"times/day"},
    Unit{{u"times", u"a", u"day"}, u"times/day"},
    Unit{{u"times", u"per", u"day"}, u"times/day"},
    Unit{{u"mm", u"hg"}, u"mmhg"},
    Unit{{u"mmhg"}, u"mmhg"},
    Unit{{u"mg"}, u"mg"},
    Unit{{u"g"}, u"g"},
    Unit{{u"milligrammi"}, u"mg"},
    Unit{{u"milligrammo"}, u"mg"},
    Unit{{u"milligrams"}, u"mg"},
    Unit{{u"milligram"}, u"mg"},
    Unit{{u"grammi"}, u"g"},
    Unit{{u"grammo"}, u"g"},
    Unit{{u"grams"}, u"g"},
    Unit{{u"gram"}, u"g"},
    Unit{{u"chilogrammi"}, u"kg"},
    Unit{{u"kilograms"}, u"kg"},
    Unit{{u"millilitri"}, u"ml"},
    Unit{{u"millilitres"}, u"ml"},
    Unit{{u"milliliters"}, u"ml"},
    Unit{{u"gr"}, u"g"},
    Unit{{u"μg"}, u"ug"},
    Unit{{u"mcg"}, u"ug"},
    Unit{{u"ug"}, u"ug"},
    Unit{{u"microgrammi"}, u"ug"},
    Unit{{u"microgrammo"}, u"ug"},
    Unit{{u"microgram"}, u"ug"},
    Unit{{u"micrograms"}, u"ug"},
    Unit{{u"ng"}, u"ng"},
    Unit{{u"pg"}, u"pg"},
    Unit{{u"pmol"}, u"pmol"},
    Unit{{u"nmol"}, u"nmol"},
    Unit{{u"μmol"}, u"umol"},
    Unit{{u"umol"}, u"umol"},
    Unit{{u"kg"}, u"kg"},
    Unit{{u"ml"}, u"ml"},
    Unit{{u"mmol"}, u"mmol"},
    Unit{{u"meq"}, u"meq"},
    Unit{{u"ui"}, u"iu"},
    Unit{{u"iu"}, u"iu"},
    Unit{{u"u"}, u"iu"},
    Unit{{u"unita"}, u"iu"},
    Unit{{u"units"}, u"iu"},
    Unit{{u"%"}, u"%"},
    Unit{{u"h"}, u"h"},
    Unit{{u"ore"}, u"h"},
    Unit{{u"ora"}, u"h"},
    Unit{{u"hours"}, u"h"},
    Unit{{u"hour"}, u"h"},
    Unit{{u"min"}, u"min"},
    Unit{{u"minuti"}, u"min"},
    Unit{{u"minutes"}, u"min"},
    Unit{{u"giorni"}, u"day"},
    Unit{{u"giorno"}, u"day"},
    Unit{{u"days"}, u"day"},
    Unit{{u"day"}, u"day"},
    Unit{{u"gg"}, u"day"},
    Unit{{u"settimane"}, u"week"},
    Unit{{u"settimana"}, u"week"},
    Unit{{u"weeks"}, u"week"},
    Unit{{u"week"}, u"week"},
    Unit{{u"mesi"}, u"month"},
    Unit{{u"mese"}, u"month"},
    Unit{{u"months"}, u"month"},
    Unit{{u"month"}, u"month"},
    Unit{{u"anni"}, u"year"},
    Unit{{u"anno"}, u"year"},
    Unit{{u"years"}, u"year"},
    Unit{{u"year"}, u"year"},
    Unit{{u"cm"}, u"cm"},
    Unit{{u"mm"}, u"mm"},
    Unit{{u"bpm"}, u"bpm"},
};

// What a unit may be given per: "mg/kg", "mmol/l", "kg/m²". Per day is how doses are given anyway.
struct Per {
    std::u16string_view word;
    std::u16string_view unit;
};

constexpr std::array pers{
    Per{u"kg", u"kg"},   Per{u"h", u"h"},     Per{u"ora", u"h"},      Per{u"min", u"min"},    Per{u"dl", u"dl"},
    Per{u"l", u"l"},     Per{u"mol", u"mol"}, Per{u"ml", u"ml"},      Per{u"die", u""},       Per{u"day", u""},
    Per{u"giorno", u""}, Per{u"d", u""},      Per{u"minute", u"min"}, Per{u"minuto", u"min"}, Per{u"hour", u"h"},
};

// The unit at tokens[at]: its canonical name and the index after it.
std::optional<std::pair<QString, std::size_t>> unit_at(const Tokens& tokens, std::size_t at, std::size_t to)
{
    std::optional<std::pair<QString, std::size_t>> found;
    for (const Unit& unit : units) {
        std::size_t index = at;
        bool matches = true;
        for (const std::u16string_view word : unit.words) {
            if (word.empty()) {
                break;
            }
            if (index >= to || !is(tokens[index], word)) {
                matches = false;
                break;
            }
            ++index;
        }
        if (matches) {
            found = std::pair(QString::fromUtf16(unit.unit.data(), static_cast<qsizetype>(unit.unit.size())), index);
            break;
        }
    }
    if (!found) {
        return found;
    }
    auto& [name, next] = *found;
    // "mg/kg", and as guidelines also write it "µg/kg per min".
    for (int pers_read = 0; pers_read < 2 && next + 1 < to && one_of(tokens[next], {u"/", u"per"}); ++pers_read) {
        const Token& per = tokens[next + 1];
        // "m²" reads as "m" and "2".
        if (is(per, u"m") && next + 2 < to && is(tokens[next + 2], u"2") && tokens[next + 2].begin == per.end) {
            name += QStringLiteral("/m2");
            next += 3;
            continue;
        }
        const auto match = std::find_if(pers.begin(), pers.end(), [&](const Per& p) { return is(per, p.word); });
        if (match == pers.end()) {
            break;
        }
        if (!match->unit.empty()) {
            name += u'/' + QString::fromUtf16(match->unit.data(), static_cast<qsizetype>(match->unit.size()));
        }
        next += 2;
    }
    return found;
}

bool joins_a_range(const Token& token) { return one_of(token, {u"-", u"to", u"a", u"al", u"ai", u"alle"}); }

bool joins_numbers(const Token& token)
{
    return joins_a_range(token) || one_of(token, {u"/", u"or", u"o", u"and", u"e"});
}

// Words that may stand between a count and its unit of time: "2 consecutive days".
bool qualifies_a_time(const Token& token)
{
    return one_of(token, {u"consecutive", u"consecutivi", u"successive", u"successivi", u"further", u"additional",
                          u"ulteriori", u"more", u"full", u"interi", u"complete", u"completi"});
}

bool is_time(const QString& unit)
{
    return unit == u"h" || unit == u"min" || unit == u"day" || unit == u"week" || unit == u"month" || unit == u"year";
}

// The comparison that the words before a quantity make of it, with where they start: -2 "<",
// -1 "<=", 1 ">=", 2 ">" (see Item::direction), 0 none. An article may stand between the words and
// the number ("oltre il 50%", "fino al 50%").
std::pair<int, std::size_t> comparison_before(const Tokens& tokens, std::size_t first, std::size_t from)
{
    std::size_t end = first;  // the words end before tokens[end]
    if (end > from && one_of(tokens[end - 1], {u"il", u"lo", u"la", u"l", u"i", u"gli", u"le", u"the"})) {
        --end;
    }
    const auto at = [&](std::size_t back) -> const Token* {
        return end >= from + back ? &tokens[end - back] : nullptr;
    };
    const auto is_at = [&](std::size_t back, std::initializer_list<std::u16string_view> words) {
        const Token* token = at(back);
        return token != nullptr && one_of(*token, words);
    };
    const Token* one = at(1);
    if (one == nullptr) {
        return {0, first};
    }
    // "<=", and "<_" as some PDFs give "≤"; signs take no article.
    if (end == first) {
        // A sign the PDF's font named no character for: some comparison, but not which one.
        if (is_at(1, {u"\uFFFD"})) {
            return {unknown_comparison, first - 1};
        }
        const bool or_equal = is_at(1, {u"=", u"_"});
        if (is_at(1, {u"≤", u"⩽"}) || (or_equal && is_at(2, {u"<"}))) {
            return {-1, or_equal ? first - 2 : first - 1};
        }
        if (is_at(1, {u"≥", u"⩾"}) || (or_equal && is_at(2, {u">"}))) {
            return {1, or_equal ? first - 2 : first - 1};
        }
        if (is_at(1, {u"<"})) {
            return {-2, first - 1};
        }
        if (is_at(1, {u">"})) {
            return {2, first - 1};
        }
    }
    const bool than = is_at(1, {u"than", u"di", u"a", u"al", u"allo", u"alla", u"ai", u"agli", u"alle", u"del",
                                u"dello", u"della", u"dei", u"degli", u"delle", u"to"});
    // "pari o superiore a", "uguale o inferiore a", "equal to or greater than".
    if (than && is_at(2, {u"superiore", u"maggiore", u"greater", u"higher", u"more"}) && is_at(3, {u"o", u"or"})) {
        return {1, end >= from + 4 && one_of(tokens[end - 4], {u"pari", u"uguale", u"to"}) ? end - 4 : end - 3};
    }
    if (than && is_at(2, {u"inferiore", u"minore", u"less", u"lower", u"fewer"}) && is_at(3, {u"o", u"or"})) {
        return {-1, end >= from + 4 && one_of(tokens[end - 4], {u"pari", u"uguale", u"to"}) ? end - 4 : end - 3};
    }
    if (than && is_at(2, {u"more", u"greater", u"higher", u"piu", u"superiore", u"maggiore", u"longer"})) {
        // "No more than", "non più di": at most.
        if (is_at(3, {u"no", u"not", u"non"})) {
            return {-1, end - 3};
        }
        return {2, end - 2};
    }
    if (than && is_at(2, {u"less", u"lower", u"meno", u"inferiore", u"minore", u"fewer", u"shorter"})) {
        if (is_at(3, {u"no", u"not", u"non"})) {
            return {1, end - 3};
        }
        return {-2, end - 2};
    }
    if (is_at(1, {u"least"}) && is_at(2, {u"at"})) {
        return {1, end - 2};
    }
    if (is_at(1, {u"most"}) && is_at(2, {u"at"})) {
        return {-1, end - 2};
    }
    if (is_at(1, {u"oltre"}) && is_at(2, {u"non"})) {
        return {-1, end - 2};
    }
    if (is_at(1, {u"almeno", u"minimo", u"minimum", u"dai", u"dal", u"dagli", u"from"})) {
        return {1, end - 1};
    }
    if (is_at(1, {u"oltre", u"above", u"over", u"exceeding", u"sopra"})) {
        return {2, end - 1};
    }
    if (is_at(1, {u"sotto", u"below", u"under"})) {
        return {-2, end - 1};
    }
    // "Entro 30 giorni" and "within 30 days" are the same limit, and say nothing of its last day.
    if (is_at(1, {u"entro", u"within"})) {
        return {-3, end - 1};
    }
    if (is_at(1, {u"massimo", u"max", u"maximum"})) {
        return {-1, end - 1};
    }
    if (is_at(1, {u"di"}) && is_at(2, {u"massimo"})) {
        return {-1, end - 2};
    }
    if ((is_at(1, {u"a", u"al", u"ai", u"alla", u"alle"}) && is_at(2, {u"fino"}))
        || (is_at(1, {u"to"}) && is_at(2, {u"up"}))) {
        return {-1, end - 2};
    }
    return {0, first};
}

// The comparison that the words after a quantity make of it, with the index after them: "2
// settimane o più", "40 kg/m² or higher", "aged 18 and over".
std::pair<int, std::size_t> comparison_after(const Tokens& tokens, std::size_t after, std::size_t to)
{
    if (after + 1 >= to || !one_of(tokens[after], {u"o", u"or", u"e", u"and"})) {
        return {0, after};
    }
    const Token& word = tokens[after + 1];
    if (one_of(word, {u"piu", u"more", u"above", u"higher", u"over", u"oltre", u"greater", u"longer"})) {
        return {1, after + 2};
    }
    if (one_of(word, {u"meno", u"less", u"below", u"lower", u"fewer", u"under", u"shorter"})) {
        return {-1, after + 2};
    }
    return {0, after};
}

std::optional<QString> roman_class(const Token& token)
{
    if (token.type == Token::Type::word && one_of(token, {u"i", u"iia", u"iib", u"iii"})) {
        return token.norm;
    }
    return std::nullopt;
}

// A level of evidence at tokens[at]: "A", "B-R", "C-LD", with the index after it.
std::optional<std::pair<QString, std::size_t>> level_at(const Tokens& tokens, std::size_t at, std::size_t to,
                                                        bool capitals_only)
{
    if (at >= to || tokens[at].type != Token::Type::word || !one_of(tokens[at], {u"a", u"b", u"c"})
        || (capitals_only && !tokens[at].upper)) {
        return std::nullopt;
    }
    QString level = tokens[at].norm;
    std::size_t next = at + 1;
    if (next + 1 < to && is(tokens[next], u"-") && tokens[next].begin == tokens[at].end
        && one_of(tokens[next + 1], {u"r", u"nr", u"ld", u"eo"})) {
        level += u'-' + tokens[next + 1].norm;
        next += 2;
    }
    return std::pair(level, next);
}

// Separators that may stand between a class and its level.
bool between_class_and_level(const Token& token)
{
    return one_of(token,
                  {u",",   u"/",    u"-",  u"(",  u")",       u";",     u":",        u"|",        u"e",   u"and",
                   u"con", u"with", u"di", u"of", u"livello", u"level", u"evidenza", u"evidence", u"loe", u"prove"});
}

constexpr std::array drug_endings{
    u"pril",      u"sartan",     u"olol",     u"alol",      u"dilol",        u"dipin",   u"statin",    u"gliflozin",
    u"gliptin",   u"glutid",     u"patid",    u"formin",    u"parin",        u"parinu",  u"saban",     u"gatran",
    u"grel",      u"grelor",     u"teplas",   u"cinas",     u"mab",          u"tinib",   u"cilin",     u"micin",
    u"flosacin",  u"prazol",     u"semid",    u"tiazid",    u"platin",       u"farin",   u"daron",     u"digosin",
    u"insulin",   u"sacubitril", u"ezetimib", u"ivabradin", u"spironolaton", u"renon",   u"aspirin",   u"paracetamol",
    u"fibrat",    u"dronat",     u"cosib",    u"profen",    u"prosen",       u"lucast",  u"triptan",   u"setron",
    u"tidin",     u"zepam",      u"zolam",    u"osetin",    u"pramin",       u"ciclin",  u"metason",   u"nisolon",
    u"cortison",  u"nison",      u"pamil",    u"tiazem",    u"pamid",        u"talidon", u"adrenalin", u"butamin",
    u"dopamin",   u"simendan",   u"glinid",   u"colcicin",  u"cainid",       u"fenon",   u"tilid",     u"talol",
    u"lazin",     u"zidin",      u"glicerin", u"ciguat",    u"siran",        u"pedoic",  u"fibatid",   u"fiban",
    u"rudin",     u"troban",     u"denafil",  u"dalafil",   u"sentan",       u"tentan",  u"sipag",     u"prost",
    u"prostinil", u"prostenol",  u"sosin",    u"nidin",     u"alazin",       u"sidil",   u"ciren",     u"glitazon",
    u"clazid",    u"morfin",     u"tanil",    u"warfarin",  u"vir",
};

bool near(const Tokens& tokens, std::size_t at, std::size_t from, std::size_t to, std::size_t reach,
          std::initializer_list<std::u16string_view> prefixes)
{
    const std::size_t first = at >= from + reach ? at - reach : from;
    const std::size_t last = std::min(to, at + reach + 1);
    for (std::size_t i = first; i < last; ++i) {
        if (i != at && starts(tokens[i], prefixes)) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::vector<QString> units_started_by(const QString& norm)
{
    std::vector<QString> found;
    for (const Unit& spelling : units) {
        const QString unit = QString::fromUtf16(spelling.unit.data(), static_cast<qsizetype>(spelling.unit.size()));
        if (QStringView(norm) == spelling.words[0] && std::find(found.begin(), found.end(), unit) == found.end()) {
            found.push_back(unit);
        }
    }
    return found;
}

const char* kind_name(Item::Kind kind)
{
    switch (kind) {
    case Item::Kind::quantity:
        return "quantity";
    case Item::Kind::drug:
        return "drug";
    case Item::Kind::recommendation_class:
        return "class";
    case Item::Kind::level:
        return "level";
    case Item::Kind::grade:
        return "grade";
    case Item::Kind::term:
        return "term";
    }
    return "";
}

bool names_a_drug(const QString& key)
{
    return key.size() >= 5 && std::any_of(drug_endings.begin(), drug_endings.end(), [&](std::u16string_view ending) {
               return QStringView(key).endsWith(ending);
           });
}

namespace {

// Reads the items of tokens[from, to), one reader per kind. Each reader is given a token no other
// item holds and returns the token after the item it read there, or nothing when no item of its
// kind starts there; a pass tries its readers in turn at each free token.
class ItemReader {
public:
    using Reader = std::optional<std::size_t> (ItemReader::*)(std::size_t);

    ItemReader(QStringView text, const Tokens& tokens, std::size_t from, std::size_t to)
        : text_(text),
          tokens_(tokens),
          from_(from),
          to_(to),
          used_(to > from ? to - from : 0, false)
    {}

    void pass(std::initializer_list<Reader> readers)
    {
        for (std::size_t at = from_; at < to_;) {
            std::optional<std::size_t> next;
            if (free(at)) {
                for (const Reader reader : readers) {
                    if ((next = (this->*reader)(at))) {
                        break;
                    }
                }
            }
            at = next ? *next : at + 1;
        }
    }

    std::vector<Item> items()
    {
        std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) { return a.begin < b.begin; });
        return std::move(items_);
    }

    // A class, and the level written after it.
    std::optional<std::size_t> class_and_level(std::size_t at)
    {
        const auto klass = one_of(tokens_[at], {u"classe", u"class", u"cor", u"classi"}) ? class_after_word(at)
                                                                                         : class_alone(at);
        if (!klass) {
            return std::nullopt;
        }
        const std::size_t after = klass->second;
        add(Item::Kind::recommendation_class, at, after, klass->first);
        std::size_t j = after;
        while (j < to_ && j < after + 6 && between_class_and_level(tokens_[j])) {
            ++j;
        }
        if (const auto level = free(j) ? level_at(tokens_, j, to_, false) : std::nullopt;
            level && (j > after || tokens_[j].upper)) {
            add(Item::Kind::level, j, level->second, level->first);
            return level->second;
        }
        return after;
    }

    // A level after the word that names it: "livello di evidenza B", "LOE: B-R".
    std::optional<std::size_t> level_after_word(std::size_t at)
    {
        if (!one_of(tokens_[at], {u"livello", u"level", u"loe", u"lev"})) {
            return std::nullopt;
        }
        std::size_t j = at + 1;
        while (j < to_ && j < at + 5
               && one_of(tokens_[j], {u"di", u"of", u"evidenza", u"evidence", u":", u"delle", u"prove", u"."})) {
            ++j;
        }
        const auto level = free(j) ? level_at(tokens_, j, to_, false) : std::nullopt;
        if (!level) {
            return std::nullopt;
        }
        add(Item::Kind::level, j, level->second, level->first);
        return level->second;
    }

    // Numbers with their unit and the comparison around them: "2,5 mg", "10-15%", "almeno 2 settimane".
    std::optional<std::size_t> quantity(std::size_t at)
    {
        if (tokens_[at].type != Token::Type::number) {
            return std::nullopt;
        }
        std::vector<std::size_t> numbers{at};
        bool range = false;
        std::size_t j = at + 1;
        while (numbers.size() < 4 && j + 1 < to_ && free(j) && joins_numbers(tokens_[j])
               && tokens_[j + 1].type == Token::Type::number) {
            range = range || joins_a_range(tokens_[j]);
            numbers.push_back(j + 1);
            j += 2;
        }
        auto unit = unit_of_count(j);
        const auto [direction, start] = comparison_before(tokens_, at, from_);
        // An age may go without its unit: "aged 18 and over", "età di almeno 65".
        if (!unit && !range && numbers.size() == 1 && start > from_
            && one_of(tokens_[start == at && at > from_ + 1 && is(tokens_[at - 1], u"di") ? at - 2 : start - 1],
                      {u"aged", u"age", u"eta"})) {
            unit = std::pair(QStringLiteral("year"), j);
        }
        if (!unit) {
            return std::nullopt;
        }
        // "10%-15%", "70% to 80%": a range whose numbers each carry the unit.
        std::size_t after = unit->second;
        if (numbers.size() == 1 && after + 1 < to_ && joins_a_range(tokens_[after])
            && tokens_[after + 1].type == Token::Type::number) {
            const auto second = unit_at(tokens_, after + 2, to_);
            if (second && second->first == unit->first) {
                numbers.push_back(after + 1);
                range = true;
                after = second->second;
            }
        }
        const std::size_t first = free(start) ? start : at;
        const auto [trailing, end] = comparison_after(tokens_, after, to_);
        Item& item = add(Item::Kind::quantity, first, end, unit->first);
        // "Dal 10 al 25%" is a range, not a bound; "al massimo 8-10 settimane" bounds a range.
        const bool opens_range = range && start < at && one_of(tokens_[at - 1], {u"dal", u"dai", u"dagli", u"from"});
        item.direction = opens_range ? 0 : first == start && direction != 0 ? direction : trailing;
        item.range = range;
        for (const std::size_t number : numbers) {
            item.numbers.push_back(tokens_[number].norm);
        }
        return after;
    }

    // A drug, or a combination of drugs: "sacubitril/valsartan" is one medicine.
    std::optional<std::size_t> drug(std::size_t at)
    {
        const Token& token = tokens_[at];
        if (token.type != Token::Type::word || !names_a_drug(token.key)) {
            return std::nullopt;
        }
        std::size_t after = at + 1;
        std::vector<QString> parts{token.key};
        while (after + 1 < to_ && one_of(tokens_[after], {u"/", u"+", u"-"}) && names_a_drug(tokens_[after + 1].key)) {
            parts.push_back(tokens_[after + 1].key);
            after += 2;
        }
        Item& item = add(Item::Kind::drug, at, after, token.key);
        item.numbers = std::move(parts);
        return after;
    }

    // The strength of a GRADE recommendation: "raccomandazione forte", "conditional recommendation",
    // and as the platforms print it beside the certainty, far from the word "recommendation":
    // "Strong/High grade of evidence", "Weak/Insufficient evidence", "Strong, moderate quality".
    std::optional<std::size_t> strength(std::size_t at)
    {
        static constexpr std::initializer_list<std::u16string_view> recommendation{
            u"raccomandazion", u"recommendation", u"grade", u"quality", u"qualita", u"certainty", u"certezza"};
        const Token& token = tokens_[at];
        if (token.type != Token::Type::word
            || !one_of(token,
                       {u"forte", u"strong", u"debole", u"weak", u"condizionata", u"condizionale", u"conditional"})
            || (!near(tokens_, at, from_, to_, 3, recommendation)
                && !(at + 2 < to_ && is(tokens_[at + 1], u"/") && tokens_[at + 2].type == Token::Type::word))) {
            return std::nullopt;
        }
        add(Item::Kind::grade, at, at + 1,
            one_of(token, {u"forte", u"strong"}) ? QStringLiteral("strong") : QStringLiteral("weak"));
        return at + 1;
    }

    // The certainty of the evidence: "qualità moderata", "very low certainty", "High grade of evidence".
    std::optional<std::size_t> certainty(std::size_t at)
    {
        static constexpr std::initializer_list<std::u16string_view> certainty{
            u"qualita", u"quality", u"certezza", u"certainty", u"evidence", u"evidenza", u"prove"};
        const Token& token = tokens_[at];
        if (token.type != Token::Type::word
            || !one_of(token, {u"alta", u"high", u"moderata", u"moderate", u"bassa", u"low", u"elevata"})
            || !near(tokens_, at, from_, to_, 3, certainty)) {
            return std::nullopt;
        }
        QString rating = one_of(token, {u"alta", u"high", u"elevata"}) ? QStringLiteral("high")
                         : one_of(token, {u"moderata", u"moderate"})   ? QStringLiteral("moderate")
                                                                       : QStringLiteral("low");
        std::size_t first = at;
        if (rating == u"low" && at > from_ && one_of(tokens_[at - 1], {u"molto", u"very"}) && free(at - 1)) {
            rating = QStringLiteral("very low");
            first = at - 1;
        }
        add(Item::Kind::grade, first, at + 1, QStringLiteral("certainty ") + rating);
        return at + 1;
    }

private:
    bool free(std::size_t at) const { return at < to_ && !used_[at - from_]; }

    Item& add(Item::Kind kind, std::size_t first, std::size_t after, QString value)
    {
        Item item;
        item.kind = kind;
        item.first_token = first;
        item.last_token = after - 1;
        item.begin = tokens_[first].begin;
        item.end = tokens_[after - 1].end;
        item.text = text_.mid(item.begin, item.end - item.begin).toString();
        item.value = std::move(value);
        for (std::size_t i = first; i < after; ++i) {
            used_[i - from_] = true;
        }
        items_.push_back(std::move(item));
        return items_.back();
    }

    // A class after the word "classe": "classe IIa", "COR 2a", "class 3: no benefit".
    std::optional<std::pair<QString, std::size_t>> class_after_word(std::size_t at) const
    {
        std::size_t j = at + 1;
        if (j < to_ && is(tokens_[j], u":")) {
            ++j;
        }
        if (j >= to_) {
            return std::nullopt;
        }
        if (const auto roman = roman_class(tokens_[j])) {
            return std::pair(*roman, j + 1);
        }
        if (tokens_[j].type != Token::Type::number || !one_of(tokens_[j], {u"1", u"2", u"3"})) {
            return std::nullopt;
        }
        QString klass = tokens_[j].norm;
        std::size_t after = j + 1;
        if (after < to_ && tokens_[after].begin == tokens_[j].end && one_of(tokens_[after], {u"a", u"b"})) {
            klass += tokens_[after].norm;
            ++after;
        } else if (klass == u"3" && after + 1 < to_ && is(tokens_[after], u":")) {
            if (is(tokens_[after + 1], u"harm")) {
                klass += u'h';
                after += 2;
            } else if (after + 2 < to_ && is(tokens_[after + 1], u"no") && is(tokens_[after + 2], u"benefit")) {
                klass += QStringLiteral("nb");
                after += 3;
            }
        }
        return std::pair(klass, after);
    }

    // A class numeral in capitals without the word "classe". A bare "I" is a class only with its
    // level beside it ("I A", "I (B)"); "IIa", "IIb" and "III" are classes anyway, as tables without
    // levels write them.
    std::optional<std::pair<QString, std::size_t>> class_alone(std::size_t at) const
    {
        const Token& token = tokens_[at];
        const auto klass = token.upper ? roman_class(token) : std::nullopt;
        if (!klass) {
            return std::nullopt;
        }
        std::size_t j = at + 1;
        // A table's cells are apart by "|": "| I | A |".
        while (j < to_ && j < at + 3 && one_of(tokens_[j], {u",", u"/", u"-", u"(", u"|"})) {
            ++j;
        }
        const bool distinct = *klass != u"i" && text_.mid(token.begin, 2) == u"II";
        if (!distinct && !level_at(tokens_, j, to_, true)) {
            return std::nullopt;
        }
        return std::pair(*klass, at + 1);
    }

    // The unit after a count at tokens_[at], also past a word that qualifies a time ("2 consecutive days").
    std::optional<std::pair<QString, std::size_t>> unit_of_count(std::size_t at) const
    {
        auto unit = unit_at(tokens_, at, to_);
        if (!unit && at < to_ && qualifies_a_time(tokens_[at])) {
            unit = unit_at(tokens_, at + 1, to_);
            if (unit && !is_time(unit->first)) {
                unit.reset();
            }
        }
        return unit;
    }

    QStringView text_;
    const Tokens& tokens_;
    std::size_t from_;
    std::size_t to_;
    std::vector<bool> used_;  // of tokens_[from_, to_), by an item read
    std::vector<Item> items_;
};

}  // namespace

std::vector<Item> read_items(QStringView text, const Tokens& tokens, std::size_t from, std::size_t to, bool with_drugs)
{
    ItemReader reader(text, tokens, from, std::min(to, tokens.size()));
    // Classes and levels first, so that "classe 2a" is not read as a quantity.
    reader.pass({&ItemReader::class_and_level, &ItemReader::level_after_word});
    if (with_drugs) {
        reader.pass({&ItemReader::quantity, &ItemReader::drug, &ItemReader::strength, &ItemReader::certainty});
    } else {
        reader.pass({&ItemReader::quantity, &ItemReader::strength, &ItemReader::certainty});
    }
    return reader.items();
}

bool negates(const Tokens& tokens, std::size_t from, std::size_t to)
{
    to = std::min(to, tokens.size());
    for (std::size_t i = from; i < to; ++i) {
        const Token& token = tokens[i];
        // "Contraindicated" says not to; "contraindications" names a list of conditions.
        if (starts(token, {u"controindicat", u"contraindicated", u"sconsigliat", u"evitar", u"avoid", u"discourag",
                           u"scoraggi"})) {
            return true;
        }
        if (one_of(token, {u"non", u"not", u"never", u"mai", u"no"})) {
            for (std::size_t j = i + 1; j < std::min(to, i + 5); ++j) {
                if (starts(tokens[j], {u"raccomand", u"recommend", u"indicat", u"consigli", u"suggest", u"advis",
                                       u"used", u"use", u"usat", u"utilizz", u"deve", u"dovrebb", u"benefic"})) {
                    return true;
                }
            }
        }
    }
    return false;
}

bool directs(const Tokens& tokens, std::size_t from, std::size_t to)
{
    to = std::min(to, tokens.size());
    for (std::size_t i = from; i < to; ++i) {
        if (starts(tokens[i], {u"raccomand", u"recommend", u"consigli", u"sconsigli", u"suggest", u"suggerit", u"advis",
                               u"indicat", u"controindicat", u"contraindicat", u"discourag", u"evitar", u"evitat",
                               u"avoid", u"utilizz", u"usat", u"usar"})
            || one_of(tokens[i], {u"use", u"used", u"using"})) {
            return true;
        }
    }
    return false;
}

bool denies(QStringView text, const Tokens& tokens, std::size_t from, std::size_t to)
{
    if (negates(tokens, from, to)) {
        return true;
    }
    to = std::min(to, tokens.size());
    for (std::size_t i = from; i < to; ++i) {
        // "Gives no better results", "nessun rischio". Not the prefix of "non-fatal", nor the
        // comparison of "no more than", "non più di", which is a limit.
        if (!one_of(tokens[i], {u"non", u"not", u"no", u"never", u"mai", u"nessun", u"nessuna", u"nessuno", u"none",
                                u"neither", u"nor"})) {
            continue;
        }
        const qsizetype after = tokens[i].end;
        const bool prefix = after < text.size() && (text[after] == u'-' || text[after] == u'\u2010');
        const bool comparison = i + 1 < tokens.size()
                                && one_of(tokens[i + 1], {u"piu", u"more", u"less", u"meno", u"oltre", u"superiore",
                                                          u"inferiore", u"later", u"earlier", u"fewer", u"greater"});
        if (!prefix && !comparison) {
            return true;
        }
    }
    return false;
}

bool ends_a_sentence(const Tokens& tokens, std::size_t at)
{
    if (is(tokens[at], u";")) {
        return true;
    }
    // "e.g.," and "i.e.)" go on with a comma or a closing bracket.
    return is(tokens[at], u".")
           && !(at + 1 < tokens.size()
                && ((tokens[at + 1].type == Token::Type::word && !tokens[at + 1].upper)
                    || one_of(tokens[at + 1], {u",", u")"})));
}

namespace {

bool ends_a_clause(const Tokens& tokens, std::size_t at)
{
    return ends_a_sentence(tokens, at) || one_of(tokens[at], {u":", u"?", u"!"});
}

bool opens_a_clause(const Tokens& tokens, std::size_t at, std::size_t to)
{
    const Token& token = tokens[at];
    if (one_of(token, {u"but", u"ma", u"however", u"tuttavia", u"whereas", u"mentre", u"while", u"although", u"sebbene",
                       u"pero", u"invece"})) {
        return true;
    }
    // "and", "or" before a verb or a subject of their own; "e" is also how "è" folds, so it is not
    // taken as what follows.
    return one_of(token, {u"and", u"or", u"e", u"o"}) && at + 1 < to
           && one_of(tokens[at + 1],
                     {u"is",   u"are",    u"was", u"were",    u"should", u"must", u"may",  u"can", u"has",
                      u"have", u"their",  u"its", u"it",      u"they",   u"not",  u"non",  u"va",  u"vanno",
                      u"deve", u"devono", u"puo", u"possono", u"sono",   u"ha",   u"hanno"});
}

bool blank_line_between(QStringView text, qsizetype from, qsizetype to)
{
    int breaks = 0;
    for (qsizetype i = std::max<qsizetype>(from, 0); i < std::min(to, text.size()); ++i) {
        if (text[i] == u'\n') {
            ++breaks;
        } else if (!text[i].isSpace()) {
            breaks = 0;
        }
    }
    return breaks >= 2;
}

}  // namespace

std::pair<std::size_t, std::size_t> clause_around(QStringView text, const Tokens& tokens, std::size_t at,
                                                  std::size_t from, std::size_t to)
{
    to = std::min(to, tokens.size());
    std::size_t begin = at;
    while (begin > from && !ends_a_clause(tokens, begin - 1) && !opens_a_clause(tokens, begin, to)
           && !blank_line_between(text, tokens[begin - 1].end, tokens[begin].begin)) {
        --begin;
    }
    std::size_t end = std::min(at + 1, to);
    while (end < to && !ends_a_clause(tokens, end) && !opens_a_clause(tokens, end, to)
           && !blank_line_between(text, tokens[end - 1].end, tokens[end].begin)) {
        ++end;
    }
    return {begin, end};
}

int trend(const Tokens& tokens, std::size_t from, std::size_t to)
{
    to = std::min(to, tokens.size());
    bool up = false;
    bool down = false;
    for (std::size_t i = from; i < to; ++i) {
        up = up || starts(tokens[i], {u"aument", u"increas", u"incremen"});
        down = down
               || starts(tokens[i], {u"riduc", u"riduz", u"ridott", u"reduc", u"decreas", u"diminu", u"abbass",
                                     u"lowere", u"lowers", u"lowering"});
    }
    return up && down ? 2 : up ? 1 : down ? -1 : 0;
}

std::vector<QString> units_written(QStringView text)
{
    const Tokens tokens = tokenize(text);
    std::vector<QString> found;
    for (std::size_t i = 0; i < tokens.size();) {
        const auto unit = unit_at(tokens, i, tokens.size());
        if (unit && tokens[i].type == Token::Type::word) {
            found.push_back(unit->first);
            i = unit->second;
        } else {
            ++i;
        }
    }
    return found;
}

bool confirms(const Item& page, const Item& claim)
{
    if (page.kind != claim.kind || page.value != claim.value) {
        return false;
    }
    if (claim.kind != Item::Kind::quantity) {
        return true;
    }
    // "At least 12 h" is not what "12 h" or "8-12 h" says, nor "up to 3 months" what "3 months" says.
    // "Within", "entro" bound from above without saying whether the bound is reached.
    if (page.direction == unknown_comparison || claim.direction == unknown_comparison) {
        return false;
    }
    const auto same_comparison = [](int a, int b) { return a == b || (a < 0 && b < 0 && (a == -3 || b == -3)); };
    if (claim.direction != 0 && !same_comparison(claim.direction, page.direction)) {
        return false;
    }
    if ((claim.range || page.range) && (claim.range != page.range || claim.numbers != page.numbers)) {
        return false;
    }
    return std::all_of(claim.numbers.begin(), claim.numbers.end(), [&](const QString& number) {
        return std::find(page.numbers.begin(), page.numbers.end(), number) != page.numbers.end();
    });
}

}  // namespace citations
