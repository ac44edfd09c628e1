#pragma once

#include <vector>

#include <QString>
#include <QStringView>

#include "citation_check/citations.h"
#include "citation_check/items.h"
#include "citation_check/word_lists.h"

// What an answer states beside each citation, checked against the place it cites: each number
// with its unit, each drug, each specialist term and each recommendation class is looked for on
// that place, then beside it, then in the other loaded documents.
namespace citations {

struct ItemCheck {
    enum class Verdict { confirmed, nearby, elsewhere, not_found };
    // How the cited place says otherwise, when it does not confirm the item: it denies what the
    // claim affirms or the reverse, it compares otherwise ("≥" for ">"), it gives the dose for
    // another drug, the class or level for another recommendation, or it does not name the drug.
    enum class Disagreement { none, negation, comparison, other_drug, other_recommendation, absent_drug };

    Item item;  // positions are the answer's
    Verdict verdict = Verdict::not_found;
    int document = -1;  // where it was found, unless not_found
    Range found;        // its extent in that document's text
    QString place;      // "Pag. 15", "Sezione: Dosi"
    Disagreement disagreement = Disagreement::none;
    int page_direction = 0;  // the cited place's comparison, when it compares otherwise (see Item::direction)
};

struct Claim {
    enum class Verdict { confirmed, to_check, unchecked };

    Citation citation;
    qsizetype begin = 0;  // the claim's extent in the answer: the sentence, clause, item or row
    qsizetype end = 0;
    QString text;  // the claim without its citations
    std::vector<ItemCheck> items;
    Verdict verdict = Verdict::unchecked;
};

struct ClaimCounts {
    int confirmed = 0;
    int to_check = 0;
};

// What checking an answer may cost, and what it cost: each claim costs its length and the places
// of the documents its items were looked for in. An answer of a hundred thousand citations is
// checked in a few seconds; past the limit, the claims left are listed unchecked and `stopped`
// says so.
struct CheckWork {
    long long limit = 50'000'000;
    long long spent = 0;
    bool stopped = false;
};

// The claim of each citation of the answer, in text order, with its items checked.
std::vector<Claim> check_claims(const Sources& sources, QStringView answer);
// The same for citations already found in that answer.
std::vector<Claim> check_claims(const Sources& sources, QStringView answer, const std::vector<Citation>& citations);
// The same within a limit of work.
std::vector<Claim> check_claims(const Sources& sources, QStringView answer, const std::vector<Citation>& citations,
                                CheckWork& work);
// The same with the given ordinary words, which tell a claim's specialist terms; without them
// (!words.available()) terms are not checked.
std::vector<Claim> check_claims(const Sources& sources, QStringView answer, const std::vector<Citation>& citations,
                                CheckWork& work, const WordLists& words);

ClaimCounts count(const std::vector<Claim>& claims);

// "none", "negation", "comparison", "other_drug", "other_recommendation", "absent_drug".
const char* disagreement_name(ItemCheck::Disagreement disagreement);
// "confirmed", "nearby", "elsewhere", "not_found"; "confirmed", "to_check", "unchecked".
const char* verdict_name(ItemCheck::Verdict verdict);
const char* verdict_name(Claim::Verdict verdict);

}  // namespace citations
