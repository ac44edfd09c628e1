#include <gtest/gtest.h>

#include <string>

#include "app/documents/date_label.h"

namespace {

struct LabelCase {
    std::string name;
    std::string type;
    std::string pub_date;
    std::string source;
    std::string context;
    std::int64_t page;
    std::string shown;
    std::string with_source;
};

class DateLabel : public testing::TestWithParam<LabelCase> {};

TEST_P(DateLabel, SaysWhereTheDateCameFrom)
{
    const LabelCase& c = GetParam();
    document_processor::DocumentStats record;
    record.type = c.type;
    record.pub_date = c.pub_date;
    record.pub_date_source = c.source;
    record.pub_date_context = c.context;
    record.pub_date_page = c.page;
    EXPECT_EQ(shown_date(record), c.shown);
    EXPECT_EQ(date_with_source(record), c.with_source);
}

INSTANTIATE_TEST_SUITE_P(
    Sources, DateLabel,
    testing::Values(LabelCase{"TextOfAPage", "PDF", "4 May 2021", "text", "Last updated: 4 May 2021", 2, "4 May 2021",
                              "4 May 2021 (da: «Last updated: 4 May 2021», pagina 2)"},
                    // A Word document has no pages; words that look like an argument are shown as they are.
                    LabelCase{"TextOfAWordParagraph", "Word (DOCX)", "2/2020", "text", "Versione 2/2020 (%1, 95%)", 0,
                              "2/2020", "2/2020 (da: «Versione 2/2020 (%1, 95%)»)"},
                    LabelCase{"PdfMetadata", "PDF", "15/08/2022", "metadata", "", 0, "15/08/2022",
                              "15/08/2022 (dai metadati del PDF)"},
                    LabelCase{"WordMetadata", "Word (DOCX)", "01/03/2021", "metadata", "", 0, "01/03/2021",
                              "01/03/2021 (dai metadati del documento Word)"},
                    LabelCase{"FileName", "PDF", "Marzo 2020", "file_name", "", 0, "Marzo 2020",
                              "Marzo 2020 (dal nome del file)"},
                    LabelCase{"FileTime", "Excel (XLSX)", "05/03/2021", "file_time", "", 0,
                              "05/03/2021 (data del file)", "05/03/2021 (data del file)"},
                    LabelCase{"NothingFound", "PDF", "Non rilevata", "", "", 0, "Non rilevata", "Non rilevata"},
                    // A record kept before dates said where they came from.
                    LabelCase{"Empty", "PDF", "", "", "", 0, "Non rilevata", "Non rilevata"}),
    [](const testing::TestParamInfo<LabelCase>& case_info) { return case_info.param.name; });

}  // namespace
