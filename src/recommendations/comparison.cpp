#include "recommendations/comparison.h"

#include <algorithm>
#include <set>

#include "citation_check/tokens.h"

namespace recommendations {

namespace {

using citations::Token;

// The spelling keys of the drugs a recommendation names, each with the drug as written:
// "sacubitril/valsartan" gives two.
std::vector<std::pair<QString, QString>> drug_keys(const Recommendation& recommendation)
{
    std::vector<std::pair<QString, QString>> keys;
    for (const QString& drug : recommendation.drugs) {
        citations::for_each_token(drug, [&](const Token& token) {
            if (token.type == Token::Type::word) {
                keys.emplace_back(token.key, drug);
            }
        });
    }
    return keys;
}

bool names(const std::vector<std::pair<QString, QString>>& keys, const QString& key)
{
    return std::any_of(keys.begin(), keys.end(), [&](const auto& drug) { return drug.first == key; });
}

// Words of every recommendation, which tell no indication apart.
bool is_common(const QString& folded)
{
    static const std::set<QString> common{
        QStringLiteral("recommended"),  QStringLiteral("recommend"),   QStringLiteral("should"),
        QStringLiteral("considered"),   QStringLiteral("consider"),    QStringLiteral("patients"),
        QStringLiteral("patient"),      QStringLiteral("with"),        QStringLiteral("that"),
        QStringLiteral("this"),         QStringLiteral("from"),        QStringLiteral("have"),
        QStringLiteral("been"),         QStringLiteral("reduce"),      QStringLiteral("risk"),
        QStringLiteral("treatment"),    QStringLiteral("therapy"),     QStringLiteral("raccomandato"),
        QStringLiteral("raccomandata"), QStringLiteral("pazienti"),    QStringLiteral("paziente"),
        QStringLiteral("considerato"),  QStringLiteral("considerata"), QStringLiteral("essere"),
        QStringLiteral("dovrebbe"),     QStringLiteral("della"),       QStringLiteral("delle"),
        QStringLiteral("degli"),        QStringLiteral("trattamento"), QStringLiteral("terapia"),
        QStringLiteral("ridurre"),      QStringLiteral("rischio"),     QStringLiteral("nei"),
        QStringLiteral("sono"),         QStringLiteral("also"),        QStringLiteral("when"),
        QStringLiteral("more"),         QStringLiteral("than"),        QStringLiteral("used"),
    };
    return common.count(folded) > 0;
}

// The words of a recommendation's indication, each key with the word as written, in the text's order.
std::vector<std::pair<QString, QString>> indication_words(const Recommendation& recommendation,
                                                          const std::vector<std::pair<QString, QString>>& drugs)
{
    std::vector<std::pair<QString, QString>> words;
    std::set<QString> seen;
    citations::for_each_token(recommendation.text, [&](const Token& token) {
        if (token.type == Token::Type::word && token.norm.size() >= 4 && !is_common(token.norm)
            && !names(drugs, token.key) && seen.insert(token.key).second) {
            words.emplace_back(token.key, recommendation.text.mid(token.begin, token.end - token.begin));
        }
    });
    return words;
}

// The words of the first indication the second names too, when they are enough to call it the same.
std::optional<QStringList> same_indication(const std::vector<std::pair<QString, QString>>& a,
                                           const std::vector<std::pair<QString, QString>>& b)
{
    QStringList shared;
    for (const auto& [key, written] : a) {
        if (std::any_of(b.begin(), b.end(), [&](const auto& word) { return word.first == key; })) {
            shared << written;
        }
    }
    const auto count = static_cast<std::size_t>(shared.size());
    if (count >= 2 && count * 10 >= std::min(a.size(), b.size()) * 3) {
        return shared;
    }
    return std::nullopt;
}

}  // namespace

std::optional<Comparison> compare(const std::vector<const Recommendation*>& rows, QStringView typed)
{
    std::vector<std::vector<std::pair<QString, QString>>> keys;
    keys.reserve(rows.size());
    for (const Recommendation* row : rows) {
        keys.push_back(drug_keys(*row));
    }
    std::optional<QString> drug;
    Comparison comparison;
    citations::for_each_token(typed, [&](const Token& token) {
        if (drug || token.type != Token::Type::word) {
            return;
        }
        for (std::size_t r = 0; r < rows.size() && !drug; ++r) {
            for (const auto& [key, written] : keys[r]) {
                if (key.startsWith(token.key)) {
                    drug = key;
                    comparison.drug = written;
                    break;
                }
            }
        }
    });
    if (!drug) {
        return std::nullopt;
    }
    std::vector<std::size_t> naming;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        if (!names(keys[r], *drug)) {
            continue;
        }
        naming.push_back(r);
        const auto guideline = std::find_if(comparison.guidelines.begin(), comparison.guidelines.end(),
                                            [&](const Comparison::Guideline& g) { return g.file == rows[r]->file; });
        if (guideline == comparison.guidelines.end()) {
            comparison.guidelines.push_back({rows[r]->file, {r}});
        } else {
            guideline->rows.push_back(r);
        }
    }
    std::vector<std::vector<std::pair<QString, QString>>> indications;
    for (const std::size_t r : naming) {
        indications.push_back(indication_words(*rows[r], keys[r]));
    }
    for (std::size_t a = 0; a < naming.size(); ++a) {
        for (std::size_t b = a + 1; b < naming.size(); ++b) {
            const Recommendation& first = *rows[naming[a]];
            const Recommendation& second = *rows[naming[b]];
            if (first.file == second.file || first.strength == second.strength) {
                continue;
            }
            if (auto shared = same_indication(indications[a], indications[b])) {
                comparison.differences.push_back({naming[a], naming[b], std::move(*shared)});
            }
        }
    }
    return comparison;
}

}  // namespace recommendations
