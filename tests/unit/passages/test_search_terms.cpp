#include <gtest/gtest.h>

#include "passages/page_index.h"
#include "passages/search_terms.h"
#include "documents.h"

namespace {

struct StemCase {
    const char* query;
    std::vector<std::string> stems;
};

void PrintTo(const StemCase& c, std::ostream* out) { *out << '"' << c.query << '"'; }

class SearchStems : public testing::TestWithParam<StemCase> {};

TEST_P(SearchStems, KeepTheWordsWorthSearchingAsStems)
{
    EXPECT_EQ(passages::search_stems(GetParam().query), GetParam().stems);
}

INSTANTIATE_TEST_SUITE_P(
    Questions, SearchStems,
    testing::Values(StemCase{"ipertensione", {"ipertens", "hypertens"}},
                    StemCase{"Farmaci ipertensivi", {"farmac", "ipertens", "hypertens"}},
                    StemCase{"Quali statine sono raccomandate nel diabete?", {"statin", "diabet"}},
                    StemCase{"What dose of metformin for diabetes?", {"dose", "metformin", "diabet"}},
                    StemCase{"LDL < 70 mg/dL e HbA1c", {"ldl", "hba1c"}},
                    StemCase{"Terapia, terapie e TERAPIA", {"terapi", "therap", "treatment"}},
                    // Italian words of medicine bring their English stems, once, after their own.
                    StemCase{"Trombolisi in gravidanza", {"trombolis", "thromb", "gravidanz", "pregnan"}},
                    StemCase{"Eparina o warfarin? Eparine", {"eparin", "heparin", "warfarin"}},
                    StemCase{"vene pelviche", {"vene", "pelvich", "pelvic"}},
                    // An English stem the Italian stem already finds as a prefix is not added.
                    StemCase{"tumore", {"tumor", "tumour"}},
                    StemCase{"Qual è la pressione arteriosa?", {"press", "arterios"}}, StemCase{"", {}},
                    StemCase{"?? -- !!", {}}));

TEST(PageIndex, FindsOtherFormsOfAWordAndIgnoresAccentsAndCase)
{
    const passages::PageIndex index(
        passages::split_document(test_documents::pdf("a.pdf", {"Copertina", "Nei pazienti IPERTENSIVI si usa",
                                                               "Qualità della vita", "Profilassi antibiotica"}),
                                 0));
    const auto pages_found = [&](const char* query) {
        std::vector<std::size_t> pages;
        for (const auto& match : index.search(query)) {
            pages.push_back(match.page);
        }
        return pages;
    };
    EXPECT_EQ(pages_found("ipertensione"), (std::vector<std::size_t>{1}));
    EXPECT_EQ(pages_found("qualita"), (std::vector<std::size_t>{2}));
    EXPECT_EQ(pages_found("antibiotici"), (std::vector<std::size_t>{3}));
    EXPECT_TRUE(pages_found("cardiologia").empty());
    EXPECT_TRUE(pages_found("il la").empty());
    // Quotes and operators of the query language in a question are only words.
    EXPECT_EQ(pages_found("\"profilassi\" OR NEAR(* -"), (std::vector<std::size_t>{3}));
}

TEST(PageIndex, FindsTheEnglishPagesOfAnItalianQuestion)
{
    const passages::PageIndex index(passages::split_document(
        test_documents::pdf("a.pdf", {"Cover", "Thrombolysis during pregnancy", "Heart failure", "Pregnant women"}),
        0));
    std::vector<std::size_t> pages;
    for (const auto& match : index.search("Trombolisi in gravidanza?")) {
        pages.push_back(match.page);
    }
    // Both words beat one.
    ASSERT_EQ(pages.size(), std::size_t{2});
    EXPECT_EQ(pages[0], std::size_t{1});
    EXPECT_EQ(pages[1], std::size_t{3});
}

}  // namespace
