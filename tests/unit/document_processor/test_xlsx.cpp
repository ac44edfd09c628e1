#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "common/utf8.h"
#include "document_processor/document_processor.h"
#include "fixtures.h"

using document_processor::ExtractionError;
using document_processor::extract_excel_text;

namespace {

// Declared formats 164 and 165, built-in 14 and 46 used undeclared, and a cellStyleXfs list that
// must not be taken for the cell formats.
const std::string styles = R"(<numFmts count="2"><numFmt numFmtId="164" formatCode="dd/mm/yyyy hh:mm"/>
<numFmt numFmtId="165" formatCode="h:mm:ss"/></numFmts>
<cellStyleXfs count="1"><xf numFmtId="14"/></cellStyleXfs>
<cellXfs count="5"><xf numFmtId="0"/><xf numFmtId="14"/><xf numFmtId="164"/><xf numFmtId="165"/><xf numFmtId="46"/></cellXfs>)";

// Cells of type "s" refer to these entries by position from 0. Entry 1 joins its two runs into
// "Dose alta" and leaves out the phonetic text; entry 2 is empty.
const std::string shared_strings = R"(<si><t>Farmaco</t></si>
<si><r><rPr><b/></rPr><t>Dose</t></r><r><t xml:space="preserve"> alta</t></r><rPh sb="0" eb="1"><t>ふりがな</t></rPh></si>
<si><t/></si>)";

// The dimension claims one cell; the cells reach D9.
const std::string data_sheet = R"(
<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c><c r="C1" t="inlineStr"><is><t>Note</t></is></c>
  <c r="D1" t="str"><f>A1</f><v>Farmaco</v></c></row>
<row r="2"><c r="A2"><v>5</v></c><c r="B2"><v>5.0</v></c><c r="C2"><v>1E+16</v></c><c r="D2" t="b"><v>1</v></c></row>
<row r="3"><c r="A3"><v>0</v></c><c r="B3" t="b"><v>0</v></c><c r="C3" t="s"><v>2</v></c><c r="D3" t="str"><f>""</f><v></v></c></row>
<row r="5"><c r="B5" t="inlineStr"><is><t>x</t></is></c><c r="D5" t="e"><v>#N/A</v></c></row>
<row r="6"><c r="A6" s="1"><v>44788</v></c><c r="B6" s="2"><v>44788.604166666664</v></c>
  <c r="C6" s="3"><v>0.6041666666666666</v></c><c r="D6" s="4"><v>1.0833333333333333</v></c></row>
<row r="7"><c r="A7" s="4"><v>0</v></c><c r="B7"><f>1/0</f><v/></c><c r="C7" t="d"><v>2022-08-15T10:00:00</v></c></row>
<row r="8"><c r="A8"><v>0.1</v></c><c r="B8"><v>-12</v></c><c r="C8" t="inlineStr"><is><t xml:space="preserve"> </t></is></c>
  <c r="D8" t="str"><v>0</v></c></row>
<row><c><v>1</v></c><c><v>2</v></c><c r="C9" s="7"/></row>
<row r="12" spans="1:4"/>)";

TEST(XlsxExtraction, WritesEveryWrittenRowOfEverySheet)
{
    fixtures::TempDir dir;
    const std::string path = dir.path("cartella.xlsx");
    fixtures::write_zip(
        path, fixtures::xlsx_parts(
                  {{"Dati", data_sheet, "", R"(<dimension ref="A1"/>)"},
                   {"Nascosto", R"(<row r="1"><c r="A1" t="inlineStr"><is><t>segreto</t></is></c></row>)",
                    R"(state="hidden")", ""},
                   {"Vuoto", "", "", ""},
                   {"Foglio 'x'", R"(<row r="2"><c r="B2"><v>7</v></c></row>)", "", R"(<dimension ref="B2"/>)"}},
                  shared_strings, styles));

    const auto [text, stats] = extract_excel_text(path);

    const std::vector<std::string> data_rows{
        "Farmaco | Dose alta | Note | Farmaco",
        "5 | 5.0 | 1e+16 | True",
        " | x |  | #N/A",
        "2022-08-15 00:00:00 | 2022-08-15 14:30:00 | 14:30:00 | 1 day, 2:00:00",
        "0:00:00 |  | 2022-08-15 10:00:00 | ",
        "0.1 | -12 |   | 0",
        "1 | 2 |  | ",
    };
    const std::string name = "cartella.xlsx";
    const std::string expected = "\n--- INIZIO FOGLIO EXCEL: 'Dati' IN " + name
                                 + " ---\n"
                                   "[Riga 1]: "
                                 + data_rows[0] + "\n[Riga 2]: " + data_rows[1] + "\n[Riga 5]: " + data_rows[2]
                                 + "\n[Riga 6]: " + data_rows[3] + "\n[Riga 7]: " + data_rows[4]
                                 + "\n[Riga 8]: " + data_rows[5] + "\n[Riga 9]: " + data_rows[6]
                                 + "\n"
                                   "--- FINE FOGLIO EXCEL: 'Dati' IN "
                                 + name
                                 + " ---\n"
                                   "\n--- INIZIO FOGLIO EXCEL: 'Nascosto' IN "
                                 + name
                                 + " ---\n[Riga 1]: segreto\n"
                                   "--- FINE FOGLIO EXCEL: 'Nascosto' IN "
                                 + name
                                 + " ---\n"
                                   "\n--- INIZIO FOGLIO EXCEL: 'Vuoto' IN "
                                 + name
                                 + " ---\n"
                                   "--- FINE FOGLIO EXCEL: 'Vuoto' IN "
                                 + name
                                 + " ---\n"
                                   "\n--- INIZIO FOGLIO EXCEL: 'Foglio 'x'' IN "
                                 + name
                                 + " ---\n[Riga 2]:  | 7\n"
                                   "--- FINE FOGLIO EXCEL: 'Foglio 'x'' IN "
                                 + name + " ---\n";
    EXPECT_EQ(text, expected);
    std::int64_t row_characters = static_cast<std::int64_t>(utf8::length("segreto") + utf8::length(" | 7"));
    for (const auto& row : data_rows) {
        row_characters += static_cast<std::int64_t>(utf8::length(row));
    }
    EXPECT_EQ(stats.char_count, row_characters);
    EXPECT_EQ(stats.pages_or_sections, 4);
    EXPECT_EQ(stats.type, "Excel (XLSX)");
    EXPECT_EQ(stats.filename, name);
    EXPECT_EQ(stats.pub_date.size(), 10u);
}

TEST(XlsxExtraction, WorkbookWithOneEmptySheet)
{
    fixtures::TempDir dir;
    const std::string path = dir.path("vuota.xlsx");
    // No shared strings and no styles are given either, so this is also the smallest input: the
    // two markers are written with nothing between them.
    fixtures::write_zip(path, fixtures::xlsx_parts({{"Foglio1", "", "", ""}}, "", ""));
    const auto [text, stats] = extract_excel_text(path);
    EXPECT_EQ(text, "\n--- INIZIO FOGLIO EXCEL: 'Foglio1' IN vuota.xlsx ---\n"
                    "--- FINE FOGLIO EXCEL: 'Foglio1' IN vuota.xlsx ---\n");
    EXPECT_EQ(stats.char_count, 0);
    EXPECT_EQ(stats.pages_or_sections, 1);
}

TEST(XlsxExtraction, ReadsStrictWorkbooksInThe1904DateSystem)
{
    fixtures::TempDir dir;
    const std::string path = dir.path("strict.xlsx");
    fixtures::Parts parts = fixtures::xlsx_parts(
        {{"Date", R"(<row r="1"><c r="A1" s="1"><v>43326</v></c></row>)", "", ""}}, "",
        R"(<cellXfs><xf numFmtId="0"/><xf numFmtId="14"/></cellXfs>)", R"(<workbookPr date1904="1"/>)");
    for (auto& [name, content] : parts) {
        fixtures::replace_all(content, "http://schemas.openxmlformats.org/spreadsheetml/2006/main",
                              "http://purl.oclc.org/ooxml/spreadsheetml/main");
        fixtures::replace_all(content, "http://schemas.openxmlformats.org/officeDocument/2006/relationships",
                              "http://purl.oclc.org/ooxml/officeDocument/relationships");
    }
    fixtures::write_zip(path, parts);
    EXPECT_EQ(extract_excel_text(path).first, "\n--- INIZIO FOGLIO EXCEL: 'Date' IN strict.xlsx ---\n"
                                              "[Riga 1]: 2022-08-15 00:00:00\n"
                                              "--- FINE FOGLIO EXCEL: 'Date' IN strict.xlsx ---\n");
}

// A sheet that claims the largest range with one far cell is read cell by cell.
TEST(XlsxExtraction, OneFarCellDoesNotFillTheGrid)
{
    fixtures::TempDir dir;
    const std::string path = dir.path("lontano.xlsx");
    fixtures::write_zip(path, fixtures::xlsx_parts({{"F", R"(<row r="1048576"><c r="XFD1048576"><v>1</v></c></row>)",
                                                     "", R"(<dimension ref="A1:XFD1048576"/>)"}},
                                                   "", ""));
    const auto [text, stats] = extract_excel_text(path);
    EXPECT_EQ(stats.char_count, 16383 * 3 + 1);
    EXPECT_NE(text.find("[Riga 1048576]:  |  | "), std::string::npos);
}

// Cells stored out of column order are put in order, and of two cells in one column the later
// stored wins.
TEST(XlsxExtraction, OrdersCellsByColumnAndKeepsTheLastOfAColumn)
{
    fixtures::TempDir dir;
    const std::string path = dir.path("ordine.xlsx");
    fixtures::write_zip(
        path, fixtures::xlsx_parts(
                  {{"S", R"(<row r="1"><c r="C1"><v>3</v></c><c r="A1"><v>1</v></c><c r="C1"><v>4</v></c></row>
<row r="2"><c r="B2"><v>2</v></c><c r="B2"><v>0</v></c></row><row r="3"><c r="A3"><v>5</v></c><c r="B3"><v>6</v></c></row>)",
                    "", ""}},
                  "", ""));
    EXPECT_EQ(extract_excel_text(path).first, "\n--- INIZIO FOGLIO EXCEL: 'S' IN ordine.xlsx ---\n"
                                              "[Riga 1]: 1 |  | 4\n"
                                              "[Riga 3]: 5 | 6 | \n"
                                              "--- FINE FOGLIO EXCEL: 'S' IN ordine.xlsx ---\n");
}

// The stored checksum of a part, in its local header and in the central directory, set wrong.
void break_checksum(std::string& zip, const std::string& part_name)
{
    for (const auto& [signature, crc_offset, name_offset] :
         {std::tuple{std::string("PK\x03\x04"), 14u, 30u}, std::tuple{std::string("PK\x01\x02"), 16u, 46u}}) {
        for (auto header = zip.find(signature); header != std::string::npos; header = zip.find(signature, header + 1)) {
            if (zip.compare(header + name_offset, part_name.size(), part_name) == 0) {
                zip[header + crc_offset] = static_cast<char>(zip[header + crc_offset] ^ 0x5A);
            }
        }
    }
}

// The sheet is inflated ahead of its parsing: a damaged sheet still fails with the Excel message,
// once the rows before the damage are read.
TEST(XlsxExtraction, FailsOnADamagedSheetAfterReadingItsRows)
{
    fixtures::TempDir dir;
    const std::string path = dir.path("danneggiato.xlsx");
    std::string rows;
    for (int row = 1; row <= 5000; ++row) {
        rows += "<row r=\"" + std::to_string(row) + "\"><c r=\"A" + std::to_string(row) + "\"><v>" + std::to_string(row)
                + "</v></c></row>";
    }
    fixtures::write_zip(path, fixtures::xlsx_parts({{"S", rows, "", ""}}, "", ""));
    std::string zip = fixtures::read_file(path);
    break_checksum(zip, "xl/worksheets/sheet1.xml");
    fixtures::write_file(path, zip);
    try {
        extract_excel_text(path);
        FAIL() << "no error";
    } catch (const ExtractionError& error) {
        EXPECT_STREQ(
            error.what(),
            "Errore nella lettura dell'Excel danneggiato.xlsx: la parte xl/worksheets/sheet1.xml è danneggiata (CRC error)");
    }
}

// The message holds just what follows the common prefix with the file name, which the test adds
// itself.
struct BadSheet {
    std::string description;
    std::string sheet_data;
    std::string message;
};

class BadSheetData : public testing::TestWithParam<BadSheet> {};

TEST_P(BadSheetData, FailsWithTheExcelMessage)
{
    fixtures::TempDir dir;
    const std::string path = dir.path("dati.xlsx");
    // The table has a single shared string, so index 1 is the first one out of range.
    fixtures::write_zip(path, fixtures::xlsx_parts({{"S", GetParam().sheet_data, "", ""}}, "<si><t>a</t></si>", ""));
    try {
        extract_excel_text(path);
        FAIL() << "no error";
    } catch (const ExtractionError& error) {
        EXPECT_EQ(error.what(), "Errore nella lettura dell'Excel dati.xlsx: " + GetParam().message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cells, BadSheetData,
    testing::Values(
        BadSheet{"shared string index", R"(<row r="1"><c r="A1" t="s"><v>1</v></c></row>)",
                 "indice di stringa condivisa non valido: \"1\""},
        BadSheet{"number", R"(<row r="1"><c r="A1"><v>12abc</v></c></row>)", "valore numerico non valido: \"12abc\""},
        BadSheet{"boolean", R"(<row r="1"><c r="A1" t="b"><v>yes</v></c></row>)",
                 "valore booleano non valido: \"yes\""},
        BadSheet{"date", R"(<row r="1"><c r="A1" t="d"><v>15/08/2022</v></c></row>)",
                 "valore di data non valido: \"15/08/2022\""},
        BadSheet{"reference", R"(<row r="1"><c r="A0"><v>1</v></c></row>)", "riferimento di cella non valido: \"A0\""},
        BadSheet{"column", R"(<row r="1"><c r="XFE1"><v>1</v></c></row>)", "riferimento di cella non valido: \"XFE1\""},
        BadSheet{"reference without row", R"(<row r="1"><c r="B"><v>1</v></c></row>)",
                 "riferimento di cella non valido: \"B\""},
        BadSheet{"reference without column", R"(<row r="1"><c r="12"><v>1</v></c></row>)",
                 "riferimento di cella non valido: \"12\""},
        BadSheet{"lower-case column", R"(<row r="1"><c r="a1"><v>1</v></c></row>)",
                 "riferimento di cella non valido: \"a1\""},
        BadSheet{"four letters", R"(<row r="1"><c r="AAAA1"><v>1</v></c></row>)",
                 "riferimento di cella non valido: \"AAAA1\""},
        BadSheet{"letter after the row", R"(<row r="1"><c r="A1B"><v>1</v></c></row>)",
                 "riferimento di cella non valido: \"A1B\""},
        BadSheet{"signed row", R"(<row r="1"><c r="A+1"><v>1</v></c></row>)",
                 "riferimento di cella non valido: \"A+1\""},
        BadSheet{"row past the sheet", R"(<row r="1"><c r="A1048577"><v>1</v></c></row>)",
                 "riferimento di cella non valido: \"A1048577\""},
        BadSheet{"row beyond 64 bits", R"(<row r="1"><c r="A99999999999999999999999"><v>1</v></c></row>)",
                 "riferimento di cella non valido: \"A99999999999999999999999\""},
        BadSheet{"row", R"(<row r="1048577"><c><v>1</v></c></row>)", "numero di riga non valido: \"1048577\""},
        BadSheet{"xml", R"(<row r="1"><c r="A1"><v>1</v></row>)",
                 "XML non valido nella parte xl/worksheets/sheet1.xml: tag di chiusura </row> inatteso"}));

TEST(XlsxExtraction, RejectsOtherFilesWithTheExcelMessage)
{
    fixtures::TempDir dir;
    const auto message = [](const std::string& path) {
        try {
            extract_excel_text(path);
        } catch (const ExtractionError& error) {
            return std::string(error.what());
        }
        return std::string("no error");
    };
    fixtures::write_file(dir.path("vecchio.xls"),
                         std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(600, '\0'));
    EXPECT_EQ(
        message(dir.path("vecchio.xls")),
        "Errore nella lettura dell'Excel vecchio.xls: il file non è un pacchetto zip leggibile (Not a zip archive)");
    fixtures::write_zip(dir.path("word.xlsx"), fixtures::docx_parts("<w:p/>", ""));
    EXPECT_EQ(message(dir.path("word.xlsx")),
              "Errore nella lettura dell'Excel word.xlsx: la parte principale non è una cartella di lavoro Excel");
    fixtures::Parts missing_sheet = fixtures::xlsx_parts({{"S", "", "", ""}}, "", "");
    std::erase_if(missing_sheet, [](const auto& part) { return part.first == "xl/worksheets/sheet1.xml"; });
    fixtures::write_zip(dir.path("senza_foglio.xlsx"), missing_sheet);
    EXPECT_EQ(message(dir.path("senza_foglio.xlsx")),
              "Errore nella lettura dell'Excel senza_foglio.xlsx: manca la parte xl/worksheets/sheet1.xml");
}

}  // namespace
