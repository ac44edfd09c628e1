#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "page_layout/page_layout.h"

using page_layout::Page;
using page_layout::Word;

namespace {

// Words set as a monospaced font of size 10 would set them: each letter 5 points wide, a blank
// 3 points, a line 12 points high from `top`.
struct Run {
    double left;
    double top;
    std::string text;
};

void add_run(Page& page, const Run& run)
{
    double x = run.left;
    std::string_view rest = run.text;
    while (!rest.empty()) {
        const std::size_t end = rest.find(' ');
        const std::string_view word = rest.substr(0, end);
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        const double width = 5.0 * static_cast<double>(word.size());
        page.words.push_back(Word{std::string(word), {x, run.top, x + width, run.top + 12}, 10, !rest.empty(), true});
        x += width + 3;
    }
}

// The runs in the order the source gives them.
Page page_of(const std::vector<Run>& runs)
{
    Page page;
    page.width = 600;
    page.height = 800;
    for (const Run& run : runs) {
        add_run(page, run);
    }
    return page;
}

// A column of running text at `left`, one line every 12 points from `top`; its lines, as those
// of justified text, fill the column.
std::vector<Run> column(double left, double top, const std::vector<std::string>& lines)
{
    std::vector<Run> runs;
    for (std::size_t at = 0; at < lines.size(); ++at) {
        runs.push_back({left, top + 12 * static_cast<double>(at), lines[at]});
    }
    return runs;
}

std::vector<Run> joined(std::initializer_list<std::vector<Run>> parts)
{
    std::vector<Run> all;
    for (const auto& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

const std::vector<std::string> left_prose{
    "Syncope is a transient loss of consciousness", "caused by a fall of the blood flow to the",
    "brain, with a rapid onset and a short time", "of it and a full and spontaneous recovery."};
const std::vector<std::string> right_prose{
    "The history taken from the patient and from", "the witnesses is the first step of the whole",
    "evaluation, and it guides every one of the", "tests that are asked for after it is taken."};

// The lines as the layout writes a block of running text: one a line, a blank line after the block.
std::string block(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) {
        text += line + '\n';
    }
    return text + '\n';
}

const std::string left_text = block(left_prose);
const std::string right_text = block(right_prose);

// A table across both columns of print, of short cells that keep clear of the gap between them.
const std::vector<Run> outcomes_table{{50, 170, "Outcome"},     {180, 170, "Placebo"}, {330, 170, "Drug"},
                                      {450, 170, "Difference"}, {50, 182, "Death"},    {180, 182, "12%"},
                                      {330, 182, "9%"},         {450, 182, "-3%"},     {50, 194, "Stroke"},
                                      {180, 194, "4%"},         {330, 194, "4%"},      {450, 194, "0%"}};

// A recommendation table at `left` in a column: recommendations in the first 150 points, class and
// level set halfway down each row, read by the source after the recommendations, as the text
// layer of a two-column guideline reads them.
std::vector<Run> recommendation_table(double left, double top, const std::string& first, const std::string& second)
{
    return {{left, top, "Recommendations"},
            {left + 160, top, "Classa"},
            {left + 205, top, "Levelb"},
            {left, top + 20, "Treatment is recommended"},
            {left, top + 32, "in patients with " + first},
            {left, top + 44, "and a reduced output."},
            {left, top + 64, "Pacing may be considered"},
            {left, top + 76, "in " + second + "."},
            {left + 160, top + 32, "I"},
            {left + 205, top + 32, "A"},
            {left + 160, top + 70, "IIb"},
            {left + 205, top + 70, "C"}};
}

// A rule down the page drawn with a font's dots, one every few points, as some journals set the
// line between their columns of print.
std::vector<Run> rule_of_dots(double left, double top, double bottom)
{
    std::vector<Run> dots;
    for (double y = top; y < bottom; y += 4) {
        dots.push_back({left, y, "."});
    }
    return dots;
}

// Notes under a table in a column, each line filling most of the column.
const std::vector<std::string> table_notes{"Class of recommendation and level of evidence.",
                                           "Each one was weighed by the whole task force.",
                                           "The rows are set in the order of the text."};
// A figure's caption across the page.
const std::vector<std::string> figure_caption{
    "Figure 1 The choice of pacing in patients with syncope, by the age of the patient and the",
    "cause of the syncope, as the task force weighed it on the evidence of the trials and of the",
    "registries, with the class of each one and its level of evidence beside it in the tables",
    "above; the choice in the old and in the young is set in the one and in the other table, and",
    "the choice in between is left to the physician who knows the patient and the whole story."};

struct LayoutCase {
    const char* name;
    std::vector<Run> runs;
    std::string text;
    int tables;
};

class Layout : public testing::TestWithParam<LayoutCase> {};

TEST_P(Layout, WritesThePageAsPrinted)
{
    const auto laid = page_layout::lay_out(page_of(GetParam().runs));
    EXPECT_EQ(laid.text, GetParam().text);
    EXPECT_EQ(laid.tables, GetParam().tables);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, Layout,
    testing::Values(
        LayoutCase{"a_word_cut_at_a_line_end_is_joined_as_the_text_layer_does",
                   column(50, 100, {"The first line of a para-", "graph goes on here."}),
                   "The first line of a paragraph goes on here.\n\n", 0},
        LayoutCase{"two_columns_of_prose_stay_two_columns_read_one_after_the_other",
                   joined({column(50, 100, left_prose), column(320, 100, right_prose)}), left_text + right_text, 0},
        LayoutCase{"a_recommendation_keeps_its_class_and_level_on_its_line",
                   recommendation_table(50, 100, "severe symptoms", "selected patients"),
                   "Recommendations | Classa | Levelb\n"
                   "Treatment is recommended in patients with severe symptoms and a reduced output. | I | A\n"
                   "Pacing may be considered in selected patients. | IIb | C\n\n",
                   1},
        LayoutCase{"a_class_and_level_set_at_the_middle_of_their_row_stay_with_the_whole_recommendation",
                   {{50, 100, "Recommendations"},
                    {210, 100, "Classa"},
                    {255, 100, "Levelb"},
                    {50, 115, "Diagnosis"},
                    {50, 130, "Monitoring is recommended"},
                    {50, 144, "in patients with syncope."},
                    {50, 159, "Tilt testing may be"},
                    {50, 173, "considered in patients"},
                    {50, 187, "with reflex syncope."},
                    {210, 137, "I"},
                    {255, 137, "B"},
                    {210, 173, "IIb"},
                    {255, 173, "C"}},
                   "Recommendations | Classa | Levelb\nDiagnosis |  | \n"
                   "Monitoring is recommended in patients with syncope. | I | B\n"
                   "Tilt testing may be considered in patients with reflex syncope. | IIb | C\n\n",
                   1},
        LayoutCase{"a_header_cell_set_on_two_lines_at_the_foot_of_the_header_row_stays_in_it",
                   {{330, 100, "Notes or"},
                    {50, 112, "Element"},
                    {200, 112, "Assessed"},
                    {330, 112, "remarks"},
                    {50, 124, "A. Plan in place"},
                    {200, 124, "Yes No"},
                    {50, 136, "and kept up"},
                    {50, 148, "B. Staff trained"},
                    {200, 148, "Yes No"}},
                   "Element | Assessed | Notes or remarks\nA. Plan in place and kept up | Yes No | \n"
                   "B. Staff trained | Yes No | \n\n",
                   1},
        LayoutCase{"a_row_carried_over_from_the_page_before_keeps_its_class_and_level",
                   {{50, 100, "Surgery should be considered in"},
                    {50, 114, "patients with moderate stenosis"},
                    {50, 128, "undergoing another operation"},
                    {50, 142, "after a team discussion."},
                    {250, 121, "IIa"},
                    {295, 121, "C"},
                    {50, 190, "Some of the older designs have failed early."}},
                   "Surgery should be considered in patients with moderate stenosis undergoing another operation "
                   "after a team discussion. | IIa | C\n\nSome of the older designs have failed early.\n\n",
                   1},
        LayoutCase{"a_header_cell_of_two_close_lines_beside_one_centred_on_both_reads_top_to_bottom",
                   {{200, 100, "Relative"},
                    {195, 109, "importance"},
                    {50, 104.5, "Outcomes"},
                    {50, 125, "Survival"},
                    {200, 125, "8"},
                    {50, 137, "Relapse"},
                    {200, 137, "7"}},
                   "Outcomes | Relative importance\nSurvival | 8\nRelapse | 7\n\n",
                   1},
        LayoutCase{
            "columns_set_closer_than_a_line_is_high_still_part_their_cells",
            {{50, 100, "Side-effects"},
             {119, 100, "Drug"},
             {250, 100, "Management"},
             {50, 112, "Tingling feet"},
             {122, 112, "INH"},
             {250, 112, "Pyridoxine daily"},
             {50, 124, "Rash"},
             {122, 124, "RIF"},
             {250, 124, "Stop the drug"}},
            "Side-effects | Drug | Management\nTingling feet | INH | Pyridoxine daily\nRash | RIF | Stop the drug\n\n",
            1},
        LayoutCase{"a_note_opening_in_a_first_cell_beside_the_last_lines_of_the_next_stays_in_its_row",
                   {{50, 100, "Element"},
                    {250, 100, "Assessment"},
                    {380, 100, "Notes"},
                    {50, 124, "A. Vials are dated"},
                    {250, 124, "Yes No"},
                    {50, 148, "B. Vials are discarded"},
                    {250, 148, "Yes No"},
                    {250, 160, "Not applicable"},
                    {50, 172, "Note: Check the date."},
                    {250, 172, "if no vials"},
                    {50, 196, "C. Sharps are disposed of"},
                    {250, 196, "Yes No"},
                    {50, 220, "D. Hands are washed"},
                    {250, 220, "Yes No"}},
                   "Element | Assessment | Notes\nA. Vials are dated | Yes No | \n"
                   "B. Vials are discarded Note: Check the date. | Yes No Not applicable if no vials | \n"
                   "C. Sharps are disposed of | Yes No | \nD. Hands are washed | Yes No | \n\n",
                   1},
        LayoutCase{"numbers_of_paragraphs_in_the_margin_go_to_their_lines_which_stay_running_text",
                   {{50, 100, "1.9.7"},
                    {50, 124, "1.9.8"},
                    {90, 100, "Give people consistent dietary advice."},
                    {90, 124, "Give people healthy eating advice that"},
                    {90, 136, "can be extended to the whole family."}},
                   "1.9.7 Give people consistent dietary advice.\n\n1.9.8 Give people healthy eating advice that\n"
                   "can be extended to the whole family.\n\n",
                   0},
        LayoutCase{"a_page_number_set_apart_under_the_text_is_no_cell_of_the_margin_beside_it",
                   {{50, 100, "4.5.2"},
                    {90, 100, "Risk of opioid dependence"},
                    {90, 112, "A review found that those who were"},
                    {50, 124, "4.5.3"},
                    {90, 124, "Reviewing opioid use"},
                    {90, 136, "Clinicians should review the dose."},
                    {50, 162, "24"}},
                   "4.5.2 Risk of opioid dependence\nA review found that those who were\n4.5.3 Reviewing opioid use\n"
                   "Clinicians should review the dose.\n\n24\n\n",
                   0},
        LayoutCase{"a_header_row_with_an_empty_corner_cell_stays_a_row_of_its_own",
                   {{200, 100, "Women"},
                    {330, 100, "Men"},
                    {50, 112, "Atrial defect"},
                    {200, 112, "4 to 6"},
                    {330, 112, "1 to 3"},
                    {50, 124, "Ventricular defect"},
                    {200, 124, "2 to 3"},
                    {330, 124, "1 to 2"}},
                   " | Women | Men\nAtrial defect | 4 to 6 | 1 to 3\nVentricular defect | 2 to 3 | 1 to 2\n\n",
                   1},
        LayoutCase{"a_heading_over_a_group_of_rows_stays_in_its_table_and_the_note_under_it_out",
                   {{50, 100, "Recommendations"},
                    {210, 100, "Classa"},
                    {255, 100, "Levelb"},
                    {50, 112, "Monitoring is recommended."},
                    {210, 112, "I"},
                    {255, 112, "B"},
                    {50, 124, "Tilt testing is indicated."},
                    {210, 124, "IIa"},
                    {255, 124, "C"},
                    {50, 136, "Patients with a structural heart disease"},
                    {50, 148, "Pacing is recommended."},
                    {210, 148, "I"},
                    {255, 148, "A"},
                    {50, 166, "The class of each one stands beside it."}},
                   "Recommendations | Classa | Levelb\nMonitoring is recommended. | I | B\n"
                   "Tilt testing is indicated. | IIa | C\nPatients with a structural heart disease |  | \n"
                   "Pacing is recommended. | I | A\n\nThe class of each one stands beside it.\n\n",
                   1},
        LayoutCase{"a_row_carried_over_in_the_middle_of_its_sentence_keeps_its_class_and_level",
                   {{50, 100, "with moderate stenosis undergoing"},
                    {50, 114, "another operation after a team"},
                    {250, 107, "IIa"},
                    {295, 107, "C"},
                    {50, 135, "Pacing may be considered in the old."},
                    {250, 135, "IIb"},
                    {295, 135, "B"}},
                   "with moderate stenosis undergoing another operation after a team | IIa | C\n"
                   "Pacing may be considered in the old. | IIb | B\n\n",
                   1},
        LayoutCase{"cells_of_several_lines_are_joined_and_an_empty_cell_stays_between_its_separators",
                   {{50, 100, "Drug"},
                    {200, 100, "Dose"},
                    {350, 100, "Note"},
                    {50, 112, "Metformin"},
                    {200, 112, "500 mg twice"},
                    {350, 112, "Take with"},
                    {200, 124, "daily"},
                    {350, 124, "food"},
                    {50, 136, "Gliclazide"},
                    {200, 136, "40 mg"},
                    {50, 148, "Insulin"},
                    {350, 148, "Dose ad-"},
                    {350, 160, "justed to glucose"}},
                   "Drug | Dose | Note\nMetformin | 500 mg twice daily | Take with food\nGliclazide | 40 mg | \n"
                   "Insulin |  | Dose adjusted to glucose\n\n",
                   1},
        LayoutCase{"two_tables_side_by_side_are_each_read_whole_the_left_one_first",
                   joined({column(50, 100, left_prose), recommendation_table(50, 160, "heart failure", "the old"),
                           column(320, 100, right_prose), recommendation_table(320, 172, "syncope", "the young")}),
                   left_text
                       + "Recommendations | Classa | Levelb\n"
                         "Treatment is recommended in patients with heart failure and a reduced output. | I | A\n"
                         "Pacing may be considered in the old. | IIb | C\n\n"
                       + right_text
                       + "Recommendations | Classa | Levelb\n"
                         "Treatment is recommended in patients with syncope and a reduced output. | I | A\n"
                         "Pacing may be considered in the young. | IIb | C\n\n",
                   2},
        LayoutCase{"two_tables_side_by_side_over_a_figure_across_the_page_are_each_read_whole",
                   joined({{{50, 100, "Table 1 Pacing in the old"}},
                           recommendation_table(50, 120, "heart failure", "the old"),
                           column(50, 220, table_notes),
                           {{320, 100, "Table 2 Pacing in the young"}},
                           recommendation_table(320, 120, "syncope", "the young"),
                           column(320, 220, table_notes),
                           column(50, 300, figure_caption)}),
                   "Table 1 Pacing in the old\nRecommendations | Classa | Levelb\n"
                   "Treatment is recommended in patients with heart failure and a reduced output. | I | A\n"
                   "Pacing may be considered in the old. | IIb | C\n\n"
                   "Class of recommendation and level of evidence.\nEach one was weighed by the whole task force.\n"
                   "The rows are set in the order of the text.\n\n"
                   "Table 2 Pacing in the young\nRecommendations | Classa | Levelb\n"
                   "Treatment is recommended in patients with syncope and a reduced output. | I | A\n"
                   "Pacing may be considered in the young. | IIb | C\n\n"
                   "Class of recommendation and level of evidence.\nEach one was weighed by the whole task force.\n"
                   "The rows are set in the order of the text.\n\n"
                   "Figure 1 The choice of pacing in patients with syncope, by the age of the patient and the\n"
                   "cause of the syncope, as the task force weighed it on the evidence of the trials and of the\n"
                   "registries, with the class of each one and its level of evidence beside it in the tables\n"
                   "above; the choice in the old and in the young is set in the one and in the other table, and\n"
                   "the choice in between is left to the physician who knows the patient and the whole story.\n\n",
                   2},
        LayoutCase{
            "two_columns_made_only_of_tables_with_a_rule_of_dots_between_them_are_each_read_whole",
            joined({recommendation_table(50, 100, "heart failure", "the old"),
                    {{255, 200, "Continued"}},
                    {{320, 100, "Surgery should be considered in"},
                     {320, 114, "patients with moderate stenosis"},
                     {320, 128, "undergoing another operation"},
                     {480, 114, "IIa"},
                     {525, 114, "C"},
                     {320, 150, "Pacing is recommended."},
                     {480, 150, "I"},
                     {525, 150, "A"}},
                    rule_of_dots(297, 100, 400)}),
            "Recommendations | Classa | Levelb\n"
            "Treatment is recommended in patients with heart failure and a reduced output. | I | A\n"
            "Pacing may be considered in the old. | IIb | C\n\nContinued\n\n"
            "Surgery should be considered in patients with moderate stenosis undergoing another operation | IIa | C\n"
            "Pacing is recommended. | I | A\n\n",
            2},
        LayoutCase{
            "a_table_across_the_page_with_rows_that_keep_clear_of_the_gap_stays_whole",
            joined({column(50, 100, left_prose),
                    column(320, 100, right_prose),
                    {{50, 170, "Recommendations"},
                     {470, 170, "Class"},
                     {515, 170, "Level"},
                     {50, 190, "Treatment with the drug is recommended in all the patients of any age."},
                     {470, 190, "I"},
                     {515, 190, "A"},
                     {50, 220, "Pacing is advised."},
                     {470, 220, "IIa"},
                     {515, 220, "B"},
                     {50, 250, "Ablation should be considered in the young patients who are active"},
                     {50, 262, "and fit, as long"},
                     {50, 274, "as they wish."},
                     {470, 262, "IIb"},
                     {515, 262, "C"},
                     {50, 308, "Surgery may be considered in the patients of any age who are"},
                     {50, 320, "frail."},
                     {470, 314, "III"},
                     {515, 314, "B"}},
                    column(50, 340, left_prose),
                    column(320, 340, right_prose)}),
            left_text + right_text
                + "Recommendations | Class | Level\n"
                  "Treatment with the drug is recommended in all the patients of any age. | I | A\n"
                  "Pacing is advised. | IIa | B\n"
                  "Ablation should be considered in the young patients who are active and fit, as long as they wish. | IIb | C\n"
                  "Surgery may be considered in the patients of any age who are frail. | III | B\n\n"
                + left_text + right_text,
            1},
        LayoutCase{"a_table_across_both_columns_is_read_whole_where_it_stands",
                   joined({column(50, 100, left_prose), column(320, 100, right_prose), outcomes_table,
                           column(50, 230, left_prose), column(320, 230, right_prose)}),
                   left_text + right_text
                       + "Outcome | Placebo | Drug | Difference\nDeath | 12% | 9% | -3%\nStroke | 4% | 4% | 0%\n\n"
                       + left_text + right_text,
                   1},
        LayoutCase{"a_table_across_both_columns_whose_right_half_breaks_off_is_read_whole",
                   joined({column(50, 100, left_prose),
                           column(320, 100, right_prose),
                           outcomes_table,
                           {{50, 206, "Bleeding"},
                            {180, 206, "2% in the first"},
                            {330, 206, "3%"},
                            {450, 206, "+1%"},
                            {180, 218, "week and 1% in"},
                            {180, 230, "the second week,"},
                            {180, 242, "none after it"},
                            {50, 254, "Sepsis"},
                            {180, 254, "1%"},
                            {330, 254, "1%"},
                            {450, 254, "0%"},
                            {50, 266, "Falls"},
                            {180, 266, "3%"},
                            {330, 266, "2%"},
                            {450, 266, "-1%"},
                            {50, 278, "Ulcers"},
                            {180, 278, "5%"},
                            {330, 278, "4%"},
                            {450, 278, "-1%"}},
                           column(50, 310, left_prose),
                           column(320, 310, right_prose)}),
                   left_text + right_text
                       + "Outcome | Placebo | Drug | Difference\nDeath | 12% | 9% | -3%\nStroke | 4% | 4% | 0%\n"
                         "Bleeding | 2% in the first week and 1% in the second week, none after it | 3% | +1%\n"
                         "Sepsis | 1% | 1% | 0%\nFalls | 3% | 2% | -1%\nUlcers | 5% | 4% | -1%\n\n"
                       + left_text + right_text,
                   1},
        LayoutCase{"a_first_cell_going_on_in_brackets_stays_in_its_row_and_an_item_in_brackets_starts_one",
                   {{50, 100, "Reader"},
                    {200, 100, "Strong"},
                    {350, 100, "Weak"},
                    {50, 112, "For policy-makers"},
                    {200, 112, "Used for setting"},
                    {350, 112, "Needs a long"},
                    {50, 124, "(and managers)"},
                    {200, 124, "policy as it is"},
                    {350, 124, "debate first"},
                    {50, 136, "(a) Patients"},
                    {200, 136, "most want it"},
                    {350, 136, "many do not"},
                    {50, 148, "For doctors"},
                    {200, 148, "Treat all"},
                    {350, 148, "Treat some"}},
                   "Reader | Strong | Weak\n"
                   "For policy-makers (and managers) | Used for setting policy as it is | Needs a long debate first\n"
                   "(a) Patients | most want it | many do not\nFor doctors | Treat all | Treat some\n\n",
                   1},
        LayoutCase{"the_caption_stands_right_before_its_table",
                   {{50, 100, "Drug"},
                    {200, 100, "Dose"},
                    {50, 112, "Aspirin"},
                    {200, 112, "75 mg"},
                    {50, 124, "Warfarin"},
                    {200, 124, "by INR"},
                    {50, 86, "Table 2 Doses by drug"}},
                   "Table 2 Doses by drug\nDrug | Dose\nAspirin | 75 mg\nWarfarin | by INR\n\n",
                   1},
        LayoutCase{"a_column_reaching_into_the_foot_of_the_page_keeps_its_last_lines",
                   {{50, 740, "The last paragraph of the column runs"},
                    {50, 752, "on to the foot of the page"},
                    {50, 764, "and ends there."},
                    {290, 785, "12"}},
                   "The last paragraph of the column runs\non to the foot of the page\nand ends there.\n\n12\n\n",
                   0},
        LayoutCase{"a_list_with_its_bullets_set_apart_stays_a_list",
                   {{50, 100, "-"},
                    {70, 100, "the first item of a list"},
                    {70, 112, "that goes on"},
                    {50, 124, "-"},
                    {70, 124, "the second item"}},
                   "- the first item of a list\nthat goes on\n- the second item\n\n",
                   0}),
    [](const testing::TestParamInfo<LayoutCase>& case_info) { return std::string(case_info.param.name); });

TEST(Layout, KeepsRunningHeadsAndFeetOutOfTheBody)
{
    Page page = page_of({{50, 100, "The body of the page starts here and"},
                         {50, 20, "ESC Guidelines 1902"},
                         {50, 112, "ends on this line."},
                         {290, 780, "12"}});
    // The publisher's note along the page's side, read by the source between two lines of a sentence.
    std::size_t at = 8;
    for (const char* word : {"Downloaded", "from", "the", "site", "by", "guest", "on", "1", "June", "2025"}) {
        const double top = 200 + 40 * static_cast<double>(at);
        page.words.insert(page.words.begin() + static_cast<std::ptrdiff_t>(at++),
                          Word{word, {580, top, 590, top + 30}, 10, true, false});
    }
    EXPECT_EQ(page_layout::lay_out(page).text,
              "ESC Guidelines 1902\n\nThe body of the page starts here and\nends on this line.\n\n"
              "Downloaded from the site by guest on 1 June 2025\n\n12\n\n");
}

// A footnote mark written by the source as a line of its own, before the line it is set in.
TEST(Layout, PutsAFootnoteMarkBackInItsLine)
{
    Page page = page_of(
        {{50, 100, "Treatment is not advised in"}, {50, 112, "severe renal impairment, during pregnancy."}});
    page.words.insert(page.words.begin() + 5, Word{"d", {165, 110, 168, 117}, 6, false, true});
    EXPECT_EQ(page_layout::lay_out(page).text,
              "Treatment is not advised in\nsevere renal impairment, d during pregnancy.\n\n");
}

// Symbol fonts give their bullets and dashes as control codes: a code standing as a word is the
// symbol, one glued to letters is a tab or an accent drawn apart, the dash after a figure is a
// range, and no control code is left.
TEST(Layout, WritesNoControlCharacters)
{
    Page page = page_of({{50, 100,
                          "\x07 Item \x02 Mart\x02ın A. \x07"
                          "Facility \x03 care\x01"}});
    page.words.push_back(Word{"F", {50, 112, 55, 124}, 10, false, true});
    page.words.push_back(Word{"\x07", {55, 112, 55, 124}, 10, false, true});
    page.words.push_back(Word{"ollowing", {55, 112, 95, 124}, 10, false, true});
    EXPECT_EQ(page_layout::lay_out(page).text, "\u2022 Item \u2013 Martın A. Facility \u2022 care\nFollowing\n\n");
    EXPECT_EQ(page_layout::lay_out(page_of({{50, 100,
                                             "6\x02"
                                             "18 mg, INR 2.0\x02"
                                             "3.0, pp. S1\x02S45, 60\x02"
                                             "80%."}}))
                  .text,
              "6\u201318 mg, INR 2.0\u20133.0, pp. S1\u2013S45, 60\u201380%.\n\n");
    // A sign the font names no character for, before a figure, is shown as unknown, not left out.
    EXPECT_EQ(page_layout::lay_out(page_of({{50, 100,
                                             "QRS (\x03"
                                             "120 ms) in \x05"
                                             "5% and \x02"
                                             "20\x02"
                                             "40%"}}))
                  .text,
              "QRS (\uFFFD120 ms) in \uFFFD5% and \uFFFD20\u201340%\n\n");
}

// The sign and the bar under it, as some journals' fonts draw "≥" and "≤", read as the sign.
TEST(Layout, ReadsASignDrawnOverABarAsTheSign)
{
    Page page = page_of({{50, 100, "gradient"}, {100, 112, "area <_1.0 cm2 or BP >_10"}});
    page.words.insert(page.words.begin() + 1, Word{">", {93, 100, 98, 112}, 10, true, true});
    page.words.insert(page.words.begin() + 2, Word{"_40", {94, 100, 109, 112}, 10, false, true});
    EXPECT_EQ(page_layout::lay_out(page).text, "gradient \u226540\narea \u22641.0 cm2 or BP \u226510\n\n");
}

// Marks that print nothing leave nothing; a soft hyphen prints only where a word is cut at a line's
// end, and there the word is joined again.
TEST(Layout, DropsInvisibleMarksAndJoinsAWordCutAtASoftHyphen)
{
    Page page = page_of({{50, 100, "The hypergly\u00AD"},
                         {50, 112, "cemia of the meta-\u00ADanalysis \u200D\u200B is\uFEFF"},
                         {50, 124, "set\u2060 apart."}});
    EXPECT_EQ(page_layout::lay_out(page).text, "The hyperglycemia of the meta-analysis is\nset apart.\n\n");
}

// A box's small print set on the body's leading: two thirds of a line's height between its lines.
TEST(Layout, KeepsSmallPrintOnAWideLeadingInOneBlock)
{
    Page page;
    page.width = 600;
    page.height = 800;
    double x = 50;
    for (const char* word : {"There", "are", "no", "data"}) {
        page.words.push_back(Word{word, {x, 100, x + 20, 108}, 8, true, true});
        x += 24;
    }
    page.words.push_back(Word{"supporting", {50, 113.2, 90, 121.2}, 8, false, true});
    EXPECT_EQ(page_layout::lay_out(page).text, "There are no data\nsupporting\n\n");
}

TEST(Layout, APageWithoutWordsHasNoText)
{
    EXPECT_EQ(page_layout::lay_out(Page{}).text, "");
    Page unplaced = page_of({{50, 100, "placed"}});
    unplaced.words.push_back(Word{"nowhere", {std::nan(""), 100, 80, 112}, 10, false, true});
    EXPECT_EQ(page_layout::lay_out(unplaced).text, "placed\n\n");
    EXPECT_EQ(page_layout::lay_out(page_of({{50, 100, "\x01\x02\x03"}})).text, "\u2013\n\n");
}

}  // namespace
