#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document_processor/document_processor.h"
#include "fixtures.h"

using document_processor::extract_pdf_text;

namespace {

// Text in 9-point Helvetica with its top `top` points below the top of an A4 page.
std::string text_at(double left, double top, const std::string& text)
{
    return "BT /F1 9 Tf " + std::to_string(left) + " " + std::to_string(842 - top - 9) + " Td (" + text + ") Tj ET\n";
}

std::string column(double left, double top, const std::vector<std::string>& lines)
{
    std::string content;
    for (std::size_t at = 0; at < lines.size(); ++at) {
        content += text_at(left, top + 11 * static_cast<double>(at), lines[at]);
    }
    return content;
}

const std::vector<std::string> left_prose{
    "Syncope is a transient loss of consciousness due", "to a fall of the blood flow to the brain, with a",
    "rapid onset, a short duration and a spontaneous", "and complete recovery of the patient afterwards."};
const std::vector<std::string> right_prose{
    "The history taken from the patient and from the", "witnesses is the first step of the evaluation of",
    "syncope, and it guides each of the tests that are", "asked for after it has been taken with all care."};

// A recommendation table in a column: the class and level set halfway down each row.
std::string recommendations(double left, double top, const std::string& patients)
{
    return text_at(left, top, "Recommendations") + text_at(left + 165, top, "Class") + text_at(left + 205, top, "Level")
           + column(left, top + 18,
                    {"Treatment is recommended in", "patients with " + patients, "and a reduced output."})
           + text_at(left + 165, top + 29, "I") + text_at(left + 205, top + 29, "A")
           + column(left, top + 60, {"Pacing may be considered in", "the " + patients + "."})
           + text_at(left + 165, top + 66, "IIb") + text_at(left + 205, top + 66, "C");
}

std::string lines_of(const std::vector<std::string>& lines)
{
    std::string text;
    for (const auto& line : lines) {
        text += line + "\n";
    }
    return text;
}

struct TablePage {
    const char* name;
    std::string content;
    std::vector<std::string> pieces;  // each found in the page text, in this order
    std::int64_t tables;
};

class PdfTables : public testing::TestWithParam<TablePage> {};

TEST_P(PdfTables, ReadsTheTablesAsRowsAndTheProseAsProse)
{
    fixtures::TempDir dir;
    const std::string path = dir.path("tabelle.pdf");
    fixtures::write_file(path, fixtures::pdf({GetParam().content}));
    document_processor::ExtractionOptions options;
    options.ocr = false;

    const auto [text, stats] = extract_pdf_text(path, options);

    std::size_t at = 0;
    for (const std::string& piece : GetParam().pieces) {
        const std::size_t found = text.find(piece, at);
        ASSERT_NE(found, std::string::npos) << "missing in order: " << piece << "\nin:\n" << text;
        at = found + piece.size();
    }
    EXPECT_EQ(stats.tables, GetParam().tables);
    if (GetParam().tables == 0) {
        EXPECT_EQ(text.find(" | "), std::string::npos) << text;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pages, PdfTables,
    testing::Values(
        TablePage{"two_columns_each_with_a_recommendation_table",
                  column(50, 100, left_prose) + recommendations(50, 160, "heart failure")
                      + column(320, 100, right_prose) + recommendations(320, 172, "older patients"),
                  {lines_of(left_prose) + "\n",
                   "Recommendations | Class | Level\n"
                   "Treatment is recommended in patients with heart failure and a reduced output. | I | A\n"
                   "Pacing may be considered in the heart failure. | IIb | C\n",
                   lines_of(right_prose) + "\n",
                   "Recommendations | Class | Level\n"
                   "Treatment is recommended in patients with older patients and a reduced output. | I | A\n"
                   "Pacing may be considered in the older patients. | IIb | C\n"},
                  2},
        TablePage{"a_table_across_both_columns",
                  column(50, 100, left_prose) + column(320, 100, right_prose) + text_at(50, 170, "Outcome")
                      + text_at(200, 170, "Placebo") + text_at(340, 170, "Drug") + text_at(460, 170, "Difference")
                      + text_at(50, 182, "Death") + text_at(200, 182, "12%") + text_at(340, 182, "9%")
                      + text_at(460, 182, "-3%") + text_at(50, 194, "Stroke") + text_at(200, 194, "4%")
                      + text_at(340, 194, "4%") + text_at(460, 194, "0%") + column(50, 230, left_prose)
                      + column(320, 230, right_prose),
                  {"Outcome | Placebo | Drug | Difference\nDeath | 12% | 9% | -3%\nStroke | 4% | 4% | 0%\n"},
                  1},
        TablePage{"cells_of_several_lines_and_an_empty_cell",
                  text_at(50, 100, "Table 2 Doses of the drugs") + text_at(50, 118, "Drug") + text_at(200, 118, "Dose")
                      + text_at(350, 118, "Note") + text_at(50, 130, "Metformin") + text_at(200, 130, "500 mg twice")
                      + text_at(350, 130, "Take with") + text_at(200, 142, "daily") + text_at(350, 142, "food")
                      + text_at(50, 154, "Gliclazide") + text_at(200, 154, "40 mg") + text_at(50, 166, "Insulin")
                      + text_at(350, 166, "Dose ad-") + text_at(350, 178, "justed to glucose"),
                  {"Table 2 Doses of the drugs\nDrug | Dose | Note\nMetformin | 500 mg twice daily | Take with food\n"
                   "Gliclazide | 40 mg | \nInsulin |  | Dose adjusted to glucose\n"},
                  1},
        TablePage{"two_columns_of_plain_prose",
                  column(50, 100, left_prose) + column(320, 100, right_prose) + column(50, 160, right_prose)
                      + column(320, 160, left_prose),
                  {lines_of(left_prose), lines_of(right_prose), lines_of(right_prose), lines_of(left_prose)},
                  0}),
    [](const testing::TestParamInfo<TablePage>& case_info) { return std::string(case_info.param.name); });

}  // namespace
