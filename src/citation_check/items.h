#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include <QString>
#include <QStringView>

#include "citation_check/tokens.h"

// The checkable items of a claim: quantities with their unit, drug names, recommendation classes,
// levels of evidence and GRADE ratings. The same reading serves the claim and the cited text, so
// that both sides agree on spelling, separators and units.
namespace citations {

struct Item {
    // A term is a word of a claim that is not ordinary Italian or English (see WordLists).
    enum class Kind { quantity, drug, recommendation_class, level, grade, term };

    Kind kind = Kind::quantity;
    QString text;  // as written
    qsizetype begin = 0;
    qsizetype end = 0;
    std::size_t first_token = 0;  // in the token list read
    std::size_t last_token = 0;
    // The unit of a quantity ("mg", "ug/kg", "mmhg"), the key of a drug, or the class, level or
    // grade as one spelling ("iia", "b-nr", "strong", "certainty high"), the key of a term.
    QString value;
    std::vector<QString> numbers;  // of a quantity, as plain decimals; for a drug, the keys of a combination
    // Of a quantity, the comparison it is given with: -2 "<" (sotto, below), -1 "<=" (al massimo, fino
    // a, entro, at most, no more than), 1 ">=" (almeno, pari o superiore a, or more), 2 ">" (oltre,
    // more than), -3 an upper bound that leaves open whether it is reached (entro, within); 0 none;
    // unknown_comparison a sign the text cannot name (U+FFFD before the figure). A comparison agrees
    // only with the same one, and an unknown one with none.
    int direction = 0;
    bool range = false;  // of a quantity: numbers joined as a range ("10-20", "da 10 a 20"), not a list
};

inline constexpr int unknown_comparison = 9;

// "quantity", "drug", "class", "level", "grade", "term".
const char* kind_name(Item::Kind kind);

// The items of tokens[from, to) of `text`; drug names only `with_drugs`.
std::vector<Item> read_items(QStringView text, const std::vector<Token>& tokens, std::size_t from, std::size_t to,
                             bool with_drugs = true);

// Whether the tokens say that something is not to be done ("non è raccomandato", "should not",
// "controindicato").
bool negates(const std::vector<Token>& tokens, std::size_t from, std::size_t to);

// Whether the tokens say what is or is not to be done with a verb of their own ("raccomandato",
// "indicated", "controindicato", "avoid", "used"): the statement that a claim naming only drugs
// or terms makes of them.
bool directs(const std::vector<Token>& tokens, std::size_t from, std::size_t to);

// Whether the tokens, a clause, deny what their verb says: as `negates`, or with a word that denies
// ("non", "no", "nessun"). Read within the clause of an item
// only: a sentence's other clauses may deny something else.
bool denies(QStringView text, const std::vector<Token>& tokens, std::size_t from, std::size_t to);

// Whether tokens[at] ends a sentence: a full stop (not the dot of "e.g." or "i.e.", which a word in
// lower case, a comma or a closing bracket follows) or a semicolon.
bool ends_a_sentence(const std::vector<Token>& tokens, std::size_t at);

// The clause of `text` around tokens[at], within [from, to): it ends at a full stop, semicolon or
// colon, at a blank line (a table's cells and a page's blocks are apart) and before a conjunction
// that opens another predicate ("..., and their use is not", "but", "ma", "mentre").
std::pair<std::size_t, std::size_t> clause_around(QStringView text, const std::vector<Token>& tokens, std::size_t at,
                                                  std::size_t from, std::size_t to);

// 1 when the tokens speak of an increase, -1 of a reduction, 2 of both, 0 of neither.
int trend(const std::vector<Token>& tokens, std::size_t from, std::size_t to);

// Whether a folded word's spelling key names a medicine by the endings of international names.
bool names_a_drug(const QString& key);

// The units, without what they are given per, that a word may start ("mcg" -> "ug", "volte" ->
// "times/day", "mm" -> "mmhg" and "mm").
std::vector<QString> units_started_by(const QString& norm);

// The units, with what they are given per ("mg/kg", "mmol/l"), that a text writes, in text order.
std::vector<QString> units_written(QStringView text);

// Whether a page's quantity confirms a claim's: the same unit, every number of the claim among
// the page's, a range only by the same range, and a comparison only by the same comparison.
bool confirms(const Item& page, const Item& claim);

}  // namespace citations
