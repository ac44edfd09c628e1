/*
 * Checks the cascade in extract_publication_date, which returns the first usable date it finds: in
 * the text, then in the document's own metadata, then in the file name, and last in the file's
 * modification time. Most cases pass a path that does not exist, so the modification time cannot
 * supply a date and a search without a match ends in "Non rilevata". The tables give an input and
 * the exact string expected, and the last one tests parse_pdf_date by itself.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

#include <ctime>
#include <string>

#include "document_processor/publication_date.h"
#include "fixtures.h"

using document_processor::CoreDate;
using document_processor::CoreProperties;
using document_processor::extract_publication_date;
using document_processor::parse_pdf_date;
using document_processor::PdfInfo;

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

// Years from 1980 to 2030 are accepted, and the cases for 1979 and 2031 find nothing. Days and
// months in figures are not checked: 0/45/2020 comes back unchanged. Dots become slashes, and
// month names keep their language but get a single leading capital, as in "5 March 2020". In
// "caffè12/05/2019" the full date cannot start right after a letter, so only "05/2019", which
// follows a slash, is found.
INSTANTIATE_TEST_SUITE_P(
    Cascade, DateInText,
    testing::Values(
        // Update phrases beat publication phrases and bare dates, wherever they stand.
        TextCase {"Pubblicato marzo 2020. Aggiornamento 15/06/2021", "15/06/2021"},
        TextCase {"Aggiornato al 31 dicembre 2019", "31 Dicembre 2019"},
        TextCase {"last updated March 2020", "March 2020"},
        TextCase {"Updated on 5 MARCH 2020", "5 March 2020"},
        TextCase {"Gennaio 2019. Updated as of May 2021", "May 2021"},
        TextCase {"Gennaio 2019. Published as of May 2021", "Gennaio 2019"},
        TextCase {"Gennaio 2019. Rev. 3/4/2021", "3/4/2021"},
        TextCase {"Gennaio 2019. Revisione del 7 luglio 2020", "7 Luglio 2020"},
        // A keyword also matches at the end of a longer word.
        TextCase {"Gennaio 2019. Ripubblicato 3/3/2020", "3/3/2020"},
        TextCase {"Edizione 12.05.2018", "12/05/2018"},
        TextCase {"Edition 2.1.2020", "2/1/2020"},
        TextCase {"Publication: 1 aprile 2020", "1 Aprile 2020"},
        // A colon defeats the keyword rungs; the bare date rung finds the same date.
        TextCase {"Aggiornato: 15/06/2021", "15/06/2021"},
        TextCase {"Il documento di maggio  2020", "Maggio 2020"},
        TextCase {"Approvato il 3 giugno 2018, in vigore dal 01-07-2018", "3 Giugno 2018"},
        TextCase {"Versione 2/2021", "2/2021"},
        TextCase {"Aggiornato 0/45/2020", "0/45/2020"},
        TextCase {"Aggiornato al 1 gennaio 2030", "1 Gennaio 2030"},
        TextCase {"Pubblicato nel gennaio 1980", "Gennaio 1980"},
        TextCase {"Aggiornato al 1 gennaio 2031", "Non rilevata"},
        TextCase {"Pubblicato nel gennaio 1979", "Non rilevata"},
        TextCase {"Il protocollo di maggio2020", "Non rilevata"},
        TextCase {"Data ISO 2019-03-15", "Non rilevata"},
        TextCase {"", "Non rilevata"},
        // Unicode white space, letters and digits.
        TextCase {"Aggiornato al 5\u00a0dicembre\u20032019", "5 Dicembre 2019"},
        TextCase {"caffè12/05/2019", "05/2019"},
        // Malformed UTF-8 around a date neither hides it nor stops the search.
        TextCase {"\xff\xfe Aggiornato al 31 dicembre 2019 \xc3", "31 Dicembre 2019"},
        TextCase {"\x80 nessuna data \xe2\x82", "Non rilevata"},
        // Only the first 4000 characters (not bytes) are searched.
        TextCase {repeated("è", 3980) + " 1 marzo 2020", "1 Marzo 2020"},
        TextCase {repeated("x", 3990) + " 1 marzo 2020", "Non rilevata"},
        // The delimiter lines are part of the sample.
        TextCase {"\n--- INIZIO PAGINA 1 DI LG marzo 2020.pdf ---\nTesto\n", "Marzo 2020"}));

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

// An underscore counts as part of a word, so 2019 is not found in "LG_2019" but is in "LG-2019".
// For the same reason "LG_marzo 2020" loses its month and gives "2020". Between a month and its
// year, however, an underscore, several hyphens or nothing at all is accepted.
INSTANTIATE_TEST_SUITE_P(Cascade, DateInFileName,
                         testing::Values(FileNameCase {"LG_2019.pdf", "Non rilevata"},
                                         FileNameCase {"LG-2019.pdf", "2019"},
                                         FileNameCase {"LG 2019.pdf", "2019"},
                                         FileNameCase {"marzo_2020.pdf", "Marzo 2020"},
                                         FileNameCase {"LG_marzo 2020.pdf", "2020"},
                                         FileNameCase {"Linee guida SETTEMBRE--2021.docx", "Settembre 2021"},
                                         FileNameCase {"Linee guida Marzo2020.pdf", "Marzo 2020"},
                                         FileNameCase {"LG 2031.pdf", "Non rilevata"}));

TEST(PdfInformationDate, IsUsedWhenTheTextHasNoDate)
{
    // The fields are the modification date followed by the creation date, both in the raw form
    // stored in the PDF.
    const PdfInfo info {"D:20220815143000+02'00'", "D:20210301"};
    EXPECT_EQ(extract_publication_date(missing_file, "nessuna data", &info), "15/08/2022");
}

TEST(PdfInformationDate, FallsBackToTheCreationDate)
{
    // A modification date that is too short, empty or absent must lead on to the creation date in
    // the same way. "D:202103" has no day, so the result is only month and year.
    const PdfInfo unusable_modification {"D:2022", "D:20210301"};
    EXPECT_EQ(extract_publication_date(missing_file, "", &unusable_modification), "01/03/2021");
    const PdfInfo empty_modification {"", "D:202103"};
    EXPECT_EQ(extract_publication_date(missing_file, "", &empty_modification), "03/2021");
    const PdfInfo no_modification {std::nullopt, "D:20210301"};
    EXPECT_EQ(extract_publication_date(missing_file, "", &no_modification), "01/03/2021");
}

TEST(PdfInformationDate, YieldsToTheTextAndPrecedesTheFileName)
{
    // The same information loses to a date in the text but wins over the 2019 in the file name. An
    // object with neither date set lets the search go on to the file name.
    const PdfInfo info {"D:20220815", std::nullopt};
    EXPECT_EQ(extract_publication_date(missing_file, "Edizione 12.05.2018", &info), "12/05/2018");
    EXPECT_EQ(extract_publication_date("/nonexistent-veltaris/LG 2019.pdf", "", &info), "15/08/2022");
    const PdfInfo empty;
    EXPECT_EQ(extract_publication_date("/nonexistent-veltaris/LG 2019.pdf", "", &empty), "2019");
}

TEST(CorePropertiesDate, PrefersModifiedToCreated)
{
    // A CoreDate is given as year, month, day, and the output pads day and month to two digits, so
    // {2021, 3, 1} gives "01/03/2021". When neither date is set, the file name decides.
    const CoreProperties both {CoreDate {2021, 3, 1}, CoreDate {2020, 1, 2}};
    EXPECT_EQ(extract_publication_date(missing_file, "", nullptr, &both), "01/03/2021");
    const CoreProperties created_only {std::nullopt, CoreDate {2020, 1, 2}};
    EXPECT_EQ(extract_publication_date(missing_file, "", nullptr, &created_only), "02/01/2020");
    const CoreProperties none;
    EXPECT_EQ(extract_publication_date("/nonexistent-veltaris/LG 2019.docx", "", nullptr, &none), "2019");
}

TEST(ModificationDate, IsTheLastResortInLocalTime)
{
    fixtures::TempDir dir;
    const std::string path = dir.path("senza data.pdf");
    fixtures::write_file(path, "x");
    // tm_year counts from 1900 and tm_mon from 0, so 5 is June; tm_isdst = -1 lets mktime work out
    // daylight saving. As mktime takes local time, the expected day is the same in whatever time
    // zone the test runs.
    std::tm local {};
    local.tm_year = 2020 - 1900;
    local.tm_mon = 5;
    local.tm_mday = 15;
    local.tm_hour = 12;
    local.tm_isdst = -1;
    const std::time_t noon = std::mktime(&local);
    const utimbuf times {noon, noon};
    ASSERT_EQ(utime(path.c_str(), &times), 0);
    // Neither the text nor the file name may contain a date here, or the modification time would
    // not be reached.
    EXPECT_EQ(extract_publication_date(path, "nessuna data"), "15/06/2020");
}

struct PdfDateCase {
    std::string date;
    // nullopt means that the string yields no date, which is what sends the cascade on to its next
    // source.
    std::optional<std::string> expected;
};

class PdfDate : public testing::TestWithParam<PdfDateCase> {};

TEST_P(PdfDate, KeepsTheStoredDigits) { EXPECT_EQ(parse_pdf_date(GetParam().date), GetParam().expected); }

// The "D:" prefix is optional but must be a capital. Four digits of year and two of month are
// required; a day counts only with both digits, so "D:2022081" gives "08/2022". The values are
// rearranged without a range check, which is why "D:20221345" gives "45/13/2022".
INSTANTIATE_TEST_SUITE_P(Parse, PdfDate,
                         testing::Values(PdfDateCase {"D:20220815143000+02'00'", "15/08/2022"},
                                         PdfDateCase {"20220815", "15/08/2022"},
                                         PdfDateCase {"D:202208", "08/2022"},
                                         PdfDateCase {"D:2022081", "08/2022"},
                                         PdfDateCase {"D:20221345", "45/13/2022"},
                                         PdfDateCase {"D:2022", std::nullopt},
                                         PdfDateCase {"d:20220815", std::nullopt},
                                         PdfDateCase {"D:", std::nullopt},
                                         PdfDateCase {"", std::nullopt},
                                         PdfDateCase {"Mon Aug 15 2022", std::nullopt}));

}  // namespace
