#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "recommendations/search.h"

namespace {

using recommendations::Recommendation;

struct Query {
    const char* name;
    QString typed;
    bool found;
};

Recommendation metformin()
{
    Recommendation recommendation;
    recommendation.text = QStringLiteral("Metformin is recommended as first-line therapy in patients with T2DM "
                                         "and an eGFR above 30 mL/min.");
    recommendation.topic = QStringLiteral("Recommendations for glucose-lowering treatment");
    recommendation.drugs = {QStringLiteral("Metformin")};
    return recommendation;
}

class Search : public testing::TestWithParam<Query> {};

TEST_P(Search, FindsTheWordsTypedAcrossSpellingsAccentsAndCase)
{
    const QString words = recommendations::search_words(metformin());
    EXPECT_EQ(recommendations::matches(words, recommendations::query_words(GetParam().typed)), GetParam().found);
}

INSTANTIATE_TEST_SUITE_P(Typed, Search,
                         testing::Values(Query{"drug_in_english", QStringLiteral("metformin"), true},
                                         Query{"drug_in_italian", QStringLiteral("Metformina"), true},
                                         Query{"start_of_a_word", QStringLiteral("metf"), true},
                                         Query{"word_of_the_topic", QStringLiteral("GLUCOSE"), true},
                                         Query{"accented", QStringLiteral("thérapy"), true},
                                         Query{"every_word_must_match", QStringLiteral("metformina insulina"), false},
                                         Query{"two_words_anywhere", QStringLiteral("egfr metformina"), true},
                                         Query{"inside_a_word_is_no_match", QStringLiteral("formin"), false},
                                         Query{"another_drug", QStringLiteral("dapagliflozin"), false},
                                         Query{"nothing_typed", QStringLiteral("  "), true}),
                         [](const testing::TestParamInfo<Query>& case_info) {
                             return std::string(case_info.param.name);
                         });

}  // namespace
