#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "citation_check/citations.h"

namespace {

using citations::Citation;
using citations::Sources;

const QString pdf_name = QStringLiteral("Linee Guida ESC 2023.pdf");
const QString docx_name = QStringLiteral("Raccomandazioni è più.docx");
const QString xlsx_name = QStringLiteral("Dati.xlsx");
const QString bracketed_name = QStringLiteral("ESC Guidelines (2023) [v2].pdf");

QString pdf_page(int n, const QString& text)
{
    return QStringLiteral("\n--- INIZIO PAGINA %1 DI %2 ---\n%3\n--- FINE PAGINA %1 DI %2 ---\n")
        .arg(n)
        .arg(pdf_name, text);
}

// The three kinds of delimited text, as the extractors write them.
Sources sources()
{
    const QString pdf = pdf_page(1, QStringLiteral("Introduzione")) + pdf_page(2, QStringLiteral("Dosi"))
                        + pdf_page(3, QStringLiteral("Pag. 12 di un altro documento"));
    const QString docx = QStringLiteral(
                             "[%1 - Sezione: 'Introduzione/Inizio Documento', Paragrafo 1]: Premessa\n"
                             "\n--- SEZIONE: 'Terapia farmacologica' IN %1 ---\n"
                             "[%1 - Sezione: 'Terapia farmacologica', Paragrafo 3]: Testo\n"
                             "\n--- SEZIONE: 'Dosi, durata e monitoraggio' IN %1 ---\n"
                             "[%1 - Sezione: 'Dosi, durata e monitoraggio', Paragrafo 5]: Altro\n"
                             "\n--- SEZIONE: 'Gestione dell'ipertensione' IN %1 ---\n"
                             "[%1 - Sezione: 'Gestione dell'ipertensione', Paragrafo 7]: Altro\n"
                             "[%1 - Sezione: 'Gestione dell'ipertensione', Tabella 1, Riga 1]: Farmaco | Classe\n"
                             "[%1 - Sezione: 'Gestione dell'ipertensione', Tabella 2, Riga 1]: Interna\n"
                             "[%1 - Sezione: 'Gestione dell'ipertensione', Tabella 1, Riga 3]: Ramipril | I\n"
                             "[%1 - Sezione: 'Gestione dell'ipertensione', Riquadro 1]: Attenzione\n"
                             "\n--- SEZIONE: 'Terapia (adulti)' IN %1 ---\n"
                             "[%1 - Sezione: 'Terapia (adulti)', Paragrafo 9]: Altro\n"
                             "[%1 - Nota 1]: Una nota\n"
                             "[%1 - Nota finale IV]: Finale\n")
                             .arg(docx_name);
    const QString xlsx = QStringLiteral("\n--- INIZIO FOGLIO EXCEL: 'Studi' IN %1 ---\n"
                                        "[Riga 1]: Studio | Anno\n"
                                        "[Riga 7]: PARADIGM | 2014\n"
                                        "--- FINE FOGLIO EXCEL: 'Studi' IN %1 ---\n"
                                        "\n--- INIZIO FOGLIO EXCEL: 'Vuoto' IN %1 ---\n"
                                        "--- FINE FOGLIO EXCEL: 'Vuoto' IN %1 ---\n")
                             .arg(xlsx_name);
    const QString bracketed =
        QStringLiteral("\n--- INIZIO PAGINA 1 DI %1 ---\nUno\n--- FINE PAGINA 1 DI %1 ---\n").arg(bracketed_name);
    return Sources({{pdf_name, pdf}, {docx_name, docx}, {xlsx_name, xlsx}, {bracketed_name, bracketed}});
}

struct Expected {
    std::string text;  // the citation's extent in the answer
    std::string filename;
    std::string place;
    bool verified;
};

struct Case {
    std::string name;
    std::string answer;
    std::vector<Expected> citations;
};

std::ostream& operator<<(std::ostream& out, const Case& c) { return out << c.name; }

class Recognition : public testing::TestWithParam<Case> {};

TEST_P(Recognition, FindsAndChecksEveryCitation)
{
    const QString answer = QString::fromStdString(GetParam().answer);
    const std::vector<Citation> found = sources().find(answer);
    ASSERT_EQ(found.size(), GetParam().citations.size());
    for (std::size_t i = 0; i < found.size(); ++i) {
        const Expected& expected = GetParam().citations[i];
        SCOPED_TRACE(expected.text);
        EXPECT_EQ(answer.mid(found[i].begin, found[i].end - found[i].begin).toStdString(), expected.text);
        EXPECT_EQ(found[i].filename.toStdString(), expected.filename);
        EXPECT_EQ(found[i].place().toStdString(), expected.place);
        EXPECT_EQ(found[i].verified, expected.verified);
    }
}

const std::string pdf = "Linee Guida ESC 2023.pdf";
const std::string docx = "Raccomandazioni è più.docx";

INSTANTIATE_TEST_SUITE_P(
    Citations, Recognition,
    testing::Values(
        Case{"page_in_brackets",
             "Dose ridotta [Linee Guida ESC 2023.pdf, Pag. 2].",
             {{pdf + ", Pag. 2", pdf, "Pag. 2", true}}},
        Case{"pagina_any_case_in_parentheses",
             "(linee guida esc 2023.PDF, PAGINA 3)",
             {{"linee guida esc 2023.PDF, PAGINA 3", pdf, "Pag. 3", true}}},
        Case{
            "range", "Vedi Linee Guida ESC 2023.pdf, pag. 1-3 e oltre", {{pdf + ", pag. 1-3", pdf, "Pagg. 1-3", true}}},
        Case{"list", "Linee Guida ESC 2023.pdf, Pagg. 1, 3", {{pdf + ", Pagg. 1, 3", pdf, "Pagg. 1, 3", true}}},
        Case{"list_with_e",
             "Linee Guida ESC 2023.pdf, pagine 1 e 2",
             {{pdf + ", pagine 1 e 2", pdf, "Pagg. 1, 2", true}}},
        Case{"page_past_the_end", "[Linee Guida ESC 2023.pdf, Pag. 4]", {{pdf + ", Pag. 4", pdf, "Pag. 4", false}}},
        Case{"range_past_the_end",
             "[Linee Guida ESC 2023.pdf, Pagg. 2-5]",
             {{pdf + ", Pagg. 2-5", pdf, "Pagg. 2-5", false}}},
        Case{"page_zero", "[Linee Guida ESC 2023.pdf, Pag. 0]", {{pdf + ", Pag. 0", pdf, "Pag. 0", false}}},
        Case{"page_of_seven_digits",
             "[Linee Guida ESC 2023.pdf, Pag. 1234567]",
             {{pdf + ", Pag. 1234567", pdf, "Pag. 1234567", false}}},
        Case{"page_past_any_number",
             "[Linee Guida ESC 2023.pdf, Pag. 99999999999]",
             {{pdf + ", Pag. 99999999999", pdf, "Pag. 99999999999", false}}},
        Case{"range_ending_past_any_number",
             "[Linee Guida ESC 2023.pdf, Pagg. 2-99999999999]",
             {{pdf + ", Pagg. 2-99999999999", pdf, "Pag. 2-99999999999", false}}},
        Case{"negative_page", "[Linee Guida ESC 2023.pdf, Pag. -1]", {{pdf + ", Pag. -1", pdf, "Pag. -1", false}}},
        Case{"page_without_a_number", "[Linee Guida ESC 2023.pdf, Pag. ]", {{pdf + ", Pag.", pdf, "Pag.", false}}},
        Case{"emphasis_of_the_raw_answer",
             "- **Linee Guida ESC 2023.pdf**, Pag. 1",
             {{pdf + "**, Pag. 1", pdf, "Pag. 1", true}}},
        Case{"section_with_colon",
             "[Raccomandazioni è più.docx, Sezione: Terapia farmacologica]",
             {{docx + ", Sezione: Terapia farmacologica", docx, "Sezione: Terapia farmacologica", true}}},
        Case{"section_without_colon_holding_a_comma",
             "Come da Raccomandazioni è più.docx, Sezione Dosi, durata e monitoraggio. Inoltre...",
             {{docx + ", Sezione Dosi, durata e monitoraggio", docx, "Sezione: Dosi, durata e monitoraggio", true}}},
        Case{"section_quoted_other_case",
             "[Raccomandazioni è più.docx, Sezione: 'terapia FARMACOLOGICA', Paragrafo 3]",
             {{docx + ", Sezione: 'terapia FARMACOLOGICA'", docx, "Sezione: terapia FARMACOLOGICA", true}}},
        Case{"section_before_any_heading",
             "[Raccomandazioni è più.docx, Sezione: Introduzione/Inizio Documento]",
             {{docx + ", Sezione: Introduzione/Inizio Documento", docx, "Sezione: Introduzione/Inizio Documento",
               true}}},
        Case{"section_not_a_heading",
             "[Raccomandazioni è più.docx, Sezione: Effetti avversi]",
             {{docx + ", Sezione: Effetti avversi", docx, "Sezione: Effetti avversi", false}}},
        Case{"section_of_a_pdf",
             "[Linee Guida ESC 2023.pdf, Sezione: Dosi]",
             {{pdf + ", Sezione: Dosi", pdf, "Sezione: Dosi", false}}},
        Case{"sheet_and_row",
             "[Dati.xlsx, Foglio: Studi, Riga 7]",
             {{"Dati.xlsx, Foglio: Studi, Riga 7", "Dati.xlsx", "Foglio: Studi, Riga 7", true}}},
        Case{"row_not_written",
             "[Dati.xlsx, Foglio: studi, Riga 3]",
             {{"Dati.xlsx, Foglio: studi, Riga 3", "Dati.xlsx", "Foglio: studi, Riga 3", false}}},
        Case{"sheet_that_does_not_exist",
             "[Dati.xlsx, Foglio: Esiti, Riga 1]",
             {{"Dati.xlsx, Foglio: Esiti, Riga 1", "Dati.xlsx", "Foglio: Esiti, Riga 1", false}}},
        Case{"unknown_file_with_blanks",
             "[Studio Nuovo è.pdf, Pag. 1]",
             {{"Studio Nuovo è.pdf, Pag. 1", "Studio Nuovo è.pdf", "Pag. 1", false}}},
        Case{"unknown_file_in_a_sentence",
             "Lo dice Assente.pdf, Pag. 1",
             {{"Assente.pdf, Pag. 1", "Assente.pdf", "Pag. 1", false}}},
        Case{"two_in_one_bracket",
             "[Dati.xlsx, Foglio: Studi, Riga 1; Linee Guida ESC 2023.pdf, Pag. 1]",
             {{"Dati.xlsx, Foglio: Studi, Riga 1", "Dati.xlsx", "Foglio: Studi, Riga 1", true},
              {pdf + ", Pag. 1", pdf, "Pag. 1", true}}},
        Case{"in_a_table_cell",
             "| Ramipril | [Linee Guida ESC 2023.pdf, Pag. 3] |",
             {{pdf + ", Pag. 3", pdf, "Pag. 3", true}}},
        Case{"pag_in_a_sentence", "Come riportato a Pag. 12 delle linee guida, la dose è ridotta.", {}},
        Case{"a_file_without_a_place", "Il documento Linee Guida ESC 2023.pdf, pagato dalla regione, dice...", {}},
        Case{"a_longer_name_ending_in_a_loaded_one",
             "[Nuove Linee Guida ESC 2023.pdf, Pag. 1]",
             {{"Nuove Linee Guida ESC 2023.pdf, Pag. 1", "Nuove Linee Guida ESC 2023.pdf", "Pag. 1", false}}},
        Case{"loaded_name_with_brackets",
             "Vedi [ESC Guidelines (2023) [v2].pdf, Pag. 1].",
             {{"ESC Guidelines (2023) [v2].pdf, Pag. 1", "ESC Guidelines (2023) [v2].pdf", "Pag. 1", true}}},
        Case{"unknown_name_with_parentheses",
             "[file (1).pdf, Pag. 3]",
             {{"file (1).pdf, Pag. 3", "file (1).pdf", "Pag. 3", false}}},
        Case{"decomposed_name",
             "[Raccomandazioni e\u0300 piu\u0300.docx, Sezione: Terapia farmacologica]",
             {{"Raccomandazioni e\u0300 piu\u0300.docx, Sezione: Terapia farmacologica", docx,
               "Sezione: Terapia farmacologica", true}}},
        Case{"quoted_section_with_an_apostrophe",
             "[Raccomandazioni è più.docx, Sezione: 'Gestione dell'ipertensione', Paragrafo 7]",
             {{docx + ", Sezione: 'Gestione dell'ipertensione'", docx, "Sezione: Gestione dell'ipertensione", true}}},
        Case{"unknown_document_quoted_section_with_an_apostrophe",
             "[Altro.docx, Sezione: 'Gestione dell'asma']",
             {{"Altro.docx, Sezione: 'Gestione dell'asma'", "Altro.docx", "Sezione: Gestione dell'asma", false}}},
        Case{"unquoted_section_with_parentheses",
             "(Raccomandazioni è più.docx, Sezione: Terapia (adulti)).",
             {{docx + ", Sezione: Terapia (adulti)", docx, "Sezione: Terapia (adulti)", true}}},
        Case{"section_then_page_on_one_line",
             "(Raccomandazioni è più.docx, Sezione: Terapia farmacologica) e (Linee Guida ESC 2023.pdf, Pag. 2)",
             {{docx + ", Sezione: Terapia farmacologica", docx, "Sezione: Terapia farmacologica", true},
              {pdf + ", Pag. 2", pdf, "Pag. 2", true}}},
        Case{"emphasised_place_of_the_raw_answer",
             "**Linee Guida ESC 2023.pdf**, **Pag. 1**",
             {{pdf + "**, **Pag. 1", pdf, "Pag. 1", true}}},
        Case{"paragraph_as_its_marker_reads",
             "[Raccomandazioni è più.docx - Sezione: 'Terapia farmacologica', Paragrafo 3]",
             {{docx + " - Sezione: 'Terapia farmacologica'", docx, "Sezione: Terapia farmacologica", true}}},
        Case{"table_row_as_its_marker_reads",
             "[Raccomandazioni è più.docx - Sezione: 'Gestione dell'ipertensione', Tabella 1, Riga 3]",
             {{docx + " - Sezione: 'Gestione dell'ipertensione', Tabella 1, Riga 3", docx,
               "Sezione: Gestione dell'ipertensione, Tabella 1, Riga 3", true}}},
        Case{"table_row_without_its_section",
             "(Raccomandazioni è più.docx, tabella 1, riga 3)",
             {{docx + ", tabella 1, riga 3", docx, "Tabella 1, Riga 3", true}}},
        Case{"table_row_not_written",
             "[Raccomandazioni è più.docx, Tabella 1, Riga 2]",
             {{docx + ", Tabella 1, Riga 2", docx, "Tabella 1, Riga 2", false}}},
        Case{"table_row_in_another_section",
             "[Raccomandazioni è più.docx, Sezione: Terapia farmacologica, Tabella 1, Riga 3]",
             {{docx + ", Sezione: Terapia farmacologica, Tabella 1, Riga 3", docx,
               "Sezione: Terapia farmacologica, Tabella 1, Riga 3", false}}},
        Case{"whole_table",
             "Vedi Raccomandazioni è più.docx, Tabella 2.",
             {{docx + ", Tabella 2", docx, "Tabella 2", true}}},
        Case{"table_that_does_not_exist",
             "[Raccomandazioni è più.docx, Tabella 9, Riga 1]",
             {{docx + ", Tabella 9, Riga 1", docx, "Tabella 9, Riga 1", false}}},
        Case{"table_of_a_pdf",
             "[Linee Guida ESC 2023.pdf, Tabella 1]",
             {{pdf + ", Tabella 1", pdf, "Tabella 1", false}}},
        Case{"box", "[Raccomandazioni è più.docx, Riquadro 1]", {{docx + ", Riquadro 1", docx, "Riquadro 1", true}}},
        Case{"box_with_its_section",
             "[Raccomandazioni è più.docx - Sezione: 'Gestione dell'ipertensione', Riquadro 1]",
             {{docx + " - Sezione: 'Gestione dell'ipertensione', Riquadro 1", docx,
               "Sezione: Gestione dell'ipertensione, Riquadro 1", true}}},
        Case{"box_that_does_not_exist",
             "[Raccomandazioni è più.docx, Riquadro 2]",
             {{docx + ", Riquadro 2", docx, "Riquadro 2", false}}},
        Case{"footnote", "[Raccomandazioni è più.docx - Nota 1]", {{docx + " - Nota 1", docx, "Nota 1", true}}},
        Case{"footnote_that_does_not_exist",
             "[Raccomandazioni è più.docx, nota 2]",
             {{docx + ", nota 2", docx, "Nota 2", false}}},
        Case{"endnote_in_roman_figures",
             "[Raccomandazioni è più.docx, Nota finale iv]",
             {{docx + ", Nota finale iv", docx, "Nota finale iv", true}}},
        Case{"endnote_is_not_a_footnote",
             "[Raccomandazioni è più.docx, Nota IV]",
             {{docx + ", Nota IV", docx, "Nota IV", false}}},
        Case{"nota_in_a_sentence", "Raccomandazioni è più.docx, nota bene: la dose è ridotta.", {}}),
    [](const testing::TestParamInfo<Case>& case_info) { return case_info.param.name; });

TEST(CitationSource, IsTheCitedPlaceInTheDocumentText)
{
    const Sources loaded = sources();
    const auto source_of = [&](const char* answer) {
        const std::vector<Citation> found = loaded.find(QString::fromUtf8(answer));
        EXPECT_EQ(found.size(), 1u);
        EXPECT_TRUE(found.at(0).verified);
        const QString& text = loaded.documents().at(static_cast<std::size_t>(found.at(0).document)).text;
        return text.mid(found.at(0).source.begin, found.at(0).source.end - found.at(0).source.begin).toStdString();
    };
    // A page runs from its start line to its end line.
    EXPECT_EQ(source_of("Linee Guida ESC 2023.pdf, Pag. 2"), pdf_page(2, QStringLiteral("Dosi")).mid(1).toStdString());
    EXPECT_EQ(source_of("Linee Guida ESC 2023.pdf, Pagg. 2-3"),
              (pdf_page(2, QStringLiteral("Dosi")) + pdf_page(3, QStringLiteral("Pag. 12 di un altro documento")))
                  .mid(1)
                  .toStdString());
    EXPECT_EQ(source_of("Raccomandazioni è più.docx, Sezione: Terapia farmacologica"),
              QStringLiteral("--- SEZIONE: 'Terapia farmacologica' IN %1 ---\n"
                             "[%1 - Sezione: 'Terapia farmacologica', Paragrafo 3]: Testo\n\n")
                  .arg(docx_name)
                  .toStdString());
    EXPECT_EQ(source_of("Dati.xlsx, Foglio: Studi, Riga 7"), "[Riga 7]: PARADIGM | 2014\n");
    const QString row_prefix = QStringLiteral("[%1 - Sezione: 'Gestione dell'ipertensione', ").arg(docx_name);
    EXPECT_EQ(source_of("Raccomandazioni è più.docx, Tabella 1, Riga 3"),
              (row_prefix + QStringLiteral("Tabella 1, Riga 3]: Ramipril | I\n")).toStdString());
    // A table runs from its first row to its last, a table inside it included.
    EXPECT_EQ(source_of("Raccomandazioni è più.docx, Tabella 1"),
              (row_prefix + QStringLiteral("Tabella 1, Riga 1]: Farmaco | Classe\n") + row_prefix
               + QStringLiteral("Tabella 2, Riga 1]: Interna\n") + row_prefix
               + QStringLiteral("Tabella 1, Riga 3]: Ramipril | I\n"))
                  .toStdString());
    EXPECT_EQ(source_of("Raccomandazioni è più.docx, Nota finale IV"),
              QStringLiteral("[%1 - Nota finale IV]: Finale\n").arg(docx_name).toStdString());
}

// A row of a Word table is a place of its own: what stands in it is found there, beside it
// are the rows of its table.
TEST(CitationSource, ARowIsAPlaceWithTheRowsOfItsTableBesideIt)
{
    const Sources loaded = sources();
    const std::vector<Citation> found = loaded.find(u"Raccomandazioni è più.docx, Tabella 1, Riga 3");
    ASSERT_EQ(found.size(), 1u);
    const QString& text = loaded.documents().at(static_cast<std::size_t>(found[0].document)).text;
    const auto shown = [&](citations::Range range) {
        return text.mid(range.begin, range.end - range.begin).toStdString();
    };
    const qsizetype ramipril = text.indexOf(u"Ramipril");
    EXPECT_EQ(loaded.place_at(found[0].document, ramipril).toStdString(), "Tabella 1, Riga 3");
    EXPECT_EQ(shown(loaded.place_range(found[0].document, ramipril)), shown(found[0].source));
    const std::vector<citations::Range> beside = loaded.neighbours(found[0]);
    ASSERT_EQ(beside.size(), 1u);
    EXPECT_EQ(shown(beside[0]),
              QStringLiteral("[%1 - Sezione: 'Gestione dell'ipertensione', Tabella 1, Riga 1]: Farmaco | Classe\n")
                  .arg(docx_name)
                  .toStdString());
    const qsizetype note = text.indexOf(u"Una nota");
    EXPECT_EQ(loaded.place_at(found[0].document, note).toStdString(), "Nota 1");
    // A paragraph's place is still its section.
    EXPECT_EQ(loaded.place_at(found[0].document, text.indexOf(u"Testo")).toStdString(),
              "Sezione: Terapia farmacologica");
}

TEST(CitationCount, SumsVerifiedAndNotFound)
{
    const auto counts = citations::count(
        sources().find(u"[Dati.xlsx, Foglio: Studi, Riga 7] [Dati.xlsx, Foglio: Studi, Riga 2] "
                       u"[Linee Guida ESC 2023.pdf, Pag. 1]"));
    EXPECT_EQ(counts.verified, 2);
    EXPECT_EQ(counts.not_found, 1);
    const auto none = citations::count(Sources().find(u"Nessuna fonte."));
    EXPECT_EQ(none.verified + none.not_found, 0);
}

}  // namespace
