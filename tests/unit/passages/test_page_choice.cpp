#include <gtest/gtest.h>

#include "common/utf8.h"
#include "passages/page_choice.h"
#include "documents.h"

using document_processor::DocumentStats;

namespace {

// Pages of 428 characters with their delimiters (107 tokens); `word` once on the page, as often as
// `repeats` says.
std::string page_about(const std::string& word, int repeats = 1)
{
    std::string text;
    for (int at = 0; at < repeats; ++at) {
        text += word + " ";
    }
    return text + std::string(362 - text.size(), '.');
}

const std::string filler = page_about("testo");

struct ChoiceCase {
    const char* name;
    std::vector<DocumentStats> documents;
    const char* question;
    long long budget;
    std::vector<std::size_t> pages;
};

void PrintTo(const ChoiceCase& c, std::ostream* out) { *out << c.name; }

class ChoosePages : public testing::TestWithParam<ChoiceCase> {};

TEST_P(ChoosePages, SendsTheBestPagesInDocumentOrderWithinTheBudget)
{
    const ChoiceCase& c = GetParam();
    const passages::PageIndex index(passages::split_documents(c.documents));
    const passages::PageChoice choice = passages::choose_pages(index, c.question, c.budget);
    EXPECT_EQ(choice.pages, c.pages);
    EXPECT_LE(static_cast<long long>((utf8::length(choice.corpus) + 3) / 4), c.budget);
    EXPECT_EQ(choice.corpus, passages::corpus_of(index.pages(), choice.pages));
}

INSTANTIATE_TEST_SUITE_P(
    Sets, ChoosePages,
    testing::Values(
        ChoiceCase{"BestPageAfterTheFirst",
                   {test_documents::pdf("a.pdf", {filler, filler, page_about("warfarin"), filler})},
                   "Dose di warfarin?",
                   250,
                   {0, 2}},
        ChoiceCase{"FirstPageOfEveryDocumentKept",
                   {test_documents::pdf("a.pdf", {filler, page_about("warfarin")}),
                    test_documents::pdf("b.pdf", {filler, filler})},
                   "warfarin",
                   1000,
                   {0, 1, 2}},
        ChoiceCase{"HigherScoreFirstWhenOnlyOneFits",
                   {test_documents::pdf("a.pdf", {filler, page_about("statine"), page_about("statine", 6)})},
                   "statine",
                   250,
                   {0, 2}},
        ChoiceCase{"TiesInDocumentOrder",
                   {test_documents::pdf("a.pdf",
                                        {filler, page_about("eparina"), page_about("eparina"), page_about("eparina")})},
                   "eparina",
                   330,
                   {0, 1, 2}},
        ChoiceCase{"BudgetBelowOnePageSendsNothing",
                   {test_documents::pdf("a.pdf", {filler, page_about("warfarin")})},
                   "warfarin",
                   100,
                   {}},
        ChoiceCase{"PageTooLargePassedOverForTheNext",
                   {test_documents::pdf("a.pdf", {filler, page_about("warfarin", 3) + std::string(2000, '.'),
                                                  page_about("warfarin")})},
                   "warfarin",
                   250,
                   {0, 2}},
        ChoiceCase{
            "NoWordToSearchSendsFirstPagesOnly",
            {test_documents::pdf("a.pdf", {filler, page_about("warfarin")}), test_documents::pdf("b.pdf", {filler})},
            "e il la?",
            10'000,
            {0, 2}},
        ChoiceCase{"SeparatorCountedBetweenDocuments",
                   // Two pages of two documents are 856 characters, and 901 with the separator: 226 tokens.
                   {test_documents::pdf("a.pdf", {filler}), test_documents::pdf("b.pdf", {filler})},
                   "testo",
                   225,
                   {0}}),
    [](const testing::TestParamInfo<ChoiceCase>& case_info) { return std::string(case_info.param.name); });

TEST(ChosenPagesList, FoldsEachFilesPagesIntoRanges)
{
    const std::vector<passages::Page> pages{{0, 1, ""}, {0, 2, ""}, {0, 3, ""}, {0, 7, ""}, {1, 1, ""}, {1, 4, ""}};
    EXPECT_EQ(passages::chosen_pages_list(pages, {0, 1, 2, 3, 5}, {"a.pdf", "b.docx"}),
              "a.pdf pagg. 1-3, 7; b.docx pagg. 4");
    EXPECT_EQ(passages::folded_ranges({}), "");
    EXPECT_EQ(passages::folded_ranges({5}), "5");
    EXPECT_EQ(passages::folded_ranges({1, 2, 4, 5, 6, 9}), "1-2, 4-6, 9");
}

}  // namespace
