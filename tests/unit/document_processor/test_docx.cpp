#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "document_processor/document_processor.h"
#include "document_processor/docx_notes.h"
#include "document_processor/docx_reader.h"
#include "fixtures.h"

using document_processor::CoreDate;
using document_processor::ExtractionError;
using document_processor::extract_docx_text;
using document_processor::parse_w3cdtf_date;

namespace {

// Style ids are localised; only the names tell headings apart.
const std::string styles = R"(<w:docDefaults/>
<w:latentStyles><w:lsdException w:name="heading 2"/></w:latentStyles>
<w:style w:type="paragraph" w:default="1" w:styleId="Normale"><w:name w:val="Normal"/></w:style>
<w:style w:type="paragraph" w:styleId="Titolo1"><w:name w:val="heading 1"/><w:basedOn w:val="Normale"/></w:style>
<w:style w:type="paragraph" w:styleId="Titolo"><w:name w:val="Title"/></w:style>
<w:style w:type="paragraph" w:styleId="Sottotitolo"><w:name w:val="Subtitle"/></w:style>
<w:style w:type="paragraph" w:styleId="Minuscolo"><w:name w:val="heading custom"/></w:style>
<w:style w:type="character" w:styleId="Enfasi"><w:name w:val="Heading Char"/></w:style>)";

// The first two paragraphs are blank and must not be counted. Table cells, deleted text, field
// instructions and text box content must stay out, while link text, insertions and field results
// stay in. The tab stop inside w:tabs is formatting, not a tab character, and the old style inside
// w:pPrChange must not replace the current one, Titolo1.
const std::string body = R"(<w:p/>
<w:p><w:r><w:t xml:space="preserve">   </w:t></w:r><w:r><w:tab/></w:r></w:p>
<w:p><w:r><w:t>Premessa del documento.</w:t></w:r></w:p>
<w:p><w:pPr><w:pStyle w:val="Titolo"/></w:pPr><w:r><w:t>Linee guida</w:t></w:r></w:p>
<w:p><w:pPr><w:pStyle w:val="Sottotitolo"/></w:pPr><w:r><w:t>Un sottotitolo</w:t></w:r></w:p>
<w:p><w:pPr><w:pStyle w:val="Titolo1"/><w:tabs><w:tab w:val="left" w:pos="720"/></w:tabs>
  <w:pPrChange><w:pPr><w:pStyle w:val="Normale"/></w:pPr></w:pPrChange></w:pPr>
  <w:r><w:t xml:space="preserve"> Dose 'alta' </w:t></w:r></w:p>
<w:p><w:pPr><w:pStyle w:val="Minuscolo"/></w:pPr><w:r><w:rPr><w:rStyle w:val="Enfasi"/></w:rPr><w:t>Non è un titolo</w:t></w:r></w:p>
<w:tbl><w:tr><w:tc><w:p><w:r><w:t>Cella di tabella</w:t></w:r></w:p></w:tc></w:tr></w:tbl>
<w:p><w:r><w:t>Prima</w:t><w:tab/><w:t>dopo tab</w:t><w:br/><w:t>riga</w:t><w:cr/><w:t>fine</w:t></w:r>
  <w:hyperlink w:history="1"><w:r><w:t xml:space="preserve"> link</w:t></w:r></w:hyperlink>
  <w:ins w:author="A"><w:r><w:t xml:space="preserve"> inserito</w:t></w:r></w:ins>
  <w:del w:author="A"><w:r><w:delText> cancellato</w:delText></w:r></w:del>
  <w:r><w:fldChar w:fldCharType="begin"/></w:r><w:r><w:instrText> PAGE </w:instrText></w:r>
  <w:r><w:fldChar w:fldCharType="separate"/></w:r><w:r><w:t xml:space="preserve"> campo</w:t></w:r>
  <w:r><w:fldChar w:fldCharType="end"/></w:r></w:p>
<w:p><w:r><w:t>Testo</w:t></w:r><w:r><w:drawing><wp:inline><a:graphic><a:graphicData><wps:wsp><wps:txbx>
  <w:txbxContent><w:p><w:r><w:t>casella</w:t></w:r></w:p></w:txbxContent></wps:txbx></wps:wsp></a:graphicData>
  </a:graphic></wp:inline></w:drawing></w:r></w:p>
<w:sectPr><w:pgSz w:w="11906" w:h="16838"/></w:sectPr>)";

// Both dates are present and differ, so the result shows which one wins: the modified date.
const std::string core_properties = R"(<?xml version="1.0" encoding="UTF-8"?>
<cp:coreProperties xmlns:cp="http://schemas.openxmlformats.org/package/2006/metadata/core-properties"
 xmlns:dc="http://purl.org/dc/elements/1.1/" xmlns:dcterms="http://purl.org/dc/terms/"
 xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<dc:title>Linee guida</dc:title>
<dcterms:created xsi:type="dcterms:W3CDTF">2020-01-02T10:00:00Z</dcterms:created>
<dcterms:modified xsi:type="dcterms:W3CDTF">2021-03-01T09:00:00Z</dcterms:modified>
</cp:coreProperties>)";

TEST(DocxExtraction, WritesSectionsAndNumberedParagraphs)
{
    fixtures::TempDir dir;
    const std::string path = dir.path("linee guida.docx");
    fixtures::write_zip(path, fixtures::docx_parts(body, styles, core_properties));

    const auto [text, stats] = extract_docx_text(path);

    const std::string name = "linee guida.docx";
    const std::string expected =
        "[" + name
        + " - Sezione: 'Introduzione/Inizio Documento', Paragrafo 1]: Premessa del documento.\n"
          "\n--- SEZIONE: 'Linee guida' IN "
        + name
        + " ---\n"
          "["
        + name
        + " - Sezione: 'Linee guida', Paragrafo 3]: Un sottotitolo\n"
          "\n--- SEZIONE: 'Dose 'alta'' IN "
        + name
        + " ---\n"
          "["
        + name
        + " - Sezione: 'Dose 'alta'', Paragrafo 5]: Non è un titolo\n"
          "["
        + name
        + " - Sezione: 'Dose 'alta'', Tabella 1, Riga 1]: Cella di tabella\n"
          "["
        + name
        + " - Sezione: 'Dose 'alta'', Paragrafo 6]: Prima\tdopo tab\nriga\nfine link inserito campo\n"
          "["
        + name
        + " - Sezione: 'Dose 'alta'', Paragrafo 7]: Testo\n"
          "["
        + name + " - Sezione: 'Dose 'alta'', Riquadro 1]: casella\n";
    EXPECT_EQ(text, expected);
    EXPECT_EQ(stats.text, expected);
    EXPECT_EQ(stats.filename, name);
    EXPECT_EQ(stats.type, "Word (DOCX)");
    EXPECT_EQ(stats.filepath, path);
    EXPECT_EQ(stats.pages_or_sections, 7);
    EXPECT_EQ(stats.char_count, 23 + 11 + 14 + 11 + 15 + 44 + 5 + 16 + 7);
    EXPECT_EQ(stats.tables, 1);
    EXPECT_EQ(stats.pub_date, "01/03/2021");
}

std::string p(const std::string& text)
{
    return "<w:p><w:r><w:t xml:space=\"preserve\">" + text + "</w:t></w:r></w:p>";
}
std::string tc(const std::string& content, const std::string& properties = "")
{
    return "<w:tc>" + (properties.empty() ? "" : "<w:tcPr>" + properties + "</w:tcPr>") + content + "</w:tc>";
}
std::string tr(const std::string& cells) { return "<w:tr><w:trPr/>" + cells + "</w:tr>"; }
std::string tbl(const std::string& rows)
{
    return "<w:tbl><w:tblPr/><w:tblGrid><w:gridCol/></w:tblGrid>" + rows + "</w:tbl>";
}

const std::string mc = "http://schemas.openxmlformats.org/markup-compatibility/2006";
std::string new_box(const std::string& paragraphs)
{
    return "<w:drawing><wp:anchor><a:graphic><a:graphicData><wps:wsp><wps:txbx><w:txbxContent>" + paragraphs
           + "</w:txbxContent></wps:txbx></wps:wsp></a:graphicData></a:graphic></wp:anchor></w:drawing>";
}
std::string old_box(const std::string& paragraphs)
{
    return "<w:pict><v:shape><v:textbox><w:txbxContent>" + paragraphs
           + "</w:txbxContent></v:textbox></v:shape></w:pict>";
}

struct BodyCase {
    std::string name;
    std::string body;
    fixtures::DocxNoteParts notes;
    std::string expected;  // "{f}" the file name, "{s}" the first section's prefix
    std::int64_t paragraphs;
    std::int64_t tables;
};

std::ostream& operator<<(std::ostream& out, const BodyCase& c) { return out << c.name; }

class DocxBody : public testing::TestWithParam<BodyCase> {};

// What a body holds beyond its own paragraphs comes at its place, and the paragraphs keep the
// numbers they had when nothing else was read.
TEST_P(DocxBody, ReadsTablesBoxesAndNotesWhereTheyStand)
{
    fixtures::TempDir dir;
    const std::string path = dir.path("f.docx");
    fixtures::write_zip(path, fixtures::docx_parts(GetParam().body, styles, GetParam().notes));

    const auto [text, stats] = extract_docx_text(path);

    std::string expected = GetParam().expected;
    fixtures::replace_all(expected, "{s}", "[f.docx - Sezione: 'Introduzione/Inizio Documento', ");
    fixtures::replace_all(expected, "{d}", "[f.docx - Sezione: 'Dosi', ");
    fixtures::replace_all(expected, "{f}", "f.docx");
    EXPECT_EQ(text, expected);
    EXPECT_EQ(stats.pages_or_sections, GetParam().paragraphs);
    EXPECT_EQ(stats.tables, GetParam().tables);
    // The characters of the pieces' own texts, without their prefixes and line breaks.
    std::int64_t characters = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        const std::string_view line = std::string_view(text).substr(start, end - start);
        if (const auto colon = line.find("]: "); line.starts_with("[") && colon != std::string_view::npos) {
            characters += static_cast<std::int64_t>(line.size() - colon - 3);
        } else if (line.starts_with("--- SEZIONE: '")) {
            characters += static_cast<std::int64_t>(line.find("' IN ") - 14);
        }
        start = end + 1;
    }
    EXPECT_EQ(stats.char_count, characters);
}

const std::string heading = R"(<w:p><w:pPr><w:pStyle w:val="Titolo1"/></w:pPr><w:r><w:t>Dosi</w:t></w:r></w:p>)";

INSTANTIATE_TEST_SUITE_P(
    Documents, DocxBody,
    testing::Values(
        BodyCase{
            "merged_cells_and_an_empty_row",
            heading
                + tbl(tr(tc(p("Farmaco")) + tc(p("Dose"), R"(<w:gridSpan w:val="2"/>)"))
                      + tr(tc(p("Ramipril"), R"(<w:vMerge w:val="restart"/>)")
                           + tc(p("2,5 mg") + "<w:p/>" + p("  al giorno ")) + tc(p("orale")))
                      + tr(tc(p("residuo della cella sopra"), "<w:vMerge/>")
                           + tc("<w:p><w:r><w:t>10 mg</w:t><w:br/><w:t>al massimo</w:t></w:r></w:p>") + tc("<w:p/>"))
                      + tr(tc("<w:p/>") + tc(p(" ")) + "<w:tc/>")
                      + tr(tc(p("Enalapril")) + tc(p("5 mg")) + tc(p("orale"))))
                + p("Dopo la tabella"),
            {},
            "\n--- SEZIONE: 'Dosi' IN {f} ---\n"
            "{d}Tabella 1, Riga 1]: Farmaco | Dose\n"
            "{d}Tabella 1, Riga 2]: Ramipril | 2,5 mg al giorno | orale\n"
            "{d}Tabella 1, Riga 3]:  | 10 mg al massimo | \n"
            "{d}Tabella 1, Riga 5]: Enalapril | 5 mg | orale\n"
            "{d}Paragrafo 2]: Dopo la tabella\n",
            2,
            1},
        BodyCase{
            "nested_tables_and_tables_in_content_controls",
            p("Prima") + heading
                + tbl(tr(tc(p("Esterno") + tbl(tr(tc(p("Interno A")) + tc(p("Interno B"))) + tr(tc(p("Interno C"))))
                            + p("sotto"))
                         + tc(p("accanto")))
                      + "<w:sdt><w:sdtPr/><w:sdtContent>" + tr(tc(p("Controllo"))) + "</w:sdtContent></w:sdt>")
                + "<w:sdt><w:sdtContent>" + tbl(tr(tc(p("Seconda")))) + "</w:sdtContent></w:sdt>" + p("Dopo")
                + tbl(tr(tc("<w:p/>"))),
            {},
            "{s}Paragrafo 1]: Prima\n"
            "\n--- SEZIONE: 'Dosi' IN {f} ---\n"
            "{d}Tabella 1, Riga 1]: Esterno sotto | accanto\n"
            "{d}Tabella 2, Riga 1]: Interno A | Interno B\n"
            "{d}Tabella 2, Riga 2]: Interno C\n"
            "{d}Tabella 1, Riga 2]: Controllo\n"
            "{d}Tabella 3, Riga 1]: Seconda\n"
            "{d}Paragrafo 3]: Dopo\n",
            3,
            4},
        BodyCase{
            "text_boxes_in_both_forms_stored_once_or_twice",
            "<w:p><w:r><w:t>Ancora</w:t></w:r><w:r><mc:AlternateContent xmlns:mc=\"" + mc
                + "\"><mc:Choice Requires=\"wps\">" + new_box(p("Riquadro nuovo") + "<w:p/>" + p("seconda riga"))
                + "</mc:Choice><mc:Fallback>" + old_box(p("Riquadro nuovo") + "<w:p/>" + p("seconda riga"))
                + "</mc:Fallback></mc:AlternateContent></w:r><w:r><w:t xml:space=\"preserve\"> fine</w:t></w:r></w:p>"
                + "<w:p><w:r>" + old_box("<w:p><w:r><w:t>Vecchio</w:t><w:br/><w:t>stile</w:t></w:r></w:p>")
                + "</w:r></w:p>"
                + tbl(tr(tc("<w:p><w:r><w:t>Cella</w:t></w:r><w:r>" + new_box(p("Nella cella")) + "</w:r></w:p>")))
                + "<w:p><w:r>"
                + new_box(p("Esterno") + "<w:p><w:r>" + old_box(p("Annidato")) + "</w:r></w:p>"
                          + tbl(tr(tc(p("Tabella nel riquadro")))) + p("Esterno dopo"))
                + "</w:r></w:p>" + p("Ultimo"),
            {},
            "{s}Paragrafo 1]: Ancora fine\n"
            "{s}Riquadro 1]: Riquadro nuovo\n"
            "{s}Riquadro 1]: seconda riga\n"
            "{s}Riquadro 2]: Vecchio stile\n"
            "{s}Tabella 1, Riga 1]: Cella\n"
            "{s}Riquadro 3]: Nella cella\n"
            "{s}Riquadro 4]: Esterno\n"
            "{s}Riquadro 5]: Annidato\n"
            "{s}Tabella 2, Riga 1]: Tabella nel riquadro\n"
            "{s}Riquadro 4]: Esterno dopo\n"
            "{s}Paragrafo 2]: Ultimo\n",
            2,
            2},
        BodyCase{
            "footnotes_then_endnotes_numbered_as_shown",
            R"(<w:p><w:r><w:t>Testo</w:t></w:r><w:r><w:footnoteReference w:id="2"/></w:r>)"
            R"(<w:r><w:t xml:space="preserve"> con note</w:t></w:r><w:r><w:footnoteReference w:id="1"/></w:r>)"
            R"(<w:r><w:footnoteReference w:customMarkFollows="1" w:id="4"/><w:t>*</w:t></w:r>)"
            R"(<w:r><w:endnoteReference w:id="1"/><w:endnoteReference w:id="2"/></w:r></w:p>)"
                + tbl(tr(tc(
                    R"(<w:p><w:r><w:t>Cella</w:t><w:footnoteReference w:id="5"/><w:footnoteReference w:id="2"/></w:r></w:p>)")))
                + R"(<w:sectPr><w:endnotePr><w:numStart w:val="3"/></w:endnotePr></w:sectPr>)",
            {R"(<w:footnote w:type="separator" w:id="-1"><w:p><w:r><w:separator/></w:r></w:p></w:footnote>)"
             R"(<w:footnote w:type="continuationSeparator" w:id="0"><w:p><w:r><w:t>sep</w:t></w:r></w:p></w:footnote>)"
             R"(<w:footnote w:id="1"><w:p><w:r><w:footnoteRef/></w:r><w:r><w:t xml:space="preserve"> Seconda nota,</w:t></w:r></w:p>)"
             R"(<w:p/><w:p><w:r><w:t>su due</w:t><w:br/><w:t>righe</w:t></w:r></w:p></w:footnote>)"
             R"(<w:footnote w:id="2"><w:p><w:r><w:footnoteRef/></w:r><w:r><w:t>Prima nota</w:t></w:r></w:p></w:footnote>)"
             R"(<w:footnote w:id="3"><w:p><w:r><w:t>Mai citata</w:t></w:r></w:p></w:footnote>)"
             R"(<w:footnote w:id="4"><w:p><w:r><w:t>Nota con segno</w:t></w:r></w:p></w:footnote>)"
             R"(<w:footnote w:id="5"><w:p><w:r><w:t>Dalla cella</w:t></w:r></w:p></w:footnote>)",
             R"(<w:endnote w:id="0"><w:p><w:r><w:separator/></w:r></w:p></w:endnote>)"
             R"(<w:endnote w:id="2"><w:p><w:r><w:t>Finale due</w:t></w:r></w:p></w:endnote>)"
             R"(<w:endnote w:id="1"><w:p><w:r><w:t>Finale uno</w:t></w:r></w:p></w:endnote>)",
             R"(<w:zoom w:percent="100"/><w:footnotePr><w:footnote w:id="-1"/></w:footnotePr>)"
             R"(<w:endnotePr><w:numFmt w:val="upperRoman"/><w:numStart w:val="9"/></w:endnotePr>)"},
            "{s}Paragrafo 1]: Testo con note*\n"
            "{s}Tabella 1, Riga 1]: Cella\n"
            "[{f} - Nota 1]: Prima nota\n"
            "[{f} - Nota 2]: Seconda nota, su due righe\n"
            "[{f} - Nota *]: Nota con segno\n"
            "[{f} - Nota 3]: Dalla cella\n"
            "[{f} - Nota finale III]: Finale uno\n"
            "[{f} - Nota finale IV]: Finale due\n",
            1,
            1},
        BodyCase{"endnotes_in_roman_figures_unless_told",
                 R"(<w:p><w:r><w:t>Testo</w:t><w:endnoteReference w:id="7"/></w:r></w:p>)",
                 {"", R"(<w:endnote w:id="7"><w:p><w:r><w:t>Una sola</w:t></w:r></w:p></w:endnote>)", ""},
                 "{s}Paragrafo 1]: Testo\n"
                 "[{f} - Nota finale i]: Una sola\n",
                 1,
                 0}),
    [](const testing::TestParamInfo<BodyCase>& case_info) { return case_info.param.name; });

TEST(NoteNumbers, AreShownInTheDocumentsFormat)
{
    using document_processor::note_number_text;
    EXPECT_EQ(note_number_text(4, "decimal"), "4");
    EXPECT_EQ(note_number_text(4, "lowerRoman"), "iv");
    EXPECT_EQ(note_number_text(1994, "upperRoman"), "MCMXCIV");
    EXPECT_EQ(note_number_text(2, "lowerLetter"), "b");
    EXPECT_EQ(note_number_text(28, "upperLetter"), "BB");
    EXPECT_EQ(note_number_text(12, "chicago"), "12");
    EXPECT_EQ(note_number_text(5000, "lowerRoman"), "5000");
}

std::string strict(std::string xml)
{
    fixtures::replace_all(xml, "http://schemas.openxmlformats.org/wordprocessingml/2006/main",
                          "http://purl.oclc.org/ooxml/wordprocessingml/main");
    for (const auto& [from, to] :
         {std::pair{"xmlns:w=", "xmlns:ns0="}, {"<w:", "<ns0:"}, {"</w:", "</ns0:"}, {" w:", " ns0:"}}) {
        fixtures::replace_all(xml, from, to);
    }
    return xml;
}

TEST(DocxExtraction, ReadsStrictDocumentsWithAnyPrefix)
{
    fixtures::TempDir dir;
    const std::string path = dir.path("strict 2019.docx");
    fixtures::Parts parts = fixtures::docx_parts(
        R"(<w:p><w:pPr><w:pStyle w:val="H1"/></w:pPr><w:r><w:t>Introduzione</w:t></w:r></w:p>
           <w:p><w:r><w:t>Primo paragrafo</w:t></w:r></w:p>)",
        R"(<w:style w:styleId="H1"><w:name w:val="heading 1"/></w:style>)");
    // Document and styles must both be converted, since the heading is recognised by looking up H1
    // in the styles part.
    for (auto& [part, content] : parts) {
        content = strict(content);
    }
    fixtures::write_zip(path, parts);

    const auto [text, stats] = extract_docx_text(path);

    EXPECT_EQ(text, "\n--- SEZIONE: 'Introduzione' IN strict 2019.docx ---\n"
                    "[strict 2019.docx - Sezione: 'Introduzione', Paragrafo 2]: Primo paragrafo\n");
    // No core properties were supplied, so the year in the file name is used, and as a year alone.
    EXPECT_EQ(stats.pub_date, "2019");
}

struct W3cdtfCase {
    std::string text;
    std::optional<CoreDate> expected;
};

class W3cdtf : public testing::TestWithParam<W3cdtfCase> {};

// Both sides must agree on whether there is a date before either optional is dereferenced.
TEST_P(W3cdtf, GivesTheDateInUtc)
{
    const auto date = parse_w3cdtf_date(GetParam().text);
    ASSERT_EQ(date.has_value(), GetParam().expected.has_value());
    if (date) {
        EXPECT_EQ(date->year, GetParam().expected->year);
        EXPECT_EQ(date->month, GetParam().expected->month);
        EXPECT_EQ(date->day, GetParam().expected->day);
    }
}

INSTANTIATE_TEST_SUITE_P(Dates, W3cdtf,
                         testing::Values(W3cdtfCase{"2021-03-01T09:00:00Z", CoreDate{2021, 3, 1}},
                                         W3cdtfCase{"2021-03-01T01:30:00+02:00", CoreDate{2021, 2, 28}},
                                         W3cdtfCase{"2021-12-31T23:30:00.25-01:00", CoreDate{2022, 1, 1}},
                                         W3cdtfCase{"2021-03-01", CoreDate{2021, 3, 1}},
                                         W3cdtfCase{"2021-03", CoreDate{2021, 3, 1}},
                                         W3cdtfCase{"2021", CoreDate{2021, 1, 1}},
                                         W3cdtfCase{"2021-02-30", std::nullopt}, W3cdtfCase{"01/03/2021", std::nullopt},
                                         W3cdtfCase{"2021-03-01T09:00:00Zjunk", std::nullopt},
                                         W3cdtfCase{"", std::nullopt}));

// message is only the part after the common beginning, which the test builds from the file name.
struct BadDocx {
    std::string name;
    fixtures::Parts parts;  // written as a zip; empty with `bytes` for other content
    std::string bytes;
    std::string message;
};

class BadDocxFile : public testing::TestWithParam<BadDocx> {};

// Empty parts select the raw bytes, so a case with no parts and no bytes writes an empty file. The
// whole message is compared, so changing its wording in the reader breaks these cases.
TEST_P(BadDocxFile, FailsWithTheWordMessage)
{
    fixtures::TempDir dir;
    const std::string path = dir.path(GetParam().name);
    if (GetParam().parts.empty()) {
        fixtures::write_file(path, GetParam().bytes);
    } else {
        fixtures::write_zip(path, GetParam().parts);
    }
    try {
        extract_docx_text(path);
        FAIL() << "no error";
    } catch (const ExtractionError& error) {
        EXPECT_EQ(error.what(), "Errore nella lettura del Word " + GetParam().name + ": " + GetParam().message);
    }
}

// Takes the parts by value, so the shared good package stays intact. A name that is not present
// changes nothing.
fixtures::Parts without(fixtures::Parts parts, const std::string& name)
{
    std::erase_if(parts, [&](const auto& part) { return part.first == name; });
    return parts;
}

// Swaps the content of an existing part and keeps its place in the package. It does not add a part
// when the name is missing.
fixtures::Parts replaced(fixtures::Parts parts, const std::string& name, const std::string& content)
{
    for (auto& part : parts) {
        if (part.first == name) {
            part.second = content;
        }
    }
    return parts;
}

const fixtures::Parts good = fixtures::docx_parts("<w:p><w:r><w:t>x</w:t></w:r></w:p>", styles);
const fixtures::Parts with_a_note = fixtures::docx_parts(
    R"(<w:p><w:r><w:t>x</w:t><w:footnoteReference w:id="1"/></w:r></w:p>)", styles,
    fixtures::DocxNoteParts{R"(<w:footnote w:id="1"><w:p/></w:footnote>)", "", ""});

INSTANTIATE_TEST_SUITE_P(
    Files, BadDocxFile,
    testing::Values(
        BadDocx{"vuoto.docx", {}, "", "il file non è un pacchetto zip leggibile (Not a zip archive)"},
        BadDocx{"testo.docx", {}, "solo testo", "il file non è un pacchetto zip leggibile (Not a zip archive)"},
        BadDocx{"vecchio.doc",
                {},
                std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(600, '\0'),
                "il file non è un pacchetto zip leggibile (Not a zip archive)"},
        BadDocx{"senza_rels.docx", without(good, "_rels/.rels"), "",
                "il pacchetto non indica il documento principale (_rels/.rels)"},
        BadDocx{"senza_corpo.docx", without(good, "word/document.xml"), "", "manca la parte word/document.xml"},
        BadDocx{"rotto.docx",
                replaced(good, "word/document.xml",
                         R"(<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">)"
                         "<w:body><w:p></w:body>"),
                "", "XML non valido nella parte word/document.xml: tag di chiusura </w:body> inatteso"},
        BadDocx{"stili.docx", replaced(good, "word/styles.xml", "<w:styles>&bomb;</w:styles>"), "",
                "XML non valido nella parte word/styles.xml: entità sconosciuta &bomb;"},
        BadDocx{"foglio.docx",
                replaced(good, "word/document.xml",
                         R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"/>)"),
                "", "la parte principale non è un documento Word"},
        BadDocx{"senza_body.docx",
                replaced(good, "word/document.xml",
                         R"(<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"/>)"),
                "", "il documento non ha un corpo (w:body)"},
        BadDocx{"nota rotta.docx",
                replaced(with_a_note, "word/footnotes.xml",
                         R"(<w:footnotes xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">)"
                         R"(<w:footnote w:id="1"><w:p></w:footnote></w:footnotes>)"),
                "", "XML non valido nella parte word/footnotes.xml: tag di chiusura </w:footnote> inatteso"}));

TEST(DocxExtraction, FailsOnATruncatedPackageADirectoryAndAMissingFile)
{
    fixtures::TempDir dir;
    const std::string whole = dir.path("intero.docx");
    fixtures::write_zip(whole, good);
    std::ifstream in(whole, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    fixtures::write_file(dir.path("troncato.docx"), bytes.substr(0, bytes.size() / 2));
    EXPECT_THROW(extract_docx_text(dir.path("troncato.docx")), ExtractionError);

    std::filesystem::create_directory(dir.path("cartella.docx"));
    try {
        extract_docx_text(dir.path("cartella.docx"));
        FAIL() << "a directory was read";
    } catch (const ExtractionError& error) {
        EXPECT_STREQ(error.what(),
                     "Errore nella lettura del Word cartella.docx: il percorso indica una cartella, non un file");
    }
    try {
        extract_docx_text(dir.path("assente.docx"));
        FAIL() << "a missing file was read";
    } catch (const ExtractionError& error) {
        EXPECT_STREQ(error.what(), "Errore nella lettura del Word assente.docx: No such file or directory");
    }
}

// A part that the relationships name and the package lacks holds nothing, as for Word.
TEST(DocxExtraction, ReadsNoNotesFromAMissingPart)
{
    fixtures::TempDir dir;
    const std::string path = dir.path("senza note.docx");
    fixtures::Parts parts = with_a_note;
    std::erase_if(parts, [](const auto& part) { return part.first == "word/footnotes.xml"; });
    fixtures::write_zip(path, parts);
    EXPECT_EQ(extract_docx_text(path).first,
              "[senza note.docx - Sezione: 'Introduzione/Inizio Documento', Paragrafo 1]: x\n");
}

}  // namespace
