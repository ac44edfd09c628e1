#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

#include <ctime>
#include <string>

#include "document_processor/publication_date.h"
#include "fixtures.h"

using document_processor::CoreDate;
using document_processor::CoreProperties;
using document_processor::DateSource;
using document_processor::detect_publication_date;
using document_processor::extract_publication_date;
using document_processor::parse_pdf_date;
using document_processor::PdfInfo;
using document_processor::PublicationDate;

namespace {

// A path whose modification time cannot be read, so the cascade ends in "Non rilevata".
const std::string missing_file = "/nonexistent-veltaris/documento.pdf";

struct TextCase {
    std::string text;
    std::string expected;
};

class DateInText : public testing::TestWithParam<TextCase> {};

// No metadata is passed and the path's base name holds no date, so the text is the only possible
// source.
TEST_P(DateInText, GivesTheFirstRungsResult)
{
    EXPECT_EQ(extract_publication_date(missing_file, GetParam().text), GetParam().expected);
}

// Places a date near the 4000-character limit. After 3980 characters, the 13 of " 1 marzo 2020"
// end at 3993 and are found; after 3990 the sample stops at " 1 marzo 2", without a full year. The
// first case repeats a two-byte letter, so counting bytes would lose its date.
std::string repeated(const std::string& piece, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += piece;
    }
    return text;
}

INSTANTIATE_TEST_SUITE_P(
    Cascade, DateInText,
    testing::Values(
        // Update phrases beat publication phrases and bare dates, wherever they stand.
        TextCase{"Pubblicato marzo 2020. Aggiornamento 15/06/2021", "15/06/2021"},
        TextCase{"Aggiornato al 31 dicembre 2019", "31 Dicembre 2019"},
        TextCase{"last updated March 2020", "March 2020"}, TextCase{"Updated on 5 MARCH 2020", "5 March 2020"},
        TextCase{"Gennaio 2019. Updated as of May 2021", "May 2021"},
        TextCase{"Gennaio 2019. Published as of May 2021", "Gennaio 2019"},
        TextCase{"Gennaio 2019. Rev. 3/4/2021", "3/4/2021"},
        TextCase{"Gennaio 2019. Revisione del 7 luglio 2020", "7 Luglio 2020"},
        // A keyword also matches at the end of a longer word.
        TextCase{"Gennaio 2019. Ripubblicato 3/3/2020", "3/3/2020"}, TextCase{"Edizione 12.05.2018", "12/05/2018"},
        TextCase{"Edition 2.1.2020", "2/1/2020"}, TextCase{"Publication: 1 aprile 2020", "1 Aprile 2020"},
        // Once the colon defeated the update rung and a bare date rung found the same date; now a
        // colon may follow the keyword, so the update rung finds it.
        TextCase{"Aggiornato: 15/06/2021", "15/06/2021"}, TextCase{"Il documento di maggio  2020", "Maggio 2020"},
        TextCase{"Approvato il 3 giugno 2018, in vigore dal 01-07-2018", "3 Giugno 2018"},
        TextCase{"Versione 2/2021", "2/2021"}, TextCase{"Aggiornato 0/45/2020", "0/45/2020"},
        TextCase{"Aggiornato al 1 gennaio 2030", "1 Gennaio 2030"},
        TextCase{"Pubblicato nel gennaio 1980", "Gennaio 1980"},
        TextCase{"Aggiornato al 1 gennaio 2031", "Non rilevata"},
        TextCase{"Pubblicato nel gennaio 1979", "Non rilevata"},
        TextCase{"Il protocollo di maggio2020", "Non rilevata"}, TextCase{"Data ISO 2019-03-15", "Non rilevata"},
        TextCase{"", "Non rilevata"},
        // Unicode white space, letters and digits.
        TextCase{"Aggiornato al 5\u00a0dicembre\u20032019", "5 Dicembre 2019"}, TextCase{"caffè12/05/2019", "05/2019"},
        // Malformed UTF-8 around a date neither hides it nor stops the search.
        TextCase{"\xff\xfe Aggiornato al 31 dicembre 2019 \xc3", "31 Dicembre 2019"},
        TextCase{"\x80 nessuna data \xe2\x82", "Non rilevata"},
        // Only the first 4000 characters (not bytes) are searched.
        TextCase{repeated("è", 3980) + " 1 marzo 2020", "1 Marzo 2020"},
        TextCase{repeated("x", 3990) + " 1 marzo 2020", "Non rilevata"},
        // The delimiter lines are part of the sample.
        TextCase{"\n--- INIZIO PAGINA 1 DI LG marzo 2020.pdf ---\nTesto\n", "Marzo 2020"}));

// The cases below give another result than the cascade gave before it knew stamp lines,
// separators, review words and citation lines; "was" says what it gave.

INSTANTIATE_TEST_SUITE_P(
    StampLines, DateInText,
    testing::Values(
        // was 08 June 2025
        TextCase{"Downloaded from https://academic.oup.com/eurheartj by guest on 08 June 2025\n"
                 "Online publish-ahead-of-print 31 August 2019",
                 "31 August 2019"},
        // was 29 March 2024: the stamp's date wrapped onto the next line
        TextCase{"Downloaded from https://ard.bmj.com/\non 29 March 2024\nVersione 2/2016", "2/2016"},
        // was 5 June 2025: a year inside the stamp's web address is not its date
        TextCase{"Downloaded from https://example.org/2019/lg on 5 June 2025. Versione 2/2016", "2/2016"},
        // was 12 Marzo 2024
        TextCase{"Scaricato da www.salute.gov.it il 12 marzo 2024\nLinee guida 3/2019", "3/2019"},
        // was 5 Maggio 2023
        TextCase{"Stampato il 5 maggio 2023 alle 10:12", "Non rilevata"},
        // was 3 March 2021: an access date of a reference
        TextCase{"Accessed 3 March 2021. Versione 2/2020", "2/2020"},
        // was 01/02/2024; what follows the stamp's date on its line is still read
        TextCase{"Printed on 01/02/2024 Edizione 12.05.2018", "12/05/2018"},
        // was 15 Gennaio 2022
        TextCase{"Pubblicato marzo 2020. Consultato il 15 gennaio 2022", "Marzo 2020"},
        // Unchanged: a date before the stamp on its line is the document's.
        TextCase{"first published on 26 October 2016. Downloaded from http://ard.bmj.com/ on March 29, 2024",
                 "26 October 2016"}));

INSTANTIATE_TEST_SUITE_P(KeywordsWithAColonOrDash, DateInText,
                         testing::Values(
                             // was 28 August 2019
                             TextCase{"Published: 28 August 2019\nLast updated: 21 November 2023", "21 November 2023"},
                             // was Gennaio 2019
                             TextCase{"Gennaio 2019. Aggiornamento: 15/06/2021", "15/06/2021"},
                             TextCase{"Gennaio 2019. Published: 12 March 2019", "12 March 2019"},
                             TextCase{"Gennaio 2019. Aggiornamento \u2013 15/06/2021", "15/06/2021"},
                             TextCase{"Gennaio 2019. Last updated - 4 May 2021", "4 May 2021"},
                             // was Marzo 2020: an update beats a publication before it
                             TextCase{"Pubblicato: marzo 2020. Aggiornamento: 15/06/2021", "15/06/2021"},
                             // Unchanged: any other punctuation still parts the keyword from the date.
                             TextCase{"Gennaio 2019. Aggiornamento; 15/06/2021", "Gennaio 2019"}));

INSTANTIATE_TEST_SUITE_P(
    ReviewWords, DateInText,
    testing::Values(
        // was Gennaio 2019
        TextCase{"Gennaio 2019. Last reviewed: March 2021", "March 2021"},
        // was Marzo 2018
        TextCase{"Pubblicato marzo 2018, riesaminato il 3 giugno 2021", "3 Giugno 2021"},
        TextCase{"Pubblicato marzo 2018, revisionata il 10/10/2020", "10/10/2020"},
        TextCase{"Published March 2018. Reviewed in May 2022", "May 2022"},
        // was Marzo 2020, would be Dicembre 2025 by the colon: a review that is due is not an update
        TextCase{"Pubblicato marzo 2020. Prossimo aggiornamento: dicembre 2025", "Marzo 2020"},
        // was 15/06/2025
        TextCase{"Edizione 12.05.2018. Prossima revisione 15/06/2025", "12/05/2018"},
        // was June 2022
        TextCase{"Published March 2018. Next revised June 2022", "March 2018"}));

INSTANTIATE_TEST_SUITE_P(
    CitationLines, DateInText,
    testing::Values(
        // was 27 August 2020: a meeting on the first page is not the document's date
        TextCase{"Meeting of 27 August 2020\nEur Heart J (2021) 42, 3599\u20133726", "2021"},
        // was 1 January 2016
        TextCase{"Study dates 1 January 2016\nLancet 2018; 392: 1736\u201388", "2018"},
        TextCase{"Riunione del 12 dicembre 2016. Bollettino d'informazione sui farmaci 2017, n. 3", "2017"},
        TextCase{"Congresso 5 maggio 2020\n\u00a9 The European Society of Cardiology 2021", "2021"},
        TextCase{"Circulation. 2022;145:e895\u2013e1032. 3 March 2021", "2022"},
        TextCase{"J Am Coll Cardiol 2022;79(17):e263\u2013e421. 3 March 2021", "2022"},
        TextCase{"Diabetes Care 2026;49(Suppl. 1):S27\u2013S49\n\u00a9 2025 by the American Diabetes Association.",
                 "2026"},
        // The copyright sign read as a letter: the year before "All rights reserved" serves.
        TextCase{"C The European Society of Cardiology 2019. All rights reserved. 8 June 2019", "2019"},
        // was Non rilevata
        TextCase{"\u00a9 Ministero della Salute 2020", "2020"},
        TextCase{"Copyright 2015 Agenzia. Tutti i diritti riservati", "2015"},
        // The leftmost citation or copyright line gives the year.
        TextCase{"European Heart Journal (2020) 41, 543\u2013603\n\u00a9 The European Society of Cardiology 2019",
                 "2020"},
        // Unchanged: phrases come before citation lines, and a year in brackets alone is none.
        TextCase{"\u00a9 Ministero della Salute 2020. Aggiornato al 1 gennaio 2023", "1 Gennaio 2023"},
        TextCase{"Smith (2019) showed 3 cases in 2/2020", "2/2020"}));

struct WhereCase {
    std::string name;
    std::string path;
    std::string text;
    std::optional<PdfInfo> info;
    std::string date;
    DateSource source;
    std::string context;
    std::int64_t page;
};

class DateFound : public testing::TestWithParam<WhereCase> {};

TEST_P(DateFound, SaysWhere)
{
    const WhereCase& c = GetParam();
    const PublicationDate found = detect_publication_date(c.path, c.text, c.info ? &*c.info : nullptr);
    EXPECT_EQ(found.date, c.date);
    EXPECT_EQ(found.source, c.source);
    EXPECT_EQ(found.context, c.context);
    EXPECT_EQ(found.page, c.page);
}

std::string pdf_pages(const std::string& name, std::initializer_list<std::string> pages)
{
    std::string text;
    int number = 0;
    for (const auto& page : pages) {
        const std::string n = std::to_string(++number);
        text += "\n--- INIZIO PAGINA " + n + " DI " + name + " ---\n" + page + "\n--- FINE PAGINA " + n + " DI " + name
                + " ---\n";
    }
    return text;
}

INSTANTIATE_TEST_SUITE_P(
    Sources, DateFound,
    testing::Values(
        WhereCase{"PhraseOnTheSecondPage", "/nonexistent-veltaris/ng136.pdf",
                  pdf_pages("ng136.pdf", {"Hypertension in adults",
                                          "NICE guideline\nPublished: 28 August 2019\nLast updated: 21 November 2023"}),
                  std::nullopt, "21 November 2023", DateSource::text, "Last updated: 21 November 2023", 2},
        // The words of the line on either side, at most about forty characters, whole words only,
        // white space and control characters made one blank.
        WhereCase{"LongLine", "/nonexistent-veltaris/ehj.pdf",
                  pdf_pages("ehj.pdf", {"ESC GUIDELINES\nthe  second printing of European Heart Journal (2020) 41, "
                                        "543\x02"
                                        "603 doi:10.1093/eurheartj/ehz405 and more words after it"}),
                  std::nullopt, "2020", DateSource::text,
                  "printing of European Heart Journal (2020) 41, 543 603 doi:10.1093/eurheartj/ehz405 and", 1},
        WhereCase{"WordParagraph", "/nonexistent-veltaris/protocollo.docx",
                  "[protocollo.docx - Sezione: 'Documento', Paragrafo 3]: Date: 31-10-2024\n", std::nullopt,
                  "31/10/2024", DateSource::text, "Date: 31-10-2024", 0},
        WhereCase{"DelimiterLineCarryingTheFileName", "/nonexistent-veltaris/LG marzo 2020.pdf",
                  pdf_pages("LG marzo 2020.pdf", {"Testo"}), std::nullopt, "Marzo 2020", DateSource::file_name, "", 0},
        WhereCase{"PdfInformation", "/nonexistent-veltaris/LG 2019.pdf", pdf_pages("LG 2019.pdf", {"Testo"}),
                  PdfInfo{"D:20220815", std::nullopt}, "15/08/2022", DateSource::metadata, "", 0},
        WhereCase{"FileName", "/nonexistent-veltaris/LG 2019.pdf", pdf_pages("LG 2019.pdf", {"Testo"}), PdfInfo{},
                  "2019", DateSource::file_name, "", 0},
        WhereCase{"Nothing", "/nonexistent-veltaris/documento.pdf", "", std::nullopt, "Non rilevata", DateSource::none,
                  "", 0}),
    [](const testing::TestParamInfo<WhereCase>& case_info) { return case_info.param.name; });

TEST(DateFound, BeforeThePdfInformation)
{
    // The information dictionary tells when the file was written, often months after the journal printed it.
    const PdfInfo info{"D:20220815", std::nullopt};
    const PublicationDate found = detect_publication_date(missing_file, "\u00a9 World Health Organization 2016", &info,
                                                          nullptr);
    EXPECT_EQ(found.date, "2016");
    EXPECT_EQ(found.source, DateSource::text);
}

struct FileNameCase {
    std::string name;
    std::string expected;
};

class DateInFileName : public testing::TestWithParam<FileNameCase> {};

TEST_P(DateInFileName, IsSearchedInTheBaseName)
{
    // The directory name contains a year within the accepted range, so searching the whole path
    // instead of the base name would return 2001.
    const std::string path = "/nonexistent-veltaris/LG 2001/" + GetParam().name;
    EXPECT_EQ(extract_publication_date(path, ""), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cascade, DateInFileName,
                         testing::Values(FileNameCase{"LG_2019.pdf", "Non rilevata"},
                                         FileNameCase{"LG-2019.pdf", "2019"}, FileNameCase{"LG 2019.pdf", "2019"},
                                         FileNameCase{"marzo_2020.pdf", "Marzo 2020"},
                                         FileNameCase{"LG_marzo 2020.pdf", "2020"},
                                         FileNameCase{"Linee guida SETTEMBRE--2021.docx", "Settembre 2021"},
                                         FileNameCase{"Linee guida Marzo2020.pdf", "Marzo 2020"},
                                         FileNameCase{"LG 2031.pdf", "Non rilevata"}));

TEST(PdfInformationDate, IsUsedWhenTheTextHasNoDate)
{
    const PdfInfo info{"D:20220815143000+02'00'", "D:20210301"};
    EXPECT_EQ(extract_publication_date(missing_file, "nessuna data", &info), "15/08/2022");
}

TEST(PdfInformationDate, FallsBackToTheCreationDate)
{
    const PdfInfo unusable_modification{"D:2022", "D:20210301"};
    EXPECT_EQ(extract_publication_date(missing_file, "", &unusable_modification), "01/03/2021");
    const PdfInfo empty_modification{"", "D:202103"};
    EXPECT_EQ(extract_publication_date(missing_file, "", &empty_modification), "03/2021");
    const PdfInfo no_modification{std::nullopt, "D:20210301"};
    EXPECT_EQ(extract_publication_date(missing_file, "", &no_modification), "01/03/2021");
}

TEST(PdfInformationDate, YieldsToTheTextAndPrecedesTheFileName)
{
    const PdfInfo info{"D:20220815", std::nullopt};
    EXPECT_EQ(extract_publication_date(missing_file, "Edizione 12.05.2018", &info), "12/05/2018");
    EXPECT_EQ(extract_publication_date("/nonexistent-veltaris/LG 2019.pdf", "", &info), "15/08/2022");
    const PdfInfo empty;
    EXPECT_EQ(extract_publication_date("/nonexistent-veltaris/LG 2019.pdf", "", &empty), "2019");
}

TEST(CorePropertiesDate, PrefersModifiedToCreated)
{
    const CoreProperties both{CoreDate{2021, 3, 1}, CoreDate{2020, 1, 2}};
    EXPECT_EQ(extract_publication_date(missing_file, "", nullptr, &both), "01/03/2021");
    const CoreProperties created_only{std::nullopt, CoreDate{2020, 1, 2}};
    EXPECT_EQ(extract_publication_date(missing_file, "", nullptr, &created_only), "02/01/2020");
    const CoreProperties none;
    EXPECT_EQ(extract_publication_date("/nonexistent-veltaris/LG 2019.docx", "", nullptr, &none), "2019");
}

TEST(ModificationDate, IsTheLastResortInLocalTime)
{
    fixtures::TempDir dir;
    const std::string path = dir.path("senza data.pdf");
    fixtures::write_file(path, "x");
    std::tm local{};
    local.tm_year = 2020 - 1900;
    local.tm_mon = 5;
    local.tm_mday = 15;
    local.tm_hour = 12;
    local.tm_isdst = -1;
    const std::time_t noon = std::mktime(&local);
    const utimbuf times{noon, noon};
    ASSERT_EQ(utime(path.c_str(), &times), 0);
    // The date is as it was, but it now says it is the file's own and nothing more.
    const PublicationDate found = detect_publication_date(path, "nessuna data");
    EXPECT_EQ(found.date, "15/06/2020");
    EXPECT_EQ(found.source, DateSource::file_time);
}

struct PdfDateCase {
    std::string date;
    // nullopt means that the string yields no date, which is what sends the cascade on to its next
    // source.
    std::optional<std::string> expected;
};

class PdfDate : public testing::TestWithParam<PdfDateCase> {};

TEST_P(PdfDate, KeepsTheStoredDigits) { EXPECT_EQ(parse_pdf_date(GetParam().date), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(Parse, PdfDate,
                         testing::Values(PdfDateCase{"D:20220815143000+02'00'", "15/08/2022"},
                                         PdfDateCase{"20220815", "15/08/2022"}, PdfDateCase{"D:202208", "08/2022"},
                                         PdfDateCase{"D:2022081", "08/2022"}, PdfDateCase{"D:20221345", "45/13/2022"},
                                         PdfDateCase{"D:2022", std::nullopt}, PdfDateCase{"d:20220815", std::nullopt},
                                         PdfDateCase{"D:", std::nullopt}, PdfDateCase{"", std::nullopt},
                                         PdfDateCase{"Mon Aug 15 2022", std::nullopt}));

}  // namespace
