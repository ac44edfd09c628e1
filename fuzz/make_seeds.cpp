// Writes the seed inputs of every fuzz target into DIRECTORY/<target>/ (fuzz/corpus in the tree).
//   make_seeds DIRECTORY
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "fixtures.h"

namespace {

namespace fs = std::filesystem;

// Paragraphs in docx_body point at these ids, and only the names tie them to a role: Titolo1 is
// the style named heading 1, so the id alone does not reveal a heading.
const std::string styles =
    R"(<w:style w:type="paragraph" w:default="1" w:styleId="Normale"><w:name w:val="Normal"/></w:style>)"
    R"(<w:style w:type="paragraph" w:styleId="Titolo1"><w:name w:val="heading 1"/></w:style>)"
    R"(<w:style w:type="paragraph" w:styleId="Sottotitolo"><w:name w:val="Subtitle"/></w:style>)";

// The second paragraph is split over two runs, with a tab and a line break inside; a link, a table
// and a tracked deletion beside an insertion follow. xml:space keeps the blank after Dose, which a
// reader could otherwise trim.
const std::string docx_body =
    R"(<w:p><w:pPr><w:pStyle w:val="Titolo1"/></w:pPr><w:r><w:t>Raccomandazioni</w:t></w:r></w:p>)"
    R"(<w:p><w:r><w:t xml:space="preserve">Dose </w:t></w:r><w:r><w:tab/><w:t>5 mg</w:t><w:br/><w:t>al giorno</w:t></w:r></w:p>)"
    R"(<w:p><w:pPr><w:pStyle w:val="Sottotitolo"/></w:pPr><w:hyperlink><w:r><w:t>Aggiornato il 15/06/2021</w:t></w:r></w:hyperlink></w:p>)"
    R"(<w:tbl><w:tr><w:tc><w:p><w:r><w:t>cella</w:t></w:r></w:p></w:tc></w:tr></w:tbl>)"
    R"(<w:p><w:del><w:r><w:delText>tolto</w:delText></w:r></w:del><w:ins><w:r><w:t>inserito</w:t></w:r></w:ins></w:p>)";

// A table with merged cells and a table inside a cell, text boxes in both forms (one stored twice
// for older readers), and notes.
const std::string docx_tables_body =
    R"(<w:p><w:r><w:t>Dose</w:t><w:footnoteReference w:id="1"/><w:endnoteReference w:id="1"/></w:r>)"
    R"(<w:r><mc:AlternateContent xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006"><mc:Choice>)"
    R"(<w:drawing><wps:txbx xmlns:wps="http://schemas.microsoft.com/office/word/2010/wordprocessingShape"><w:txbxContent><w:p><w:r><w:t>riquadro</w:t></w:r></w:p></w:txbxContent></wps:txbx></w:drawing>)"
    R"(</mc:Choice><mc:Fallback><w:pict><v:textbox xmlns:v="urn:schemas-microsoft-com:vml"><w:txbxContent><w:p><w:r><w:t>riquadro</w:t></w:r></w:p>)"
    R"(</w:txbxContent></v:textbox></w:pict></mc:Fallback></mc:AlternateContent></w:r></w:p>)"
    R"(<w:tbl><w:tr><w:tc><w:tcPr><w:gridSpan w:val="2"/></w:tcPr><w:p><w:r><w:t>Farmaco</w:t></w:r></w:p></w:tc></w:tr>)"
    R"(<w:tr><w:tc><w:tcPr><w:vMerge w:val="restart"/></w:tcPr><w:p><w:r><w:t>A</w:t></w:r></w:p></w:tc>)"
    R"(<w:tc><w:p><w:r><w:t>5 mg</w:t></w:r></w:p><w:tbl><w:tr><w:tc><w:p><w:r><w:t>interna</w:t></w:r></w:p></w:tc></w:tr></w:tbl></w:tc></w:tr>)"
    R"(<w:tr><w:tc><w:tcPr><w:vMerge/></w:tcPr><w:p/></w:tc><w:tc><w:p><w:r><w:pict><v:textbox xmlns:v="urn:schemas-microsoft-com:vml"><w:txbxContent>)"
    R"(<w:p><w:r><w:t>nella cella</w:t></w:r></w:p></w:txbxContent></v:textbox></w:pict></w:r></w:p></w:tc></w:tr></w:tbl>)"
    R"(<w:sectPr><w:footnotePr><w:numFmt w:val="lowerLetter"/></w:footnotePr></w:sectPr>)";

const fixtures::DocxNoteParts docx_notes{
    R"(<w:footnote w:type="separator" w:id="-1"><w:p/></w:footnote><w:footnote w:id="1"><w:p><w:r><w:t>nota</w:t></w:r></w:p></w:footnote>)",
    R"(<w:endnote w:id="1"><w:p><w:r><w:t>finale</w:t></w:r></w:p></w:endnote>)",
    R"(<w:endnotePr><w:numFmt w:val="upperRoman"/><w:numStart w:val="2"/></w:endnotePr>)",
};

const std::string core_properties =
    R"(<cp:coreProperties xmlns:cp="http://schemas.openxmlformats.org/package/2006/metadata/core-properties" )"
    R"(xmlns:dcterms="http://purl.org/dc/terms/"><dcterms:modified>2021-03-01T09:00:00Z</dcterms:modified>)"
    R"(</cp:coreProperties>)";

// Row 1 holds the non-numeric cell types; t="s" with value 0 means the first shared string. In row
// 3 the s attribute picks a cellXfs entry by position: s="3" leads to format 164, so 1.25 days
// reads as 30:00:00. Rows 2 and 4 are left out, and the last cell's reference names the far corner
// of the grid while its row says 5.
const std::string sheet_data =
    R"(<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="inlineStr"><is><r><t>ricco</t></r></is></c>)"
    R"(<c r="C1" t="str"><f>A1</f><v>formula</v></c><c r="D1" t="b"><v>1</v></c><c r="E1" t="e"><v>#N/A</v></c></row>)"
    R"(<row r="3"><c r="A3"><v>5</v></c><c r="B3"><v>0.1</v></c><c r="C3" s="1"><v>44788</v></c>)"
    R"(<c r="D3" s="2"><v>0.5</v></c><c r="E3" s="3"><v>1.25</v></c><c r="F3" t="d"><v>2022-08-15T00:00:00</v></c></row>)"
    R"(<row r="5"><c r="XFD1048576"><v>1e+16</v></c></row>)";

// Formats 14 and 21 are built in, a date and a time, and need no definition; 164 is a custom id,
// so numFmts must declare it.
const std::string xlsx_styles =
    R"(<numFmts count="1"><numFmt numFmtId="164" formatCode="[h]:mm:ss"/></numFmts>)"
    R"(<cellXfs count="4"><xf numFmtId="0"/><xf numFmtId="14"/><xf numFmtId="21"/><xf numFmtId="164"/></cellXfs>)";

void write(const fs::path& directory, const std::string& name, const std::string& content)
{
    // An existing folder is accepted, so several seeds can go to the same target.
    fs::create_directories(directory);
    fixtures::write_file((directory / name).string(), content);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_seeds DIRECTORY\n");
        return 2;
    }
    const fs::path root = argv[1];

    fs::create_directories(root / "docx");
    fixtures::write_zip((root / "docx" / "sections.docx").string(),
                        fixtures::docx_parts(docx_body, styles, core_properties));
    fixtures::write_zip((root / "docx" / "no_styles.docx").string(), fixtures::docx_parts(docx_body, ""));
    fixtures::write_zip((root / "docx" / "tables_boxes_notes.docx").string(),
                        fixtures::docx_parts(docx_tables_body, styles, docx_notes));

    fs::create_directories(root / "xlsx");
    fixtures::write_zip((root / "xlsx" / "cells.xlsx").string(),
                        fixtures::xlsx_parts({{"Dati", sheet_data, "", R"(<dimension ref="B1"/>)"},
                                              {"Nascosto", "", R"(state="hidden")", ""}},
                                             R"(<si><t>condiviso</t></si>)", xlsx_styles,
                                             R"(<workbookPr date1904="1"/>)"));

    write(root / "pdf", "pages.pdf",
          fixtures::pdf({"BT /F1 12 Tf 72 720 Td (Aggiornato il 15/06/2021) Tj ET", "",
                         "BT /F1 12 Tf 72 720 Td (Terza pagina) Tj T* (riga due) Tj ET"},
                        "/ModDate (D:20220815143000+02'00') /CreationDate (D:20210301)"));

    const std::vector<std::string> dates{
        "linee_marzo_2020.pdf\nPubblicato marzo 2020. Aggiornamento 15/06/2021",
        "LG-2019.docx\nUpdated as of May 2021 and Gennaio 2019",
        "doc.pdf\n\n--- INIZIO PAGINA 1 DI doc.pdf ---\nEdizione 12.05.2018\n--- FINE PAGINA 1 DI doc.pdf ---\n",
        "caff\xC3\xA8 maggio 2020.pdf\n2019-03-15 e 3/2021",
    };
    for (std::size_t i = 0; i < dates.size(); ++i) {
        write(root / "publication_date", "seed" + std::to_string(i), dates[i]);
    }
    const std::vector<std::string> pdf_dates{"D:20220815143000+02'00'", "D:2022", "20210301", "D:202213", ""};
    for (std::size_t i = 0; i < pdf_dates.size(); ++i) {
        write(root / "parse_pdf_date", "seed" + std::to_string(i), pdf_dates[i]);
    }
    const std::vector<std::string> configs{
        "{\n    \"model\": \"gemini-2.5-flash\",\n    \"only_drugs\": false\n}",
        R"({"api_key": "legacy", "model": "mod\u00e8l\ud83d\ude00", "extra": [1, {"a": null}]})",
        "\xEF\xBB\xBF{}",
        "[1,2]",
        R"({"tema": 1, "ocr": false, "request_token_budget": "Automatico", "per_minute_token_limits": {"m": 250000, "n": 0}})",
    };
    for (std::size_t i = 0; i < configs.size(); ++i) {
        write(root / "config_file", "seed" + std::to_string(i), configs[i]);
    }
    const std::string ok(1, '\0');  // with the next byte: status 100 + 100 = 200
    const std::vector<std::string> answers{
        ok + "d"
            + R"({"candidates":[{"content":{"parts":[{"text":"A","thought":true},{"text":"B"}]},"finishReason":"STOP"}]})",
        ok + "d" + R"({"promptFeedback":{"blockReason":"SAFETY"}})",
        ok + "d" + R"({"candidates":[{"finishReason":"MAX_TOKENS"}]})",
        std::string("\x01\x2C")
            + R"({"error":{"code":400,"message":"API key not valid.","status":"INVALID_ARGUMENT",)"
              R"("details":[{"reason":"API_KEY_INVALID"}]}})",
        std::string("\x01\x4D") + R"([{"error":{"code":429,"message":"Quota","status":"RESOURCE_EXHAUSTED"}}])",
        std::string("\x01\x93") + "<html>Service Unavailable</html>",
    };
    for (std::size_t i = 0; i < answers.size(); ++i) {
        write(root / "gemini_response", "seed" + std::to_string(i), answers[i]);
    }
    return 0;
}
