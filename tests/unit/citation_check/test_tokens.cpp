#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "citation_check/items.h"
#include "citation_check/tokens.h"

namespace {

std::vector<std::string> norms(const char* text)
{
    std::vector<std::string> read;
    for (const citations::Token& token : citations::tokenize(QString::fromUtf8(text))) {
        read.push_back(token.norm.toStdString());
    }
    return read;
}

TEST(Tokens, NumbersReadInEitherConvention)
{
    const std::vector<std::pair<const char*, const char*>> cases{
        {"1,5", "1.5"},
        {"1.5", "1.5"},
        {"1.000", "1000"},
        {"1,000", "1000"},
        {"10.000.000", "10000000"},
        {"0,125", "0.125"},
        {"2.50", "2.5"},
        {"010", "10"},
        {"2,0", "2"},
        {"²", "2"},
        {"250 000", "250000"},
        {"250\u202F000", "250000"},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(norms(text), std::vector<std::string>{expected}) << text;
    }
}

TEST(Tokens, BlankSeparatesThousandsOnlyBetweenGroupsOfThree)
{
    EXPECT_EQ(norms("10 1000"), (std::vector<std::string>{"10", "1000"}));
    EXPECT_EQ(norms("0 100"), (std::vector<std::string>{"0", "100"}));
    EXPECT_EQ(norms("1000 100"), (std::vector<std::string>{"1000", "100"}));
}

TEST(Tokens, WordsFoldedAndJoined)
{
    EXPECT_EQ(norms("Eﬃcacia"), std::vector<std::string>{"efficacia"});
    EXPECT_EQ(norms("Metfor-\nmin"), std::vector<std::string>{"metformin"});
    EXPECT_EQ(norms("metfor\u00ADmin"), std::vector<std::string>{"metformin"});
    EXPECT_EQ(norms("hydrochlor\u00AD\nothiazide"), std::vector<std::string>{"hydrochlorothiazide"});
    EXPECT_EQ(norms("perché Perche\u0301"), (std::vector<std::string>{"perche", "perche"}));
    // A hyphen before a capital or within a line joins nothing.
    EXPECT_EQ(norms("ACE-\nInibitori beta-bloccanti"),
              (std::vector<std::string>{"ace", "-", "inibitori", "beta", "-", "bloccanti"}));
    EXPECT_EQ(norms("µg μg 10mg"), (std::vector<std::string>{"μg", "μg", "10", "mg"}));
    // A control character is a dash the PDF's font left unmapped; dotted leaders are layout.
    EXPECT_EQ(norms("12\u000224 h"), (std::vector<std::string>{"12", "-", "24", "h"}));
    EXPECT_EQ(norms("for 7\n..\n.. days. End"), (std::vector<std::string>{"for", "7", "days", ".", "end"}));
}

TEST(SpellingKey, ItalianAndEnglishNamesOfOneMedicineMeet)
{
    const std::vector<std::pair<const char*, const char*>> same{
        {"metformina", "metformin"},
        {"eparina", "heparin"},
        {"alteplasi", "alteplase"},
        {"bisoprololo", "bisoprolol"},
        {"spironolattone", "spironolactone"},
        {"streptochinasi", "streptokinase"},
        {"amlodipina", "amlodipine"},
        {"dapagliflozina", "dapagliflozin"},
        {"statine", "statins"},
        {"acetilsalicilico", "aspirin"},
        {"desametasone", "dexamethasone"},
    };
    for (const auto& [italian, english] : same) {
        const QString key = citations::spelling_key(QString::fromUtf8(italian));
        EXPECT_EQ(key, citations::spelling_key(QString::fromUtf8(english))) << italian;
        EXPECT_TRUE(citations::names_a_drug(key)) << italian;
    }
    EXPECT_EQ(citations::spelling_key(QStringLiteral("emodinamico")),
              citations::spelling_key(QStringLiteral("haemodynamic")));
    EXPECT_EQ(citations::spelling_key(QStringLiteral("edema")), citations::spelling_key(QStringLiteral("oedema")));
    EXPECT_NE(citations::spelling_key(QStringLiteral("ramipril")),
              citations::spelling_key(QStringLiteral("perindopril")));
    for (const char* word : {"pazienti", "raccomandato", "persone", "classe", "pressione", "recommended", "patients"}) {
        EXPECT_FALSE(citations::names_a_drug(citations::spelling_key(QString::fromUtf8(word)))) << word;
    }
}

}  // namespace
