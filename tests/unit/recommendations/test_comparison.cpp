#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "recommendation_texts.h"
#include "recommendations/comparison.h"

namespace {

using recommendation_texts::lines;
using recommendation_texts::pdf_pages;
using recommendations::Recommendation;

std::vector<Recommendation> rows_of(const QString& file, const QStringList& table)
{
    return recommendations::find(
        pdf_pages(file, {lines(QStringList{QStringLiteral("Recommendations | Class | Level")} + table)}), file);
}

struct Compared {
    const char* name;
    QString typed;
    bool compared;
    QString drug;
    std::vector<recommendations::Comparison::Difference> differences;
};

class Comparing : public testing::TestWithParam<Compared> {};

// The words that make the two rows one indication, as the first writes them: the drug and the words
// every recommendation has ("recommended", "reduce") are none of them.
const QStringList shared{QStringLiteral("HFrEF"), QStringLiteral("hospitalization"), QStringLiteral("death")};

TEST_P(Comparing, SetsTheGuidelinesSideBySideAndMarksAnotherClassForTheSameIndication)
{
    std::vector<Recommendation> all = rows_of(
        QStringLiteral("ESC.pdf"),
        {QStringLiteral("Dapagliflozin is recommended in HFrEF to reduce hospitalization and death. | I | A"),
         QStringLiteral("Dapagliflozin should be considered in CKD with albuminuria. | IIa | B"),
         QStringLiteral("Dapagliflozin may be considered in HFrEF to reduce hospitalization in the elderly. | IIb | C"),
         QStringLiteral("Ramipril is recommended in HFrEF. | I | A")});
    const auto aha = rows_of(
        QStringLiteral("AHA.pdf"),
        {QStringLiteral("In HFrEF, dapagliflozina may be considered to reduce hospitalization and death. | IIb | B"),
         QStringLiteral("Dapagliflozin is recommended in CKD with albuminuria. | IIa | A")});
    all.insert(all.end(), aha.begin(), aha.end());
    std::vector<const Recommendation*> rows;
    for (const Recommendation& row : all) {
        rows.push_back(&row);
    }
    const Compared& c = GetParam();
    const auto comparison = recommendations::compare(rows, c.typed);
    ASSERT_EQ(comparison.has_value(), c.compared);
    if (!comparison) {
        return;
    }
    EXPECT_EQ(comparison->drug, c.drug);
    ASSERT_EQ(comparison->guidelines.size(), 2u);
    EXPECT_EQ(comparison->guidelines[0].file, QStringLiteral("ESC.pdf"));
    EXPECT_EQ(comparison->guidelines[1].file, QStringLiteral("AHA.pdf"));
    EXPECT_EQ(comparison->differences, c.differences);
}

INSTANTIATE_TEST_SUITE_P(
    Filters, Comparing,
    testing::Values(
        // HFrEF, hospitalization: class I in one, IIb in the other. The IIb of the same guideline is no
        // difference between guidelines, nor is the CKD indication, graded IIa in both.
        Compared{"drug_in_english",
                 QStringLiteral("dapagliflozin"),
                 true,
                 QStringLiteral("Dapagliflozin"),
                 {{0, 4, shared}}},
        Compared{"drug_in_italian_among_other_words",
                 QStringLiteral("hfref Dapagliflozina"),
                 true,
                 QStringLiteral("Dapagliflozin"),
                 {{0, 4, shared}}},
        Compared{"start_of_the_name", QStringLiteral("dapag"), true, QStringLiteral("Dapagliflozin"), {{0, 4, shared}}},
        Compared{"no_drug_named", QStringLiteral("hospitalization"), false, QString(), {}},
        Compared{"a_drug_no_row_names", QStringLiteral("warfarin"), false, QString(), {}}),
    [](const testing::TestParamInfo<Compared>& case_info) { return std::string(case_info.param.name); });

}  // namespace
