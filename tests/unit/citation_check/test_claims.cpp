#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "citation_check/claims.h"
#include "page_texts.h"

namespace {

using citations::Claim;
using citations::ItemCheck;
using citations::Sources;

// English guideline pages, as answers in Italian and English cite them.
const Sources& sources()
{
    static const Sources loaded = [] {
        const QString esc = QStringLiteral("ESC HF.pdf");
        const QString ada = QStringLiteral("ADA 2024.pdf");
        const QString pe = QStringLiteral("ESC PE.pdf");
        const QString who = QStringLiteral("OMS HTA.pdf");
        const QString nice = QStringLiteral("NICE DM.pdf");
        const QString tb = QStringLiteral("WHO TB.pdf");
        const QString af = QStringLiteral("ESC AF.pdf");
        QString filler;
        for (int i = 0; i < 40; ++i) {
            filler += QStringLiteral("data were collected across centres and reviewed by the committee ");
        }
        return Sources({
            // Comparisons written after the number, as some publishers write them.
            {nice, pdf_pages(nice, {QStringLiteral("Offer drug treatment when HbA1c is 58 mmol/mol or above.\n"
                                                   "Refer adults with a BMI of 40 kg/m² or higher for assessment.\n"
                                                   "Review the response within 30 days.\nThe rate fell by "
                                                   "10-25% in the first year.\nA reduction of ≥ 50% is the goal.\n"
                                                   "Norovirus outbreaks are reported weekly.\n"
                                                   "Pericardial effusion is found in \uFFFD5% of patients."),
                                    QStringLiteral("Soap and water are preferred for 48 hours after caring for "
                                                   "patients with Clostridium difficile."),
                                    // A table whose rows give a class without a level and one with both.
                                    QStringLiteral("Routine filters are not recommended.\n\nIII\n\nRescue "
                                                   "thrombolytic therapy should be considered in deterioration."
                                                   "\n\nIIa\n\nA"),
                                    // Limits given for each sex in one sentence, and the figures of
                                    // two arms.
                                    QStringLiteral("Patients were excluded if they had haemoglobin >13 g/dL (for "
                                                   "women) and >14 g/dL (for men).\nThe primary outcome occurred "
                                                   "in 15.2% of the intensive group and in 23.3% of the usual care "
                                                   "group.\nAdults: 25 mg/kg (20\u201330 mg/kg) daily\n35 mg/kg "
                                                   "(30\u201340 mg/kg) 3 times weekly.\nPatients with NT-proBNP "
                                                   ">1000 pg/mL were enrolled.\nDecongestion was achieved in 42.2% "
                                                   "of patients in the acetazolamide group and in 30.5% in the "
                                                   "placebo group.\nOffer screening to adults aged 18 and over.\n"
                                                   "Give 500 milligrams daily."),
                                    // A table whose units stand only in its header.
                                    QStringLiteral("Table 2 Doses\n | Starting dose (mg) | Maximum (mg)\n"
                                                   "Ramipril | 2.5 | 10\nLisinopril | 10 (5\u201310) | 40")})},
            {esc, pdf_pages(esc,
                            {
                                QStringLiteral("Dapagliflozin 10 mg once daily is recommended for patients with "
                                               "HFrEF to reduce the risk of HF hospitalization and death. I A"),
                                QStringLiteral("Ramipril should be started at 2.5 mg twice daily and titrated up "
                                               "to 10 mg daily. IIa B\nIn older patients, vitamin D 1,000 IU "
                                               "daily may be considered."),
                                QStringLiteral("Aliskiren is not recommended in combination with an ACE-I. III C\n"
                                               "The office blood pressure target is < 140/90 mmHg in all patients.\n"
                                               "Heparin should overlap for >_5 days.\nEdoxaban should be "
                                               "considered in cancer. IIa"),
                                QStringLiteral("In gout, colchicine 0.5 mg is suggested (conditional "
                                               "recommendation, moderate certainty evidence).\nCOR 1, LOE B-R: "
                                               "in chronic HFrEF, sacubitril/valsartan is recommended instead of "
                                               "an ACE inhibitor.\nMet-\nformin 500 mg is the ﬁrst step."),
                                QStringLiteral("Rivaroxaban data are shown in Table A, panel B, and in Appendix "
                                               "C. ")
                                    + filler + QStringLiteral(" I A IIa B I C"),
                                // What is to be done with a drug, said once for all the
                                // sentence names.
                                QStringLiteral("Colchicine is considered contraindicated during pregnancy, even "
                                               "though no adverse events have been reported in women treated "
                                               "with colchicine during pregnancy. After weaning, resume "
                                               "colchicine.\nGloves should be used when touching blood (e.g., "
                                               "wounds) and after caring for patients on warfarin."),
                            })},
            // A recommendation table as the page text gives it, a row a line, its class and level
            // in the cells before the recommendation's text.
            {af, pdf_pages(af, {QStringLiteral("Recommendations for the prevention of stroke\n"
                                               "I | A | Dabigatran is recommended to prevent stroke in atrial "
                                               "fibrillation.\nIIb | B | Landiolol may be considered for acute "
                                               "rate control.\nIII | C | Routine digoxin is not recommended for "
                                               "rhythm control."),
                                // A drug's row of doses, longer than a sentence's reach, and a denial in
                                // another of its cells.
                                QStringLiteral("Drug | Usual dosing | Duration | Tapering\nColchicine | 0.5 mg "
                                               "once (<70 kg) or 0.5 mg b.i.d. (\u226570 kg) | 3 months | Not "
                                               "mandatory\nIbuprofen | 600 mg every 8h | 1\u20132 weeks | "
                                               "Decrease doses")})},
            {ada, pdf_pages(ada, {QStringLiteral("Empagliflozin 25 mg daily lowers glucose.")})},
            // Denials said by a word of the verb's clause, and doses of two drugs in one sentence after
            // a figure of the sentence before.
            {tb,
             pdf_pages(
                 tb, {QStringLiteral(
                          "Treatment for \u22659 months gives no better results.\n"
                          "Rivaroxaban reduced fatal or non-fatal VTE by 70% compared with "
                          "aspirin.\nTaper rapidly to 25 mg/day. Prednisone 25 mg are equivalent to methylprednisolone "
                          "20 mg.\nThis edition recommends ethambutol (15 mg/kg) and "
                          "pyrazinamide (25 mg/kg) three times per week.\nMajor bleeding "
                          "occurred in 6.9% of the patients in the edoxaban arm and 4.0% in "
                          "the dalteparin arm."),
                      // Strength and certainty as GRADE platforms print them.
                      QStringLiteral("New patients should receive 600 mg daily\n(Strong/High grade of "
                                     "evidence)\nWhere resistance is high, 30 mg/kg may be given\n"
                                     "(Weak/Insufficient evidence, expert opinion)\nTwice weekly dosing "
                                     "is not recommended on operational grounds.\nCandesartan 8 mg daily is "
                                     "recommended. This edition now discourages the use of "
                                     "streptomycin.")})},
            // As the PDF text of a guideline gives them: dashes as control characters, dotted
            // column leaders, tables whose cells are blocks of their own.
            {pe, pdf_pages(pe,
                           {
                               QStringLiteral("Table 10 Thrombolytic regimens, doses, and contraindications\n\n"
                                              "Contraindications to fibrinolysis\n\nrtPA\n\n100 mg over 2 h\n\n"
                                              "Streptokinase\n\n250 000 IU over 30 min, followed by\n"
                                              "100 000 IU/h over 12\u000224 h\n\nActive bleeding"),
                               QStringLiteral("When VKAs are used, LMWH should be continued for >_5 days and "
                                              "until the INR has been 2.0\u00023.0 for 2 consecutive days. "
                                              "Warfarin may be started at a dose of 10 mg in younger (e.g. aged "
                                              "<60 years) otherwise healthy patients and at a dose <_5 mg in "
                                              "older patients.\n.. A single-drug strategy using higher doses of "
                                              "apixaban for 7\n..\n.. days or rivaroxaban for 3 weeks."),
                               QStringLiteral("Edoxaban should be given at a dose of 30 mg once daily in patients "
                                              "with CrCl of 15\u000250 mL/\nmin and is not recommended in "
                                              "patients with CrCl <15 mL/min.\nAn interval of >_8\u000212 h is "
                                              "allowed between the doses.\nTreatment was given for 3 months."),
                               QStringLiteral("Apixaban is recommended for most patients.\n\nI\n\nC\n\n"
                                              "Edoxaban may be considered in cancer.\n\nIIb\n\nB"),
                               QStringLiteral("Rescue thrombolytic therapy is recommended for patients with "
                                              "haemodynamic deterioration\n\nI\n\nB"),
                           })},
            {who,
             pdf_pages(who,
                       {
                           QStringLiteral("Reduce dietary sodium intake to no more than 2.4 g daily.\n"
                                          "Blood pressure is lowered by 1.6/1.1 mmHg for every kilogram "
                                          "of weight loss.\nThrombolytic and haemodynamic data are apart, as are other "
                                          "therapies."),
                           QStringLiteral("nitroprusside\n\n0.25\u201310 \u00b5g/kg per min\nIV infusion\n"
                                          "Blood pressure should be reduced by about 10%\u201315% during the "
                                          "next 1\u20133 hours.\nHydralazine is listed for use in "
                                          "pregnancy only. Its use in essential hypertension is not "
                                          "recommended."),
                           QStringLiteral("Rivaroxaban was compared with apixaban 5 mg twice daily.\n"
                                          "Alteplase 0.6 mg/kg over 15 min, whose contraindications are in "
                                          "Table 10.\nTicagrelor 90 mg twice daily should be considered\n\n"
                                          "NOACs are not recommended in pregnancy."),
                       })},
        });
    }();
    return loaded;
}

struct ExpectedItem {
    std::string text;
    std::string kind;
    std::string verdict;
    std::string place;  // where found, empty when not found
};

struct Case {
    std::string name;
    std::string answer;
    std::string verdict;
    std::vector<ExpectedItem> items;
    std::string claim = {};        // checked when given
    bool with_word_lists = false;  // else the check runs as without the installed lists
};

// Ordinary words as a word list gives them, one a line: those of the answers of the cases with word
// lists, so that their other words are specialist terms.
const citations::WordLists& ordinary_words()
{
    static const citations::WordLists lists = [] {
        static QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("words")));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("acqua\nsapone\nvanno\nusati\ndopo\npazienti\ncon\nper\nore\nperché\npresentano\nriduzione\n");
        file.close();
        return citations::WordLists({file.fileName()});
    }();
    return lists;
}

std::ostream& operator<<(std::ostream& out, const Case& c) { return out << c.name; }

class ClaimCheck : public testing::TestWithParam<Case> {};

TEST_P(ClaimCheck, ConfirmsWhatTheCitedPageSays)
{
    const Case& expected = GetParam();
    const QString answer = QString::fromStdString(expected.answer);
    citations::CheckWork work;
    const std::vector<Claim> claims = citations::check_claims(sources(), answer, sources().find(answer), work,
                                                              expected.with_word_lists ? ordinary_words()
                                                                                       : citations::WordLists());
    ASSERT_EQ(claims.size(), 1u);
    const Claim& claim = claims.front();
    EXPECT_EQ(citations::verdict_name(claim.verdict), expected.verdict);
    if (!expected.claim.empty()) {
        EXPECT_EQ(claim.text.toStdString(), expected.claim);
    }
    ASSERT_EQ(claim.items.size(), expected.items.size()) << claim.text.toStdString();
    for (std::size_t i = 0; i < claim.items.size(); ++i) {
        const ItemCheck& item = claim.items[i];
        SCOPED_TRACE(expected.items[i].text);
        EXPECT_EQ(item.item.text.toStdString(), expected.items[i].text);
        EXPECT_EQ(citations::kind_name(item.item.kind), expected.items[i].kind);
        EXPECT_EQ(citations::verdict_name(item.verdict), expected.items[i].verdict);
        const std::string place = item.document < 0
                                      ? std::string()
                                      : (sources().documents()[static_cast<std::size_t>(item.document)].filename
                                         + QStringLiteral(", ") + item.place)
                                            .toStdString();
        EXPECT_EQ(place, expected.items[i].place);
    }
}

const std::string p1 = "ESC HF.pdf, Pag. 1";
const std::string p2 = "ESC HF.pdf, Pag. 2";
const std::string p3 = "ESC HF.pdf, Pag. 3";
const std::string p4 = "ESC HF.pdf, Pag. 4";
const std::string pe1 = "ESC PE.pdf, Pag. 1";
const std::string pe2 = "ESC PE.pdf, Pag. 2";
const std::string pe3 = "ESC PE.pdf, Pag. 3";
const std::string pe4 = "ESC PE.pdf, Pag. 4";
const std::string pe5 = "ESC PE.pdf, Pag. 5";
const std::string who1 = "OMS HTA.pdf, Pag. 1";
const std::string nice1 = "NICE DM.pdf, Pag. 1";
const std::string who2 = "OMS HTA.pdf, Pag. 2";
const std::string who3 = "OMS HTA.pdf, Pag. 3";
const std::string tb1 = "WHO TB.pdf, Pag. 1";
const std::string af1 = "ESC AF.pdf, Pag. 1";

INSTANTIATE_TEST_SUITE_P(
    Claims, ClaimCheck,
    testing::Values(
        Case{"italian_against_english",
             "Il dapagliflozin 10 mg una volta al giorno è raccomandato (classe I, livello A) [ESC HF.pdf, Pag. 1].",
             "confirmed",
             {{"dapagliflozin", "drug", "confirmed", p1},
              {"10 mg", "quantity", "confirmed", p1},
              {"classe I", "class", "confirmed", p1},
              {"A", "level", "confirmed", p1}},
             "Il dapagliflozin 10 mg una volta al giorno è raccomandato (classe I, livello A)."},
        Case{"italian_spelling_of_the_drug",
             "- La dapagliflozina 10 mg riduce i ricoveri [ESC HF.pdf, Pag. 1]",
             "confirmed",
             {{"dapagliflozina", "drug", "confirmed", p1}, {"10 mg", "quantity", "confirmed", p1}}},
        Case{"decimal_comma",
             "Il ramipril si inizia a 2,5 mg due volte al giorno [ESC HF.pdf, Pag. 2].",
             "confirmed",
             {{"ramipril", "drug", "confirmed", p2}, {"2,5 mg", "quantity", "confirmed", p2}}},
        Case{"upper_bound_agrees",
             "Il ramipril va titolato fino a 10 mg [ESC HF.pdf, Pag. 2].",
             "confirmed",
             {{"ramipril", "drug", "confirmed", p2}, {"fino a 10 mg", "quantity", "confirmed", p2}}},
        Case{"thousands_and_unit_spelled_otherwise",
             "Vitamina D 1.000 UI al giorno [ESC HF.pdf, Pag. 2].",
             "confirmed",
             {{"1.000 UI", "quantity", "confirmed", p2}}},
        Case{"dose_changed",
             "La dapagliflozina 20 mg è raccomandata [ESC HF.pdf, Pag. 1].",
             "to_check",
             {{"dapagliflozina", "drug", "confirmed", p1}, {"20 mg", "quantity", "not_found", ""}}},
        Case{"unit_changed",
             "La dapagliflozina 10 µg è raccomandata [ESC HF.pdf, Pag. 1].",
             "to_check",
             {{"dapagliflozina", "drug", "confirmed", p1}, {"10 µg", "quantity", "not_found", ""}}},
        Case{"class_changed",
             "La dapagliflozina è raccomandata in classe IIa, livello A [ESC HF.pdf, Pag. 1].",
             "to_check",
             {{"dapagliflozina", "drug", "confirmed", p1},
              {"classe IIa", "class", "not_found", ""},
              {"A", "level", "confirmed", p1}}},
        Case{"drug_swapped",
             "Il perindopril si inizia a 2,5 mg [ESC HF.pdf, Pag. 2].",
             "to_check",
             {{"perindopril", "drug", "not_found", ""}, {"2,5 mg", "quantity", "not_found", ""}}},
        Case{"page_off_by_one",
             "La dapagliflozina 10 mg è raccomandata [ESC HF.pdf, Pag. 2].",
             "to_check",
             {{"dapagliflozina", "drug", "nearby", p1}, {"10 mg", "quantity", "nearby", p1}}},
        Case{"in_another_document",
             "L'empagliflozin 25 mg riduce la glicemia [ESC HF.pdf, Pag. 1].",
             "to_check",
             {{"empagliflozin", "drug", "elsewhere", "ADA 2024.pdf, Pag. 1"},
              {"25 mg", "quantity", "elsewhere", "ADA 2024.pdf, Pag. 1"}}},
        Case{"negation_kept",
             "L'aliskiren non è raccomandato con un ACE-inibitore (classe III, livello C) "
             "[ESC HF.pdf, Pag. 3].",
             "confirmed",
             {{"aliskiren", "drug", "confirmed", p3},
              {"classe III", "class", "confirmed", p3},
              {"C", "level", "confirmed", p3}}},
        Case{"negation_flipped",
             "L'aliskiren è raccomandato con un ACE-inibitore [ESC HF.pdf, Pag. 3].",
             "to_check",
             {{"aliskiren", "drug", "not_found", ""}}},
        Case{"comparison_kept",
             "L'obiettivo pressorio è < 140/90 mmHg [ESC HF.pdf, Pag. 3].",
             "confirmed",
             {{"< 140/90 mmHg", "quantity", "confirmed", p3}}},
        Case{"comparison_flipped",
             "L'obiettivo pressorio è > 140/90 mmHg [ESC HF.pdf, Pag. 3].",
             "to_check",
             {{"> 140/90 mmHg", "quantity", "not_found", ""}}},
        Case{"at_least_as_the_pdf_gives_it",
             "L'eparina va sovrapposta per almeno 5 giorni [ESC HF.pdf, Pag. 3].",
             "confirmed",
             {{"eparina", "drug", "confirmed", p3}, {"almeno 5 giorni", "quantity", "confirmed", p3}}},
        Case{"at_most_against_at_least",
             "L'eparina va sovrapposta al massimo 5 giorni [ESC HF.pdf, Pag. 3].",
             "to_check",
             {{"eparina", "drug", "confirmed", p3}, {"massimo 5 giorni", "quantity", "not_found", ""}}},
        Case{"class_of_a_table_without_levels",
             "L'edoxaban va considerato nel cancro (classe IIa) [ESC HF.pdf, Pag. 3].",
             "confirmed",
             {{"edoxaban", "drug", "confirmed", p3}, {"classe IIa", "class", "confirmed", p3}}},
        Case{"level_of_another_recommendation",
             "Routine filters are not recommended (Class III, Level A) [NICE DM.pdf, Pag. 3].",
             "to_check",
             {{"Class III", "class", "confirmed", "NICE DM.pdf, Pag. 3"},
              {"A", "level", "not_found", "NICE DM.pdf, Pag. 3"}}},
        Case{"no_item", "Le linee guida trattano lo scompenso cardiaco [ESC HF.pdf, Pag. 1].", "unchecked", {}},
        Case{"stray_class_letters",
             "Il rivaroxaban è in classe I, livello A [ESC HF.pdf, Pag. 5].",
             "to_check",
             {{"rivaroxaban", "drug", "confirmed", "ESC HF.pdf, Pag. 5"},
              {"classe I", "class", "not_found", ""},
              {"A", "level", "not_found", ""}}},
        Case{"table_row_is_one_claim",
             "| Dapagliflozina | 10 mg | I A | [ESC HF.pdf, Pag. 1] |",
             "confirmed",
             {{"Dapagliflozina", "drug", "confirmed", p1},
              {"10 mg", "quantity", "confirmed", p1},
              {"I", "class", "confirmed", p1},
              {"A", "level", "confirmed", p1}}},
        Case{"class_and_level_in_cells_of_their_own",
             "| Dapagliflozina | I | A | [ESC HF.pdf, Pag. 1] |",
             "confirmed",
             {{"Dapagliflozina", "drug", "confirmed", p1},
              {"I", "class", "confirmed", p1},
              {"A", "level", "confirmed", p1}}},
        Case{"level_in_a_cell_of_its_own_changed",
             "| Dapagliflozina | I | C | [ESC HF.pdf, Pag. 1] |",
             "to_check",
             {{"Dapagliflozina", "drug", "confirmed", p1},
              {"I", "class", "confirmed", p1},
              {"C", "level", "not_found", ""}}},
        Case{"class_and_level_of_the_next_row",
             "Il dabigatran è raccomandato per prevenire l'ictus (classe IIb, livello B) [ESC AF.pdf, Pag. 1].",
             "to_check",
             {{"dabigatran", "drug", "confirmed", af1},
              {"classe IIb", "class", "not_found", ""},
              {"B", "level", "not_found", ""}}},
        Case{"class_and_level_of_its_own_row",
             "Il dabigatran è raccomandato per prevenire l'ictus (classe I, livello A) [ESC AF.pdf, Pag. 1].",
             "confirmed",
             {{"dabigatran", "drug", "confirmed", af1},
              {"classe I", "class", "confirmed", af1},
              {"A", "level", "confirmed", af1}}},
        Case{"row_found_by_its_drug",
             "Il landiolol può essere considerato per il controllo acuto della frequenza (classe IIb, livello B) "
             "[ESC AF.pdf, Pag. 1].",
             "confirmed",
             {{"landiolol", "drug", "confirmed", af1},
              {"classe IIb", "class", "confirmed", af1},
              {"B", "level", "confirmed", af1}}},
        Case{"citation_after_a_list_stands_for_its_items",
             "Il ramipril:\n- si inizia a 2,5 mg due volte al giorno;\n- si titola fino a 10 mg [ESC HF.pdf, Pag. 2].",
             "confirmed",
             {{"ramipril", "drug", "confirmed", p2},
              {"2,5 mg", "quantity", "confirmed", p2},
              {"fino a 10 mg", "quantity", "confirmed", p2}}},
        Case{"citation_after_a_list_with_an_earlier_item_changed",
             "Il ramipril:\n- si inizia a 5 mg due volte al giorno;\n- si titola fino a 10 mg [ESC HF.pdf, Pag. 2].",
             "to_check",
             {{"ramipril", "drug", "confirmed", p2},
              {"5 mg", "quantity", "elsewhere", pe2},
              {"fino a 10 mg", "quantity", "confirmed", p2}}},
        Case{"abbreviation_does_not_end_the_sentence",
             "L'rtPA 50 mg si dà i.v. in 2 ore [ESC PE.pdf, Pag. 1].",
             "to_check",
             {{"50 mg", "quantity", "not_found", ""}, {"2 ore", "quantity", "confirmed", pe1}}},
        Case{"citation_after_the_full_stop",
             "Si usa la dapagliflozina 10 mg. [ESC HF.pdf, Pag. 1]",
             "confirmed",
             {{"dapagliflozina", "drug", "confirmed", p1}, {"10 mg", "quantity", "confirmed", p1}}},
        Case{"hyphenated_word_of_the_page",
             "La metformina 500 mg è il primo passo [ESC HF.pdf, Pag. 4].",
             "confirmed",
             {{"metformina", "drug", "confirmed", p4}, {"500 mg", "quantity", "confirmed", p4}}},
        Case{"grade_in_italian",
             "La colchicina 0,5 mg è suggerita (raccomandazione condizionata, certezza "
             "moderata) [ESC HF.pdf, Pag. 4].",
             "confirmed",
             {{"colchicina", "drug", "confirmed", p4},
              {"0,5 mg", "quantity", "confirmed", p4},
              {"condizionata", "grade", "confirmed", p4},
              {"moderata", "grade", "confirmed", p4}}},
        Case{"grade_changed",
             "La colchicina è suggerita (raccomandazione forte) [ESC HF.pdf, Pag. 4].",
             "to_check",
             {{"colchicina", "drug", "confirmed", p4}, {"forte", "grade", "not_found", ""}}},
        Case{"american_class_and_level",
             "Il sacubitril/valsartan è raccomandato al posto dell'ACE-inibitore (classe 1, livello B-R) "
             "[ESC HF.pdf, Pag. 4].",
             "confirmed",
             {{"sacubitril/valsartan", "drug", "confirmed", p4},
              {"classe 1", "class", "confirmed", p4},
              {"B-R", "level", "confirmed", p4}}},
        Case{"citation_not_found",
             "La dapagliflozina 10 mg è raccomandata [ESC HF.pdf, Pag. 9].",
             "unchecked",
             {{"dapagliflozina", "drug", "elsewhere", p1}, {"10 mg", "quantity", "elsewhere", p1}}},
        Case{"english_answer",
             "Dapagliflozin 10 mg once daily is recommended (Class I, Level A) [ESC HF.pdf, Pag. 1]",
             "confirmed",
             {{"Dapagliflozin", "drug", "confirmed", p1},
              {"10 mg", "quantity", "confirmed", p1},
              {"Class I", "class", "confirmed", p1},
              {"A", "level", "confirmed", p1}}},
        Case{"dash_left_unmapped_by_the_pdf",
             "La streptochinasi prosegue a 100.000 UI/h per 12-24 ore [ESC PE.pdf, Pag. 1].",
             "confirmed",
             {{"streptochinasi", "drug", "confirmed", pe1},
              {"100.000 UI/h", "quantity", "confirmed", pe1},
              {"12-24 ore", "quantity", "confirmed", pe1}}},
        Case{"one_number_is_not_a_range",
             "Tra le dosi servono almeno 12 ore [ESC PE.pdf, Pag. 3].",
             "to_check",
             {{"almeno 12 ore", "quantity", "not_found", ""}}},
        Case{"contraindications_name_a_list_and_deny_nothing",
             "L'rtPA si dà a 100 mg in 2 ore [ESC PE.pdf, Pag. 1].",
             "confirmed",
             {{"100 mg", "quantity", "confirmed", pe1}, {"2 ore", "quantity", "confirmed", pe1}}},
        Case{"time_of_another_dose",
             "L'rtPA si dà a 100 mg in 2 giorni [ESC PE.pdf, Pag. 1].",
             "to_check",
             {{"100 mg", "quantity", "confirmed", pe1}, {"2 giorni", "quantity", "not_found", ""}}},
        Case{"word_between_count_and_time",
             "L'INR deve restare nel range per 2 giorni consecutivi [ESC PE.pdf, Pag. 2].",
             "confirmed",
             {{"2 giorni", "quantity", "confirmed", pe2}}},
        Case{"dose_of_the_drug_named_earlier_in_a_long_sentence",
             "Nei pazienti anziani il warfarin si inizia a una dose ≤ 5 mg [ESC PE.pdf, Pag. 2].",
             "confirmed",
             {{"warfarin", "drug", "confirmed", pe2}, {"≤ 5 mg", "quantity", "confirmed", pe2}}},
        Case{"dotted_column_leaders",
             "La strategia orale usa l'apixaban per 7 giorni [ESC PE.pdf, Pag. 2].",
             "confirmed",
             {{"apixaban", "drug", "confirmed", pe2}, {"7 giorni", "quantity", "confirmed", pe2}}},
        Case{"denial_by_a_word_of_the_verbs_clause",
             "Un trattamento di 9 mesi o più non dà risultati migliori [WHO TB.pdf, Pag. 1].",
             "confirmed",
             {{"9 mesi o più", "quantity", "confirmed", tb1}}},
        Case{"denial_by_a_word_of_the_verbs_clause_flipped",
             "Un trattamento di 9 mesi o più dà risultati migliori [WHO TB.pdf, Pag. 1].",
             "to_check",
             {{"9 mesi o più", "quantity", "not_found", ""}}},
        Case{"prefix_non_denies_nothing",
             "Il rivaroxaban ha ridotto le TEV del 70% rispetto all'aspirina "
             "[WHO TB.pdf, Pag. 1].",
             "confirmed",
             {{"rivaroxaban", "drug", "confirmed", tb1},
              {"70%", "quantity", "confirmed", tb1},
              {"aspirina", "drug", "confirmed", tb1}}},
        Case{"dose_of_the_drug_named_just_before_it",
             "Prednisone 25 mg is equivalent to methylprednisolone 20 mg [WHO TB.pdf, Pag. 1].",
             "confirmed",
             {{"Prednisone", "drug", "confirmed", tb1},
              {"25 mg", "quantity", "confirmed", tb1},
              {"methylprednisolone", "drug", "confirmed", tb1},
              {"20 mg", "quantity", "confirmed", tb1}}},
        Case{"dose_of_the_drug_named_just_before_it_given_to_the_next",
             "Prednisone 25 mg is equivalent to methylprednisolone 25 mg [WHO TB.pdf, Pag. 1].",
             "to_check",
             {{"Prednisone", "drug", "confirmed", tb1},
              {"25 mg", "quantity", "confirmed", tb1},
              {"methylprednisolone", "drug", "confirmed", tb1},
              {"25 mg", "quantity", "not_found", ""}}},
        Case{"dose_of_a_term_written_before_it",
             "Etambutolo 15 mg/kg e pirazinamide 25 mg/kg [WHO TB.pdf, Pag. 1].",
             "confirmed",
             {{"Etambutolo", "term", "confirmed", tb1},
              {"15 mg/kg", "quantity", "confirmed", tb1},
              {"pirazinamide", "term", "confirmed", tb1},
              {"25 mg/kg", "quantity", "confirmed", tb1}},
             {},
             true},
        Case{"dose_of_a_term_written_before_it_given_to_the_other",
             "Etambutolo 15 mg/kg e pirazinamide 15 mg/kg [WHO TB.pdf, Pag. 1].",
             "to_check",
             {{"Etambutolo", "term", "confirmed", tb1},
              {"15 mg/kg", "quantity", "confirmed", tb1},
              {"pirazinamide", "term", "confirmed", tb1},
              {"15 mg/kg", "quantity", "not_found", ""}},
             {},
             true},
        Case{"drug_across_a_conjunction_has_another_number",
             "Major bleeding occurred in 6.9% of patients on edoxaban and 4.0% on dalteparin [WHO TB.pdf, Pag. 1].",
             "confirmed",
             {{"6.9%", "quantity", "confirmed", tb1},
              {"edoxaban", "drug", "confirmed", tb1},
              {"4.0%", "quantity", "confirmed", tb1},
              {"dalteparin", "drug", "confirmed", tb1}}},
        Case{"quantity_of_another_drug",
             "L'apixaban si inizia a 10 mg [ESC PE.pdf, Pag. 2].",
             "to_check",
             {{"apixaban", "drug", "confirmed", pe2}, {"10 mg", "quantity", "not_found", ""}}},
        Case{"clause_that_denies_nothing",
             "L'edoxaban si dà a 30 mg una volta al giorno con CrCl 15-50 mL/min [ESC PE.pdf, Pag. 3].",
             "confirmed",
             {{"edoxaban", "drug", "confirmed", pe3},
              {"30 mg", "quantity", "confirmed", pe3},
              {"15-50 mL/min", "quantity", "confirmed", pe3}}},
        Case{"denial_of_a_later_clause_reaches_the_subject",
             "L'edoxaban non è raccomandato con CrCl < 15 mL/min [ESC PE.pdf, Pag. 3].",
             "confirmed",
             {{"edoxaban", "drug", "confirmed", pe3}, {"< 15 mL/min", "quantity", "confirmed", pe3}}},
        Case{"denial_flipped_in_its_clause",
             "L'edoxaban è raccomandato con CrCl < 15 mL/min [ESC PE.pdf, Pag. 3].",
             "to_check",
             {{"edoxaban", "drug", "confirmed", pe3}, {"< 15 mL/min", "quantity", "not_found", ""}}},
        Case{"comparison_the_page_does_not_make",
             "Il trattamento è durato al massimo 3 mesi [ESC PE.pdf, Pag. 3].",
             "to_check",
             {{"massimo 3 mesi", "quantity", "not_found", ""}}},
        Case{"class_of_the_row_below",
             "L'apixaban è raccomandato (classe IIb) [ESC PE.pdf, Pag. 4].",
             "to_check",
             {{"apixaban", "drug", "confirmed", pe4}, {"classe IIb", "class", "not_found", ""}}},
        Case{"class_of_its_own_row",
             "L'edoxaban va considerato nel cancro (classe IIb) [ESC PE.pdf, Pag. 4].",
             "confirmed",
             {{"edoxaban", "drug", "confirmed", pe4}, {"classe IIb", "class", "confirmed", pe4}}},
        Case{"class_attached_to_the_second_rarest_word",
             "La terapia trombolitica è raccomandata nel deterioramento emodinamico (classe I, livello B) "
             "[ESC PE.pdf, Pag. 5].",
             "confirmed",
             {{"classe I", "class", "confirmed", pe5}, {"B", "level", "confirmed", pe5}}},
        Case{"no_more_than_is_an_upper_bound",
             "Il sodio va ridotto ad almeno 2,4 g al giorno [OMS HTA.pdf, Pag. 1].",
             "to_check",
             {{"almeno 2,4 g", "quantity", "not_found", ""}}},
        Case{"lowered_is_a_reduction",
             "La pressione aumenta di 1,6/1,1 mmHg per ogni kg perso [OMS HTA.pdf, Pag. 1].",
             "to_check",
             {{"1,6/1,1 mmHg", "quantity", "not_found", ""}}},
        Case{"per_after_the_unit",
             "Il nitroprussiato si infonde a 0,25-10 µg/kg/min [OMS HTA.pdf, Pag. 2].",
             "confirmed",
             {{"0,25-10 µg/kg/min", "quantity", "confirmed", who2}}},
        Case{"range_with_the_unit_on_both_numbers",
             "La pressione va ridotta del 10-15% nelle 1-3 ore successive [OMS HTA.pdf, Pag. 2].",
             "confirmed",
             {{"10-15%", "quantity", "confirmed", who2}, {"1-3 ore", "quantity", "confirmed", who2}}},
        Case{"denial_in_the_sentence_that_refers_back",
             "L'idralazina non è raccomandata nell'ipertensione essenziale [OMS HTA.pdf, Pag. 2].",
             "confirmed",
             {{"idralazina", "drug", "confirmed", who2}}},
        Case{"dose_of_the_drug_named_nearer",
             "Il rivaroxaban si dà a 5 mg [OMS HTA.pdf, Pag. 3].",
             "to_check",
             {{"rivaroxaban", "drug", "confirmed", who3}, {"5 mg", "quantity", "not_found", ""}}},
        Case{"contraindications_in_the_same_sentence",
             "L'alteplasi si dà a 0,6 mg/kg in 15 minuti [OMS HTA.pdf, Pag. 3].",
             "confirmed",
             {{"alteplasi", "drug", "confirmed", who3},
              {"0,6 mg/kg", "quantity", "confirmed", who3},
              {"15 minuti", "quantity", "confirmed", who3}}},
        Case{"denial_in_another_cell",
             "Il ticagrelor 90 mg va considerato [OMS HTA.pdf, Pag. 3].",
             "confirmed",
             {{"ticagrelor", "drug", "confirmed", who3}, {"90 mg", "quantity", "confirmed", who3}}},
        Case{"or_above_in_other_words",
             "Il farmaco si offre con HbA1c pari o superiore a 58 mmol/mol [NICE DM.pdf, Pag. 1].",
             "confirmed",
             {{"pari o superiore a 58 mmol/mol", "quantity", "confirmed", nice1}}},
        Case{"more_than_is_not_or_above",
             "Il farmaco si offre con HbA1c oltre i 58 mmol/mol [NICE DM.pdf, Pag. 1].",
             "to_check",
             {{"oltre i 58 mmol/mol", "quantity", "not_found", ""}}},
        Case{"limit_after_the_number",
             "Gli adulti con BMI di 40 kg/m² o più vanno inviati [NICE DM.pdf, Pag. 1].",
             "confirmed",
             {{"40 kg/m² o più", "quantity", "confirmed", nice1}}},
        Case{"at_least_is_not_more_than",
             "L'obiettivo è una riduzione di oltre il 50% [NICE DM.pdf, Pag. 1].",
             "to_check",
             {{"oltre il 50%", "quantity", "not_found", ""}}},
        Case{"figure_after_a_sign_the_page_cannot_name",
             "Il versamento pericardico si trova nel 5% dei pazienti [NICE DM.pdf, Pag. 1].",
             "to_check",
             {{"5%", "quantity", "not_found", ""}}},
        Case{"at_least_as_at_least",
             "L'obiettivo è una riduzione di almeno il 50% [NICE DM.pdf, Pag. 1].",
             "confirmed",
             {{"almeno il 50%", "quantity", "confirmed", nice1}}},
        Case{"within_read_alike_both_ways",
             "La risposta va rivista entro 30 giorni [NICE DM.pdf, Pag. 1].",
             "confirmed",
             {{"entro 30 giorni", "quantity", "confirmed", nice1}}},
        Case{"range_said_from_to",
             "Il tasso è calato dal 10 al 25% nel primo anno [NICE DM.pdf, Pag. 1].",
             "confirmed",
             {{"dal 10 al 25%", "quantity", "confirmed", nice1}}},
        Case{"specialist_terms_on_the_cited_page",
             "Acqua e sapone vanno usati per 48 ore dopo pazienti con Clostridium difficile [NICE DM.pdf, Pag. 2].",
             "confirmed",
             {{"48 ore", "quantity", "confirmed", "NICE DM.pdf, Pag. 2"},
              {"Clostridium", "term", "confirmed", "NICE DM.pdf, Pag. 2"},
              {"difficile", "term", "confirmed", "NICE DM.pdf, Pag. 2"}},
             {},
             true},
        Case{"specialist_term_of_another_page",
             "Acqua e sapone vanno usati per 48 ore dopo pazienti con norovirus "
             "[NICE DM.pdf, Pag. 2].",
             "to_check",
             {{"48 ore", "quantity", "confirmed", "NICE DM.pdf, Pag. 2"}, {"norovirus", "term", "nearby", nice1}},
             {},
             true},
        Case{"terms_alone_confirm_nothing",
             "Acqua e sapone dopo pazienti con Clostridium difficile "
             "[NICE DM.pdf, Pag. 2].",
             "unchecked",
             {{"Clostridium", "term", "confirmed", "NICE DM.pdf, Pag. 2"},
              {"difficile", "term", "confirmed", "NICE DM.pdf, Pag. 2"}},
             {},
             true},
        Case{"without_word_lists_no_terms",
             "Acqua e sapone vanno usati per 48 ore dopo pazienti con norovirus "
             "[NICE DM.pdf, Pag. 2].",
             "confirmed",
             {{"48 ore", "quantity", "confirmed", "NICE DM.pdf, Pag. 2"}}},
        Case{"limits_of_each_sex",
             "Erano esclusi i pazienti con emoglobina superiore a 13 g/dL nelle donne e a 14 g/dL negli uomini "
             "[NICE DM.pdf, Pag. 4].",
             "confirmed",
             {{"superiore a 13 g/dL", "quantity", "confirmed", "NICE DM.pdf, Pag. 4"},
              {"14 g/dL", "quantity", "confirmed", "NICE DM.pdf, Pag. 4"}}},
        Case{"limits_of_the_sexes_swapped",
             "Erano esclusi i pazienti con emoglobina superiore a 14 g/dL nelle donne e a 13 g/dL negli uomini "
             "[NICE DM.pdf, Pag. 4].",
             "to_check",
             {{"superiore a 14 g/dL", "quantity", "not_found", ""}, {"13 g/dL", "quantity", "not_found", ""}}},
        Case{"one_figure_for_two_arms",
             "L'esito primario si è avuto nel 23,3% del gruppo intensivo e nel 23,3% delle cure abituali "
             "[NICE DM.pdf, Pag. 4].",
             "to_check",
             {{"23,3%", "quantity", "confirmed", "NICE DM.pdf, Pag. 4"}, {"23,3%", "quantity", "not_found", ""}}},
        Case{"range_in_brackets_of_its_dose",
             "Negli adulti si danno 25 mg/kg (20-30 mg/kg) al giorno [NICE DM.pdf, Pag. 4].",
             "confirmed",
             {{"25 mg/kg", "quantity", "confirmed", "NICE DM.pdf, Pag. 4"},
              {"20-30 mg/kg", "quantity", "confirmed", "NICE DM.pdf, Pag. 4"}}},
        Case{"range_in_brackets_of_another_dose",
             "Negli adulti si danno 25 mg/kg (30-40 mg/kg) al giorno [NICE DM.pdf, Pag. 4].",
             "to_check",
             {{"25 mg/kg", "quantity", "confirmed", "NICE DM.pdf, Pag. 4"},
              {"30-40 mg/kg", "quantity", "not_found", ""}}},
        Case{"units_in_the_header_of_the_table",
             "Il ramipril si inizia a 2,5 mg, al massimo 10 mg [NICE DM.pdf, Pag. 5].",
             "confirmed",
             {{"ramipril", "drug", "confirmed", "NICE DM.pdf, Pag. 5"},
              {"2,5 mg", "quantity", "confirmed", "NICE DM.pdf, Pag. 5"},
              {"massimo 10 mg", "quantity", "confirmed", "NICE DM.pdf, Pag. 5"}}},
        Case{"range_under_the_header_of_the_table",
             "Il lisinopril si dà a 5-10 mg [NICE DM.pdf, Pag. 5].",
             "confirmed",
             {{"lisinopril", "drug", "confirmed", "NICE DM.pdf, Pag. 5"},
              {"5-10 mg", "quantity", "confirmed", "NICE DM.pdf, Pag. 5"}}},
        Case{"header_unit_in_the_row_of_another_drug",
             "Il lisinopril si inizia a 2,5 mg [NICE DM.pdf, Pag. 5].",
             "to_check",
             {{"lisinopril", "drug", "confirmed", "NICE DM.pdf, Pag. 5"}, {"2,5 mg", "quantity", "not_found", ""}}},
        Case{"unit_other_than_the_header",
             "Il ramipril si inizia a 2,5 g [NICE DM.pdf, Pag. 5].",
             "to_check",
             {{"ramipril", "drug", "confirmed", "NICE DM.pdf, Pag. 5"}, {"2,5 g", "quantity", "not_found", ""}}},
        Case{"header_maximum_is_not_a_minimum",
             "Il ramipril va dato ad almeno 10 mg [NICE DM.pdf, Pag. 5].",
             "to_check",
             {{"ramipril", "drug", "confirmed", "NICE DM.pdf, Pag. 5"}, {"almeno 10 mg", "quantity", "not_found", ""}}},
        Case{"strength_and_certainty_as_platforms_print_them",
             "I nuovi pazienti ricevono 600 mg al giorno (raccomandazione forte, qualità delle prove alta) "
             "[WHO TB.pdf, Pag. 2].",
             "confirmed",
             {{"600 mg", "quantity", "confirmed", "WHO TB.pdf, Pag. 2"},
              {"forte", "grade", "confirmed", "WHO TB.pdf, Pag. 2"},
              {"alta", "grade", "confirmed", "WHO TB.pdf, Pag. 2"}}},
        Case{"certainty_printed_otherwise",
             "I nuovi pazienti ricevono 600 mg al giorno (qualità delle prove bassa) "
             "[WHO TB.pdf, Pag. 2].",
             "to_check",
             {{"600 mg", "quantity", "confirmed", "WHO TB.pdf, Pag. 2"}, {"bassa", "grade", "not_found", ""}}},
        Case{"strength_beside_its_evidence",
             "Si possono dare 30 mg/kg (raccomandazione debole) [WHO TB.pdf, Pag. 2].",
             "confirmed",
             {{"30 mg/kg", "quantity", "confirmed", "WHO TB.pdf, Pag. 2"},
              {"debole", "grade", "confirmed", "WHO TB.pdf, Pag. 2"}}},
        Case{"drug_said_not_to_be_used",
             "La colchicina è controindicata in gravidanza [ESC HF.pdf, Pag. 6].",
             "confirmed",
             {{"colchicina", "drug", "confirmed", "ESC HF.pdf, Pag. 6"}}},
        Case{"drug_said_to_be_used_where_the_page_says_not",
             "La colchicina è indicata in gravidanza [ESC HF.pdf, Pag. 6].",
             "to_check",
             {{"colchicina", "drug", "elsewhere", p4}}},
        Case{"sentence_goes_on_after_for_example",
             "Dopo l'assistenza a pazienti in warfarin vanno usati i guanti [ESC HF.pdf, Pag. 6].",
             "confirmed",
             {{"warfarin", "drug", "confirmed", "ESC HF.pdf, Pag. 6"}}},
        Case{"duration_in_the_row_of_its_drug",
             "La colchicina si dà per 3 mesi [ESC AF.pdf, Pag. 2].",
             "confirmed",
             {{"colchicina", "drug", "confirmed", "ESC AF.pdf, Pag. 2"},
              {"3 mesi", "quantity", "confirmed", "ESC AF.pdf, Pag. 2"}}},
        Case{"duration_in_the_row_of_another_drug",
             "L'ibuprofene si dà per 3 mesi [ESC AF.pdf, Pag. 2].",
             "to_check",
             {{"ibuprofene", "drug", "confirmed", "ESC AF.pdf, Pag. 2"}, {"3 mesi", "quantity", "not_found", ""}}},
        Case{"picograms_compared",
             "Sono stati arruolati pazienti con NT-proBNP <1000 pg/mL [NICE DM.pdf, Pag. 4].",
             "to_check",
             {{"<1000 pg/mL", "quantity", "not_found", ""}}},
        Case{"figure_of_its_arm",
             "Il successo si è avuto nel 42,2% dei pazienti con acetazolamide [NICE DM.pdf, Pag. 4].",
             "confirmed",
             {{"42,2%", "quantity", "confirmed", "NICE DM.pdf, Pag. 4"},
              {"acetazolamide", "term", "confirmed", "NICE DM.pdf, Pag. 4"}},
             {},
             true},
        Case{"figure_of_the_placebo_arm",
             "Il successo si è avuto nel 30,5% dei pazienti con acetazolamide [NICE DM.pdf, Pag. 4].",
             "to_check",
             {{"30,5%", "quantity", "not_found", ""}, {"acetazolamide", "term", "confirmed", "NICE DM.pdf, Pag. 4"}},
             {},
             true},
        Case{"age_without_its_unit",
             "Lo screening va offerto dai 18 anni [NICE DM.pdf, Pag. 4].",
             "confirmed",
             {{"dai 18 anni", "quantity", "confirmed", "NICE DM.pdf, Pag. 4"}}},
        Case{"age_compared_otherwise",
             "Lo screening va offerto oltre i 18 anni [NICE DM.pdf, Pag. 4].",
             "to_check",
             {{"oltre i 18 anni", "quantity", "not_found", ""}}},
        Case{"unit_spelled_out",
             "Si danno 500 mg al giorno [NICE DM.pdf, Pag. 4].",
             "confirmed",
             {{"500 mg", "quantity", "confirmed", "NICE DM.pdf, Pag. 4"}}},
        Case{"unit_spelled_out_changed",
             "Si danno 500 grammi al giorno [NICE DM.pdf, Pag. 4].",
             "to_check",
             {{"500 grammi", "quantity", "not_found", ""}}},
        Case{"italian_verb_ending_as_a_drug",
             "I pazienti presentano meno ricoveri con dapagliflozina 10 mg [ESC HF.pdf, Pag. 1].",
             "confirmed",
             {{"dapagliflozina", "drug", "confirmed", p1}, {"10 mg", "quantity", "confirmed", p1}},
             {},
             true},
        Case{"name_the_document_never_writes",
             "Acqua e sapone vanno usati per 48 ore dopo pazienti con Pseudomonas [NICE DM.pdf, Pag. 2].",
             "to_check",
             {{"48 ore", "quantity", "confirmed", "NICE DM.pdf, Pag. 2"}, {"Pseudomonas", "term", "not_found", ""}},
             {},
             true},
        Case{"nothing_to_check_said_the_other_way",
             "Twice weekly dosing is recommended on operational grounds [WHO TB.pdf, Pag. 2].",
             "to_check",
             {{"weekly", "term", "not_found", ""}}},
        Case{"nothing_to_check_said_the_same_way",
             "Twice weekly dosing is not recommended on operational grounds [WHO TB.pdf, Pag. 2].",
             "unchecked",
             {}},
        Case{"next_sentence_denies_another_drug",
             "Il candesartan 8 mg al giorno è raccomandato [WHO TB.pdf, Pag. 2].",
             "confirmed",
             {{"candesartan", "drug", "confirmed", "WHO TB.pdf, Pag. 2"},
              {"8 mg", "quantity", "confirmed", "WHO TB.pdf, Pag. 2"}}},
        Case{"denial_in_the_sentence_that_refers_back_flipped",
             "L'idralazina è raccomandata nell'ipertensione essenziale [OMS HTA.pdf, Pag. 2].",
             "to_check",
             {{"idralazina", "drug", "not_found", ""}}}),
    [](const testing::TestParamInfo<Case>& case_info) { return case_info.param.name; });

struct DisagreementCase {
    std::string name;
    std::string answer;
    std::string item;  // the item the cited page does not confirm
    std::string disagreement;
    int page_direction = 0;
};

std::ostream& operator<<(std::ostream& out, const DisagreementCase& c) { return out << c.name; }

class Disagreement : public testing::TestWithParam<DisagreementCase> {};

TEST_P(Disagreement, TellsHowTheCitedPageSaysOtherwise)
{
    const std::vector<Claim> claims = citations::check_claims(sources(), QString::fromStdString(GetParam().answer));
    ASSERT_EQ(claims.size(), 1u);
    const auto item = std::find_if(claims[0].items.begin(), claims[0].items.end(), [](const ItemCheck& check) {
        return check.item.text.toStdString() == GetParam().item;
    });
    ASSERT_NE(item, claims[0].items.end());
    EXPECT_NE(item->verdict, ItemCheck::Verdict::confirmed);
    EXPECT_EQ(citations::disagreement_name(item->disagreement), GetParam().disagreement);
    EXPECT_EQ(item->page_direction, GetParam().page_direction);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, Disagreement,
    testing::Values(
        DisagreementCase{"denial_flipped", "L'aliskiren è raccomandato con un ACE-inibitore [ESC HF.pdf, Pag. 3].",
                         "aliskiren", "negation"},
        DisagreementCase{"at_most_against_at_least",
                         "L'eparina va sovrapposta al massimo 5 giorni [ESC HF.pdf, Pag. 3].", "massimo 5 giorni",
                         "comparison", 1},
        DisagreementCase{"dose_of_another_drug", "L'apixaban si inizia a 10 mg [ESC PE.pdf, Pag. 2].", "10 mg",
                         "other_drug"},
        DisagreementCase{"denial_by_a_word_flipped",
                         "Un trattamento di 9 mesi o più dà risultati migliori [WHO TB.pdf, Pag. 1].", "9 mesi o più",
                         "negation", 1},
        DisagreementCase{"dose_of_the_drug_named_before_it",
                         "Prednisone 20 mg is equivalent to methylprednisolone 20 mg [WHO TB.pdf, Pag. 1].", "20 mg",
                         "other_drug"},
        DisagreementCase{"class_of_another_row", "L'apixaban è raccomandato (classe IIb) [ESC PE.pdf, Pag. 4].",
                         "classe IIb", "other_recommendation"},
        DisagreementCase{"class_of_the_next_table_row",
                         "Il dabigatran è raccomandato per prevenire l'ictus (classe IIb) [ESC AF.pdf, Pag. 1].",
                         "classe IIb", "other_recommendation"},
        DisagreementCase{
            "level_of_the_next_table_row",
            "Il dabigatran è raccomandato per prevenire l'ictus (classe I, livello B) [ESC AF.pdf, Pag. 1].", "B",
            "other_recommendation"},
        DisagreementCase{"drug_to_be_used_where_the_page_says_not",
                         "La colchicina è indicata in gravidanza [ESC HF.pdf, Pag. 6].", "colchicina", "negation"},
        DisagreementCase{"statement_without_items_flipped",
                         "Twice weekly dosing is recommended on operational grounds [WHO TB.pdf, Pag. 2].", "weekly",
                         "negation"},
        DisagreementCase{"drug_not_on_the_page", "Il perindopril si inizia a 2,5 mg [ESC HF.pdf, Pag. 2].",
                         "perindopril", "absent_drug"},
        DisagreementCase{"number_not_on_the_page", "La dapagliflozina 20 mg è raccomandata [ESC HF.pdf, Pag. 1].",
                         "20 mg", "none"}),
    [](const testing::TestParamInfo<DisagreementCase>& case_info) { return case_info.param.name; });

TEST(ClaimBinding, TwoCitationsInOneSentenceEachHaveTheirClause)
{
    const std::vector<Claim> claims = citations::check_claims(
        sources(), u"La dapagliflozina 10 mg è raccomandata [ESC HF.pdf, Pag. 1] e il ramipril va titolato fino a "
                   u"10 mg [ESC HF.pdf, Pag. 2].");
    ASSERT_EQ(claims.size(), 2u);
    EXPECT_EQ(claims[0].text.toStdString(), "La dapagliflozina 10 mg è raccomandata");
    EXPECT_EQ(claims[1].text.toStdString(), "e il ramipril va titolato fino a 10 mg");
    EXPECT_EQ(claims[0].verdict, Claim::Verdict::confirmed);
    EXPECT_EQ(claims[1].verdict, Claim::Verdict::confirmed);
}

TEST(ClaimBinding, ItemsOfOtherSentencesAreNotTheClaims)
{
    const std::vector<Claim> claims = citations::check_claims(
        sources(), u"Il perindopril 8 mg è un'altra scelta.\n\nLa dapagliflozina 10 mg è raccomandata "
                   u"[ESC HF.pdf, Pag. 1]. Il ramipril 5 mg no.");
    ASSERT_EQ(claims.size(), 1u);
    EXPECT_EQ(claims[0].verdict, Claim::Verdict::confirmed);
    EXPECT_EQ(claims[0].items.size(), 2u);
}

// An answer that repeats one citation, as a model caught in a loop writes it: each in a sentence of
// its own, or all in one sentence.
QString repeated_citations(int count, bool one_sentence)
{
    QString answer;
    for (int i = 0; i < count; ++i) {
        answer += one_sentence ? QStringLiteral("il ramipril 10 mg [ESC HF.pdf, Pag. 2], ")
                               : QStringLiteral("Il ramipril 10 mg [ESC HF.pdf, Pag. 2]. ");
    }
    return answer;
}

// Either shape would take minutes if each citation read the whole answer or the whole sentence.
TEST(ClaimWork, EachOfManyCitationsHasItsOwnClaim)
{
    for (const bool one_sentence : {false, true}) {
        SCOPED_TRACE(one_sentence);
        const int count = one_sentence ? 10'000 : 20'000;
        const QString answer = repeated_citations(count, one_sentence);
        const std::vector<Claim> claims = citations::check_claims(sources(), answer);
        ASSERT_EQ(claims.size(), static_cast<std::size_t>(count));
        const Claim& middle = claims[static_cast<std::size_t>(count / 2)];
        EXPECT_EQ(middle.text.toStdString(), one_sentence ? ", il ramipril 10 mg" : "Il ramipril 10 mg.");
        EXPECT_EQ(middle.verdict, Claim::Verdict::confirmed);
        EXPECT_EQ(answer.mid(middle.items.at(1).item.begin, 5).toStdString(), "10 mg");
    }
}

TEST(ClaimWork, GrowsInProportionToTheCitations)
{
    for (const bool one_sentence : {false, true}) {
        SCOPED_TRACE(one_sentence);
        const auto spent = [&](int count) {
            const QString answer = repeated_citations(count, one_sentence);
            citations::CheckWork work;
            citations::check_claims(sources(), answer, sources().find(answer), work);
            EXPECT_FALSE(work.stopped);
            return work.spent;
        };
        const double ratio = static_cast<double>(spent(4'000)) / static_cast<double>(spent(1'000));
        EXPECT_GT(ratio, 3.6);
        EXPECT_LT(ratio, 4.4);
    }
}

TEST(ClaimWork, StopsAtItsLimitWithEveryCitationListed)
{
    const QString answer = repeated_citations(100, false);
    citations::CheckWork work;
    work.limit = 1;
    const std::vector<Claim> claims = citations::check_claims(sources(), answer, sources().find(answer), work);
    EXPECT_TRUE(work.stopped);
    ASSERT_EQ(claims.size(), 100u);
    EXPECT_EQ(claims.front().verdict, Claim::Verdict::confirmed);
    EXPECT_EQ(claims.back().verdict, Claim::Verdict::unchecked);
    EXPECT_TRUE(claims.back().items.empty());
    EXPECT_TRUE(claims.back().citation.verified);
}

TEST(ClaimCount, SumsConfirmedAndToCheck)
{
    const auto counts = citations::count(citations::check_claims(
        sources(), u"- Dapagliflozina 10 mg [ESC HF.pdf, Pag. 1]\n- Dapagliflozina 20 mg [ESC HF.pdf, Pag. 1]\n"
                   u"- Nulla da verificare [ESC HF.pdf, Pag. 1]\n- Dapagliflozina 10 mg [ESC HF.pdf, Pag. 8]"));
    EXPECT_EQ(counts.confirmed, 1);
    EXPECT_EQ(counts.to_check, 1);
}

}  // namespace
