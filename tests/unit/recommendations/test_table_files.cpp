#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "document_processor/document_processor.h"
#include "fixtures.h"
#include "recommendations/table_files.h"

namespace {

using recommendations::Sheet;

const Sheet sheet{
    QStringLiteral("Raccomandazioni"),
    {QStringLiteral("Linea guida"), QStringLiteral("Raccomandazione"), QStringLiteral("Classe")},
    {{QStringLiteral("ESC 2021.pdf"), QStringLiteral("Dapagliflozin, 10 mg, is \"recommended\"."), QStringLiteral("I")},
     {QStringLiteral("Linee guida | ISS.pdf"),
      QStringLiteral("È raccomandato <sempre> & subito\n"
                     "\u0007oggi"),
      QStringLiteral("IIa")}}};

const auto every_row = [](std::size_t) { return true; };

TEST(TableFiles, CsvHasAByteOrderMarkAndQuotesOnlyTheFieldsThatNeedIt)
{
    const auto written = recommendations::csv_file(sheet, every_row);
    ASSERT_TRUE(written.bytes);
    EXPECT_EQ(*written.bytes, QByteArray("\xEF\xBB\xBF"
                                         "Linea guida,Raccomandazione,Classe\r\n"
                                         "ESC 2021.pdf,\"Dapagliflozin, 10 mg, is \"\"recommended\"\".\",I\r\n")
                                  + QStringLiteral("Linee guida | ISS.pdf,\"È raccomandato <sempre> & subito\n"
                                                   "\u0007oggi\",IIa\r\n")
                                        .toUtf8());
}

TEST(TableFiles, MarkdownEscapesTheColumnBarAndKeepsEachRowOnOneLine)
{
    const auto written = recommendations::markdown_file(sheet, every_row);
    ASSERT_TRUE(written.bytes);
    EXPECT_EQ(QString::fromUtf8(*written.bytes),
              QStringLiteral("| Linea guida | Raccomandazione | Classe |\n"
                             "| --- | --- | --- |\n"
                             "| ESC 2021.pdf | Dapagliflozin, 10 mg, is \"recommended\". | I |\n"
                             "| Linee guida \\| ISS.pdf | È raccomandato <sempre> & subito \u0007oggi | IIa |\n"));
}

TEST(TableFiles, SpreadsheetReadsBackWithEveryCellInItsColumn)
{
    const auto written = recommendations::xlsx_file(sheet, every_row);
    ASSERT_TRUE(written.bytes) << written.failure.toStdString();
    fixtures::TempDir dir;
    const std::string path = dir.path("raccomandazioni.xlsx");
    fixtures::write_file(path, written.bytes->toStdString());
    const auto record = document_processor::extract_excel_text(path).second;
    const std::string expected = "[Riga 1]: Linea guida | Raccomandazione | Classe\n"
                                 "[Riga 2]: ESC 2021.pdf | Dapagliflozin, 10 mg, is \"recommended\". | I\n";
    EXPECT_NE(record.text.find("INIZIO FOGLIO EXCEL: 'Raccomandazioni'"), std::string::npos) << record.text;
    EXPECT_NE(record.text.find(expected), std::string::npos) << record.text;
    // The control character XML cannot hold is left out; the markup characters come back as written.
    EXPECT_NE(record.text.find("È raccomandato <sempre> & subito"), std::string::npos) << record.text;
    EXPECT_NE(record.text.find("oggi | IIa"), std::string::npos) << record.text;
    EXPECT_EQ(record.text.find('\a'), std::string::npos);
}

TEST(TableFiles, StoppedWritingGivesNoFile)
{
    for (const auto write :
         {&recommendations::csv_file, &recommendations::markdown_file, &recommendations::xlsx_file}) {
        const auto written = write(sheet, [](std::size_t rows) { return rows < 1; });
        EXPECT_FALSE(written.bytes);
        EXPECT_TRUE(written.failure.isEmpty());
    }
}

}  // namespace
