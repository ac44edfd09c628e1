#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "recommendation_texts.h"
#include "recommendations/recommendation.h"

namespace {

using recommendation_texts::lines;
using recommendation_texts::pdf_pages;
using recommendations::Recommendation;
using recommendations::Scheme;
using recommendations::Strength;

struct Expected {
    QString place;
    QString topic;
    QString text;
    QString recommendation_class;
    QString level;
    Scheme scheme;
    Strength strength;
};

struct Case {
    const char* name;
    QString filename;
    QString text;
    std::vector<Expected> expected;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

const QString esc = QStringLiteral("ESC HF 2021.pdf");
const QString acc = QStringLiteral("AHA HF 2022.pdf");
const QString who = QStringLiteral("WHO HTN.pdf");
const QString snlg = QStringLiteral("LG Ipertensione.pdf");
const QString nice = QStringLiteral("NICE NG136.pdf");
const QString word = QStringLiteral("PDTA scompenso.docx");
const QString ada = QStringLiteral("ADA Standards 2026.pdf");
const QString sign = QStringLiteral("SIGN 167.pdf");

const QString sglt2 = QStringLiteral(
    "Dapagliflozin or empagliflozin are recommended in patients with HFrEF to reduce the risk of HF "
    "hospitalization and death.c");

std::vector<Case> cases()
{
    return {
        {"esc_table_with_caption",
         esc,
         pdf_pages(esc, {lines({QStringLiteral("ESC Guidelines 3621"),
                                QStringLiteral("Recommendation Table 3 — Recommendations for the treatment of HFrEF"),
                                QStringLiteral("Recommendations | Classa | Levelb"), sglt2 + QStringLiteral(" | I | A"),
                                QStringLiteral("Ivabradine should be considered in symptomatic patients.103,104 | "
                                               "IIa | B"),
                                QStringLiteral("Digoxin may be considered in patients in sinus rhythm. | IIb | B"),
                                QStringLiteral("Aliskiren is not recommended. | III | B"),
                                QStringLiteral("aClass of recommendation."), QStringLiteral("bLevel of evidence.")})}),
         {{QStringLiteral("Pag. 1"),
           QStringLiteral("Recommendation Table 3 — Recommendations for the treatment of HFrEF"), sglt2,
           QStringLiteral("I"), QStringLiteral("A"), Scheme::esc, Strength::i},
          {QStringLiteral("Pag. 1"),
           QStringLiteral("Recommendation Table 3 — Recommendations for the treatment of HFrEF"),
           QStringLiteral("Ivabradine should be considered in symptomatic patients.103,104"), QStringLiteral("IIa"),
           QStringLiteral("B"), Scheme::esc, Strength::iia},
          {QStringLiteral("Pag. 1"),
           QStringLiteral("Recommendation Table 3 — Recommendations for the treatment of HFrEF"),
           QStringLiteral("Digoxin may be considered in patients in sinus rhythm."), QStringLiteral("IIb"),
           QStringLiteral("B"), Scheme::esc, Strength::iib},
          {QStringLiteral("Pag. 1"),
           QStringLiteral("Recommendation Table 3 — Recommendations for the treatment of HFrEF"),
           QStringLiteral("Aliskiren is not recommended."), QStringLiteral("III"), QStringLiteral("B"), Scheme::esc,
           Strength::iii}}},
        {"esc_topic_in_the_header",
         esc,
         pdf_pages(esc,
                   {lines({QStringLiteral("Recommendations for the diagnosis of PE | Classa | Levelb"),
                           QStringLiteral("CTPA is recommended. | I | A")})},
                   12),
         {{QStringLiteral("Pag. 12"), QStringLiteral("Recommendations for the diagnosis of PE"),
           QStringLiteral("CTPA is recommended."), QStringLiteral("I"), QStringLiteral("A"), Scheme::esc,
           Strength::i}}},
        {"acc_aha_class_first",
         acc,
         pdf_pages(acc, {lines({QStringLiteral("7.3.1. Diuretics and Decongestion Strategies"),
                                QStringLiteral("COR | LOE | Recommendations"),
                                QStringLiteral("1 | B-NR | In patients with HF who have fluid retention, diuretics are "
                                               "recommended.1-6"),
                                QStringLiteral("2a | B-R | In patients with HFrEF, an ARNi is reasonable."),
                                QStringLiteral("2b | C-LD | Thiazide may be considered."),
                                QStringLiteral("3: No Benefit | A | Ivabradine provides no benefit in HFpEF."),
                                QStringLiteral("3: Harm | C-EO | Nondihydropyridine calcium channel blockers are "
                                               "harmful.")})}),
         {{QStringLiteral("Pag. 1"), QStringLiteral("7.3.1. Diuretics and Decongestion Strategies"),
           QStringLiteral("In patients with HF who have fluid retention, diuretics are recommended.1-6"),
           QStringLiteral("1"), QStringLiteral("B-NR"), Scheme::acc_aha, Strength::i},
          {QStringLiteral("Pag. 1"), QStringLiteral("7.3.1. Diuretics and Decongestion Strategies"),
           QStringLiteral("In patients with HFrEF, an ARNi is reasonable."), QStringLiteral("2a"),
           QStringLiteral("B-R"), Scheme::acc_aha, Strength::iia},
          {QStringLiteral("Pag. 1"), QStringLiteral("7.3.1. Diuretics and Decongestion Strategies"),
           QStringLiteral("Thiazide may be considered."), QStringLiteral("2b"), QStringLiteral("C-LD"), Scheme::acc_aha,
           Strength::iib},
          {QStringLiteral("Pag. 1"), QStringLiteral("7.3.1. Diuretics and Decongestion Strategies"),
           QStringLiteral("Ivabradine provides no benefit in HFpEF."), QStringLiteral("3: No Benefit"),
           QStringLiteral("A"), Scheme::acc_aha, Strength::iii},
          {QStringLiteral("Pag. 1"), QStringLiteral("7.3.1. Diuretics and Decongestion Strategies"),
           QStringLiteral("Nondihydropyridine calcium channel blockers are harmful."), QStringLiteral("3: Harm"),
           QStringLiteral("C-EO"), Scheme::acc_aha, Strength::iii}}},
        {"grade_strength_and_certainty",
         who,
         pdf_pages(who, {lines({QStringLiteral("Table 2 Recommendations on drug treatment"),
                                QStringLiteral("Recommendation | Strength of recommendation | Certainty of evidence"),
                                QStringLiteral("WHO suggests combination therapy, preferably a single-pill "
                                               "combination. | Conditional | Moderate"),
                                QStringLiteral("WHO recommends against beta-blockers as first-line agents. | Strong | "
                                               "Low"),
                                QStringLiteral("Use thiazides first. | Strong for | High"),
                                QStringLiteral("Avoid alpha-blockers. | Conditional against | Very low certainty"),
                                QStringLiteral("Offer ACT. | Strong recommendation for | ⨁⨁⨁◯ Moderate")})}),
         {{QStringLiteral("Pag. 1"), QStringLiteral("Table 2 Recommendations on drug treatment"),
           QStringLiteral("WHO suggests combination therapy, preferably a single-pill combination."),
           QStringLiteral("Conditional"), QStringLiteral("Moderate"), Scheme::grade, Strength::iia},
          {QStringLiteral("Pag. 1"), QStringLiteral("Table 2 Recommendations on drug treatment"),
           QStringLiteral("WHO recommends against beta-blockers as first-line agents."), QStringLiteral("Strong"),
           QStringLiteral("Low"), Scheme::grade, Strength::iii},
          {QStringLiteral("Pag. 1"), QStringLiteral("Table 2 Recommendations on drug treatment"),
           QStringLiteral("Use thiazides first."), QStringLiteral("Strong for"), QStringLiteral("High"), Scheme::grade,
           Strength::i},
          {QStringLiteral("Pag. 1"), QStringLiteral("Table 2 Recommendations on drug treatment"),
           QStringLiteral("Avoid alpha-blockers."), QStringLiteral("Conditional against"),
           QStringLiteral("Very low certainty"), Scheme::grade, Strength::iib},
          {QStringLiteral("Pag. 1"), QStringLiteral("Table 2 Recommendations on drug treatment"),
           QStringLiteral("Offer ACT."), QStringLiteral("Strong recommendation for"), QStringLiteral("⨁⨁⨁◯ Moderate"),
           Scheme::grade, Strength::i}}},
        {"italian_headers_and_grade_forms",
         snlg,
         pdf_pages(snlg, {lines({QStringLiteral("Raccomandazioni per il trattamento farmacologico"),
                                 QStringLiteral("Raccomandazione | Classe | Livello"),
                                 QStringLiteral("Il ramipril è raccomandato nei pazienti con diabete. | I | A"),
                                 QStringLiteral(""), QStringLiteral("Tabella 4. Terapia di combinazione"),
                                 QStringLiteral("Raccomandazione | Forza della raccomandazione | Qualità delle prove"),
                                 QStringLiteral("Si raccomanda l’associazione precostituita. | Forte a favore | Alta"),
                                 QStringLiteral("Si suggerisce di non usare l’atenololo. | Debole | Molto bassa"),
                                 QStringLiteral("L’aliskiren non va associato. | Condizionata contro | Moderata")})}),
         {{QStringLiteral("Pag. 1"), QStringLiteral("Raccomandazioni per il trattamento farmacologico"),
           QStringLiteral("Il ramipril è raccomandato nei pazienti con diabete."), QStringLiteral("I"),
           QStringLiteral("A"), Scheme::esc, Strength::i},
          {QStringLiteral("Pag. 1"), QStringLiteral("Tabella 4. Terapia di combinazione"),
           QStringLiteral("Si raccomanda l’associazione precostituita."), QStringLiteral("Forte a favore"),
           QStringLiteral("Alta"), Scheme::grade, Strength::i},
          {QStringLiteral("Pag. 1"), QStringLiteral("Tabella 4. Terapia di combinazione"),
           QStringLiteral("Si suggerisce di non usare l’atenololo."), QStringLiteral("Debole"),
           QStringLiteral("Molto bassa"), Scheme::grade, Strength::iib},
          {QStringLiteral("Pag. 1"), QStringLiteral("Tabella 4. Terapia di combinazione"),
           QStringLiteral("L’aliskiren non va associato."), QStringLiteral("Condizionata contro"),
           QStringLiteral("Moderata"), Scheme::grade, Strength::iib}}},
        {"class_column_after_level_column",
         esc,
         pdf_pages(esc, {lines({QStringLiteral("Recommendations for imaging"),
                                QStringLiteral("Recommendations | Levelb | Classa"),
                                QStringLiteral("CMR should be considered. | C | IIa")})}),
         {{QStringLiteral("Pag. 1"), QStringLiteral("Recommendations for imaging"),
           QStringLiteral("CMR should be considered."), QStringLiteral("IIa"), QStringLiteral("C"), Scheme::esc,
           Strength::iia}}},
        {"two_tables_on_a_two_column_page",
         esc,
         pdf_pages(esc,
                   {lines({QStringLiteral("Recommendation Table 7 — Recommendations for anticoagulation"),
                           QStringLiteral("Recommendations | Classa | Levelb"),
                           QStringLiteral("Apixaban is recommended. | I | A"),
                           QStringLiteral("aClass of recommendation. bLevel of evidence."),
                           QStringLiteral("Anticoagulation is continued for at least 3 months in all patients"),
                           QStringLiteral("with a first event, as the trials showed."),
                           QStringLiteral("Recommendation Table 8 — Recommendations for follow-up"),
                           QStringLiteral("Recommendations | Classa | Levelb"),
                           QStringLiteral("Routine follow-up at 3 months is recommended. | I | B"),
                           QStringLiteral("Imaging at follow-up is left to the centre, as the registries show."),
                           QStringLiteral("Tilt testing"), QStringLiteral("Recommendations | Classa | Levelb"),
                           QStringLiteral("Tilt testing should be considered in suspected reflex syncope. | IIa "
                                          "| B")})},
                   30),
         {{QStringLiteral("Pag. 30"), QStringLiteral("Recommendation Table 7 — Recommendations for anticoagulation"),
           QStringLiteral("Apixaban is recommended."), QStringLiteral("I"), QStringLiteral("A"), Scheme::esc,
           Strength::i},
          {QStringLiteral("Pag. 30"), QStringLiteral("Recommendation Table 8 — Recommendations for follow-up"),
           QStringLiteral("Routine follow-up at 3 months is recommended."), QStringLiteral("I"), QStringLiteral("B"),
           Scheme::esc, Strength::i},
          {QStringLiteral("Pag. 30"), QStringLiteral("Tilt testing"),
           QStringLiteral("Tilt testing should be considered in suspected reflex syncope."), QStringLiteral("IIa"),
           QStringLiteral("B"), Scheme::esc, Strength::iia}}},
        {"row_broken_by_a_page_after_its_class",
         esc,
         pdf_pages(esc,
                   {lines({QStringLiteral("Recommendations for HFmrEF | Classa | Levelb"),
                           QStringLiteral("An SGLT2 inhibitor is recommended in patients with HFmrEF to reduce | I "
                                          "| A")}),
                    lines({QStringLiteral("ESC Guidelines"), QStringLiteral("the risk of HF hospitaliza- |  | "),
                           QStringLiteral("Diuretics are recommended. | I | C")})},
                   4),
         {{QStringLiteral("Pag. 4"), QStringLiteral("Recommendations for HFmrEF"),
           QStringLiteral("An SGLT2 inhibitor is recommended in patients with HFmrEF to reduce the risk of HF "
                          "hospitaliza-"),
           QStringLiteral("I"), QStringLiteral("A"), Scheme::esc, Strength::i},
          {QStringLiteral("Pag. 5"), QStringLiteral("Recommendations for HFmrEF"),
           QStringLiteral("Diuretics are recommended."), QStringLiteral("I"), QStringLiteral("C"), Scheme::esc,
           Strength::i}}},
        {"row_broken_by_a_page_before_its_class",
         esc,
         pdf_pages(
             esc,
             {lines({QStringLiteral("ESC Guidelines"), QStringLiteral("Recommendations for HFmrEF | Classa | Levelb"),
                     QStringLiteral("Diuretics are recommended. | I | C"),
                     QStringLiteral("An SGLT2 inhibitor is recommended in patients with |  | ")}),
              lines({QStringLiteral("ESC Guidelines"),
                     QStringLiteral("Recommendations for HFmrEF (continued) | Classa | Levelb"),
                     QStringLiteral("HFmrEF to reduce mortality. | I | A")})},
             4),
         {{QStringLiteral("Pag. 4"), QStringLiteral("Recommendations for HFmrEF"),
           QStringLiteral("Diuretics are recommended."), QStringLiteral("I"), QStringLiteral("C"), Scheme::esc,
           Strength::i},
          {QStringLiteral("Pag. 4"), QStringLiteral("Recommendations for HFmrEF"),
           QStringLiteral("An SGLT2 inhibitor is recommended in patients with HFmrEF to reduce mortality."),
           QStringLiteral("I"), QStringLiteral("A"), Scheme::esc, Strength::i}}},
        {"row_the_layout_split_with_its_class_beside_both_parts",
         esc,
         pdf_pages(esc,
                   {lines({QStringLiteral("Recommendations for SVT | Classa | Levelb"),
                           QStringLiteral("In patients with SVT, i.v. beta-blockers or i.v. non-dihydropyridine | IIa "
                                          "| B"),
                           QStringLiteral("calcium channel blockers should be considered.213,214 | IIa | B"),
                           QStringLiteral("Catheter ablation is recommended for recurrent AVNRT. | I | B"),
                           QStringLiteral("in patients with pre-excitation, ablation may be considered. | IIb | C"),
                           QStringLiteral("Amiodarone may be considered in | IIb | C"),
                           QStringLiteral("adenosine should be used first. | I | B")})}),
         {{QStringLiteral("Pag. 1"), QStringLiteral("Recommendations for SVT"),
           QStringLiteral(
               "In patients with SVT, i.v. beta-blockers or i.v. non-dihydropyridine calcium channel blockers "
               "should be considered.213,214"),
           QStringLiteral("IIa"), QStringLiteral("B"), Scheme::esc, Strength::iia},
          {QStringLiteral("Pag. 1"), QStringLiteral("Recommendations for SVT"),
           QStringLiteral("Catheter ablation is recommended for recurrent AVNRT."), QStringLiteral("I"),
           QStringLiteral("B"), Scheme::esc, Strength::i},
          // A sentence of its own after a finished one, and a part whose class differs: never joined.
          {QStringLiteral("Pag. 1"), QStringLiteral("Recommendations for SVT"),
           QStringLiteral("in patients with pre-excitation, ablation may be considered."), QStringLiteral("IIb"),
           QStringLiteral("C"), Scheme::esc, Strength::iib},
          {QStringLiteral("Pag. 1"), QStringLiteral("Recommendations for SVT"),
           QStringLiteral("Amiodarone may be considered in"), QStringLiteral("IIb"), QStringLiteral("C"), Scheme::esc,
           Strength::iib},
          {QStringLiteral("Pag. 1"), QStringLiteral("Recommendations for SVT"),
           QStringLiteral("adenosine should be used first."), QStringLiteral("I"), QStringLiteral("B"), Scheme::esc,
           Strength::i}}},
        {"rows_that_are_no_recommendations",
         esc,
         pdf_pages(esc,
                   {lines({QStringLiteral("Recommendations for management | Classa | Levelb"),
                           QStringLiteral("Anticoagulation |  | "), QStringLiteral("Apixaban is recommended. | I | A"),
                           QStringLiteral("Table 5 Doses"), QStringLiteral("Drug | Dose | Class"),
                           QStringLiteral("Apixaban | 5 mg b.i.d. | Xa inhibitor"),
                           QStringLiteral("Rivaroxaban | 20 mg o.d. | I"),
                           QStringLiteral("The trials reported class I and level A evidence | I | A")})}),
         {{QStringLiteral("Pag. 1"), QStringLiteral("Recommendations for management"),
           QStringLiteral("Apixaban is recommended."), QStringLiteral("I"), QStringLiteral("A"), Scheme::esc,
           Strength::i}}},
        {"word_table_rows",
         word,
         lines({QStringLiteral("--- SEZIONE: 'Terapia' IN PDTA scompenso.docx ---"),
                QStringLiteral("[PDTA scompenso.docx - Sezione: 'Terapia', Paragrafo 3]: La terapia segue le linee "
                               "guida."),
                QStringLiteral("[PDTA scompenso.docx - Sezione: 'Terapia', Tabella 1, Riga 1]: Raccomandazione | "
                               "Classe | Livello"),
                QStringLiteral("[PDTA scompenso.docx - Sezione: 'Terapia', Tabella 1, Riga 2]: Il sacubitril/valsartan "
                               "è raccomandato. | I | B"),
                QStringLiteral("[PDTA scompenso.docx - Sezione: 'Terapia', Tabella 2, Riga 1]: Farmaco | Dose"),
                QStringLiteral("[PDTA scompenso.docx - Sezione: 'Terapia', Tabella 2, Riga 2]: Bisoprololo | I")}),
         {{QStringLiteral("Sezione: 'Terapia', Tabella 1, Riga 2"), QStringLiteral("Terapia"),
           QStringLiteral("Il sacubitril/valsartan è raccomandato."), QStringLiteral("I"), QStringLiteral("B"),
           Scheme::esc, Strength::i}}},
        {"numbered_recommendations_by_their_wording",
         nice,
         pdf_pages(nice,
                   {lines({QStringLiteral("1.4 Choosing antihypertensive drug treatment"),
                           QStringLiteral("1.4.1 Offer an ACE inhibitor or an ARB to adults starting step 1"),
                           QStringLiteral("treatment who have type 2 diabetes."),
                           QStringLiteral("1.4.2 Consider an ARB, in preference to an ACE inhibitor, in adults of"),
                           QStringLiteral("African family origin."),
                           QStringLiteral("1.4.3 Do not combine an ACE inhibitor with an ARB to treat"),
                           QStringLiteral("Hypertension in adults (NG136)"),
                           QStringLiteral("© NICE 2023. All rights reserved. Page 24 of 50")}),
                    lines({QStringLiteral("Hypertension in adults (NG136)"), QStringLiteral("hypertension."),
                           QStringLiteral(""), QStringLiteral("5.2.1 Pharmacological treatment"),
                           QStringLiteral("1.4.4 The committee reviewed the evidence of 12 trials.")})},
                   24),
         {{QStringLiteral("Pag. 24"), QStringLiteral("Choosing antihypertensive drug treatment"),
           QStringLiteral("1.4.1 Offer an ACE inhibitor or an ARB to adults starting step 1 treatment who have type 2 "
                          "diabetes."),
           QStringLiteral("strong"), QString(), Scheme::wording, Strength::i},
          {QStringLiteral("Pag. 24"), QStringLiteral("Choosing antihypertensive drug treatment"),
           QStringLiteral("1.4.2 Consider an ARB, in preference to an ACE inhibitor, in adults of African family "
                          "origin."),
           QStringLiteral("conditional"), QString(), Scheme::wording, Strength::iia},
          {QStringLiteral("Pag. 24"), QStringLiteral("Choosing antihypertensive drug treatment"),
           QStringLiteral("1.4.3 Do not combine an ACE inhibitor with an ARB to treat hypertension."),
           QStringLiteral("against"), QString(), Scheme::wording, Strength::iii}}},
        {"numbered_recommendations_as_rows_and_after_an_opening_clause",
         nice,
         pdf_pages(nice,
                   {lines({QStringLiteral("Chronic heart failure in adults (NG106)"),
                           QStringLiteral("1.2.10 | Ensure that those reporting echocardiography are experienced "
                                          "in doing so. [2003]"),
                           QStringLiteral("1.2.11 | Think about alternative methods of imaging the heart. [2003, "
                                          "amended 2018]"),
                           QStringLiteral("1.2.17 | If heart failure is still suspected, but no abnormality has "
                                          "been identified, then refer to the specialist team. [2003]"),
                           QStringLiteral("1.3.2 | The specialist heart failure team should offer an extended "
                                          "first consultation. [2018]"),
                           QStringLiteral("1.2.15 Refer people with heart failure caused by valve disease for "
                                          "specialist assessment"),
                           QStringLiteral(""), QStringLiteral("© NICE 2025. All rights reserved. Page 11 of"),
                           QStringLiteral("conditions#notice-of-rights). 39")}),
                    lines({QStringLiteral("Chronic heart failure in adults (NG106)"),
                           QStringLiteral("and advice regarding follow-up. [2003]"), QStringLiteral(""),
                           QStringLiteral("Reviewing existing diagnoses"), QStringLiteral(""),
                           QStringLiteral("1.4.2 | For people on the maximum tolerated dose, consider switching "
                                          "to an ARNI. [2025]"),
                           QStringLiteral("1.4.7 | If iron deficiency anaemia is identified, do not assume that "
                                          "it is related to heart failure. [2025]"),
                           QStringLiteral("© NICE 2025. All rights reserved. Page 12 of"),
                           QStringLiteral("conditions#notice-of-rights). 39")})},
                   11),
         {{QStringLiteral("Pag. 11"), QString(),
           QStringLiteral("1.2.10 Ensure that those reporting echocardiography are experienced in doing so. [2003]"),
           QStringLiteral("strong"), QString(), Scheme::wording, Strength::i},
          {QStringLiteral("Pag. 11"), QString(),
           QStringLiteral("1.2.11 Think about alternative methods of imaging the heart. [2003, amended 2018]"),
           QStringLiteral("conditional"), QString(), Scheme::wording, Strength::iia},
          {QStringLiteral("Pag. 11"), QString(),
           QStringLiteral("1.2.17 If heart failure is still suspected, but no abnormality has been identified, then "
                          "refer to the specialist team. [2003]"),
           QStringLiteral("strong"), QString(), Scheme::wording, Strength::i},
          {QStringLiteral("Pag. 11"), QString(),
           QStringLiteral(
               "1.3.2 The specialist heart failure team should offer an extended first consultation. [2018]"),
           QStringLiteral("strong"), QString(), Scheme::wording, Strength::i},
          {QStringLiteral("Pag. 11"), QString(),
           QStringLiteral("1.2.15 Refer people with heart failure caused by valve disease for specialist assessment "
                          "and advice regarding follow-up. [2003]"),
           QStringLiteral("strong"), QString(), Scheme::wording, Strength::i},
          {QStringLiteral("Pag. 12"), QStringLiteral("Reviewing existing diagnoses"),
           QStringLiteral("1.4.2 For people on the maximum tolerated dose, consider switching to an ARNI. [2025]"),
           QStringLiteral("conditional"), QString(), Scheme::wording, Strength::iia},
          {QStringLiteral("Pag. 12"), QStringLiteral("Reviewing existing diagnoses"),
           QStringLiteral("1.4.7 If iron deficiency anaemia is identified, do not assume that it is related to heart "
                          "failure. [2025]"),
           QStringLiteral("against"), QString(), Scheme::wording, Strength::iii}}},
        {"numbered_paragraphs_as_prose",
         nice,
         pdf_pages(
             nice,
             {lines({QStringLiteral("1.5.2 For people who have symptoms of intolerance to ACE inhibitors, consider an"),
                     QStringLiteral("ARB. See also recommendation 1.5.3 [2025]"), QStringLiteral(""),
                     QStringLiteral("1.5.4 Consider an MRA for treating heart failure with preserved ejection"),
                     QStringLiteral("fraction. See also recommendation"), QStringLiteral("1.5.5. [2025]"),
                     QStringLiteral(""),
                     QStringLiteral("1.4.39 People who have recently had an acute MI and heart failure"),
                     QStringLiteral("should continue with the aldosterone antagonist. [2007]"), QStringLiteral(""),
                     QStringLiteral("1.5.3 An unlicensed medicine is a medicine without a licence. Its use should"),
                     QStringLiteral("be supported by evidence. [2025]")})},
             16),
         {{QStringLiteral("Pag. 16"), QString(),
           QStringLiteral("1.5.2 For people who have symptoms of intolerance to ACE inhibitors, consider an ARB. See "
                          "also recommendation 1.5.3 [2025]"),
           QStringLiteral("conditional"), QString(), Scheme::wording, Strength::iia},
          {QStringLiteral("Pag. 16"), QString(),
           QStringLiteral("1.5.4 Consider an MRA for treating heart failure with preserved ejection fraction. See also "
                          "recommendation 1.5.5. [2025]"),
           QStringLiteral("conditional"), QString(), Scheme::wording, Strength::iia},
          {QStringLiteral("Pag. 16"), QString(),
           QStringLiteral("1.4.39 People who have recently had an acute MI and heart failure should continue with the "
                          "aldosterone antagonist. [2007]"),
           QStringLiteral("strong"), QString(), Scheme::wording, Strength::i}}},
        {"numbered_recommendation_with_its_list",
         nice,
         pdf_pages(nice,
                   {lines({QStringLiteral("1.1.6 Offer coronary angiography as the preferred strategy, if:"),
                           QStringLiteral(""),
                           QStringLiteral("• presentation is within 12 hours of onset and"),
                           QStringLiteral(""),
                           QStringLiteral("• PCI can be delivered within 120 minutes. [2013]"),
                           QStringLiteral(""),
                           QStringLiteral("1.1.7 Do not offer routine fibrinolysis to people for whom PCI is planned:"),
                           QStringLiteral(""),
                           QStringLiteral("The committee's discussion is in review D."),
                           QStringLiteral(""),
                           QStringLiteral("1.1.11 For people with acute STEMI who are having primary PCI, offer:"),
                           QStringLiteral(""),
                           QStringLiteral("• prasugrel (for people aged 75 and over, think about the risk of"),
                           QStringLiteral("bleeding) or"),
                           QStringLiteral(""),
                           QStringLiteral("• ticagrelor. [2020]"),
                           QStringLiteral(""),
                           QStringLiteral("1.1.12 The options the committee looked at for people with angina were:"),
                           QStringLiteral(""),
                           QStringLiteral("• for people over 75, consider prasugrel. [2020]")})},
                   7),
         {{QStringLiteral("Pag. 7"), QString(),
           QStringLiteral("1.1.6 Offer coronary angiography as the preferred strategy, if: • presentation is within 12 "
                          "hours of onset and • PCI can be delivered within 120 minutes. [2013]"),
           QStringLiteral("strong"), QString(), Scheme::wording, Strength::i},
          {QStringLiteral("Pag. 7"), QString(),
           QStringLiteral("1.1.7 Do not offer routine fibrinolysis to people for whom PCI is planned:"),
           QStringLiteral("against"), QString(), Scheme::wording, Strength::iii},
          // The strength is the opening sentence's, not that of the words of an item: 1.1.12 gives none.
          {QStringLiteral("Pag. 7"), QString(),
           QStringLiteral("1.1.11 For people with acute STEMI who are having primary PCI, offer: • prasugrel (for "
                          "people aged 75 and over, think about the risk of bleeding) or • ticagrelor. [2020]"),
           QStringLiteral("strong"), QString(), Scheme::wording, Strength::i}}},
        {"directive_after_an_adverb_or_opening_the_first_item",
         nice,
         pdf_pages(nice,
                   {lines({QStringLiteral("1.1.1 Immediately assess eligibility for coronary reperfusion therapy. "
                                          "[2013]"),
                           QStringLiteral("1.1.3 Deliver coronary reperfusion therapy as quickly as possible. [2013]"),
                           QStringLiteral("7.2.2 If a person has repeated or cluster seizures:"),
                           QStringLiteral("• give a benzodiazepine immediately and"),
                           QStringLiteral("• call an ambulance. [2022]")})},
                   6),
         {{QStringLiteral("Pag. 6"), QString(),
           QStringLiteral("1.1.1 Immediately assess eligibility for coronary reperfusion therapy. [2013]"),
           QStringLiteral("strong"), QString(), Scheme::wording, Strength::i},
          {QStringLiteral("Pag. 6"), QString(),
           QStringLiteral("1.1.3 Deliver coronary reperfusion therapy as quickly as possible. [2013]"),
           QStringLiteral("strong"), QString(), Scheme::wording, Strength::i},
          {QStringLiteral("Pag. 6"), QString(),
           QStringLiteral("7.2.2 If a person has repeated or cluster seizures: • give a benzodiazepine immediately and "
                          "• call an ambulance. [2022]"),
           QStringLiteral("strong"), QString(), Scheme::wording, Strength::i}}},
        {"numbered_rows_the_layout_misaligned",
         nice,
         pdf_pages(nice,
                   {lines({QStringLiteral("1.1.4 | Offer an ECG to people with any of:"),
                           QStringLiteral("1.1.5 | • syncope • chest pain. [2022] Be aware that children with a "
                                          "first seizure are at risk of further seizures. [2022]"),
                           QStringLiteral("1.1.6 | Using a person-centred approach, discuss with the person their "
                                          "risks. [2022]"),
                           QStringLiteral("1.1.7 | Address any learning difficulties that may affect "
                                          "understanding. [2010]"),
                           QStringLiteral("1.4.1 | For thrombolytic medicines appraised elsewhere, see the "
                                          "guidance on:"),
                           QStringLiteral("1.4.2 | • tenecteplase (TA990, 2024) • alteplase (TA264, 2012). "
                                          "Administer alteplase only within a stroke service with:"),
                           QStringLiteral(" | • staff trained in delivering thrombolysis and in monitoring for "
                                          "any")}),
                    lines({QStringLiteral(" | complications. [2008, amended 2025]")})},
                   10),
         {{QStringLiteral("Pag. 10"), QString(),
           QStringLiteral("1.1.4 Offer an ECG to people with any of: • syncope • chest pain. [2022]"),
           QStringLiteral("strong"), QString(), Scheme::wording, Strength::i},
          {QStringLiteral("Pag. 10"), QString(),
           QStringLiteral("1.1.5 Be aware that children with a first seizure are at risk of further seizures. [2022]"),
           QStringLiteral("strong"), QString(), Scheme::wording, Strength::i},
          {QStringLiteral("Pag. 10"), QString(),
           QStringLiteral("1.1.6 Using a person-centred approach, discuss with the person their risks. [2022]"),
           QStringLiteral("strong"), QString(), Scheme::wording, Strength::i},
          {QStringLiteral("Pag. 10"), QString(),
           QStringLiteral("1.1.7 Address any learning difficulties that may affect understanding. [2010]"),
           QStringLiteral("strong"), QString(), Scheme::wording, Strength::i},
          {QStringLiteral("Pag. 10"), QString(),
           QStringLiteral("1.4.2 Administer alteplase only within a stroke service with: • staff trained in "
                          "delivering thrombolysis and in monitoring for any complications. [2008, amended 2025]"),
           QStringLiteral("strong"), QString(), Scheme::wording, Strength::i}}},
        {"graded_numbered_recommendations_in_a_narrow_column",
         ada,
         pdf_pages(
             ada,
             {lines(
                 {QStringLiteral("2.2b Point-of-care A1C testing for di\u00AD"),
                  QStringLiteral("abetes screening should be restricted to"), QStringLiteral("approved devices. B"),
                  QStringLiteral("2.3 Evaluate for the possibility of a"),
                  QStringLiteral("problem with either test. B"), QStringLiteral("2.4 In conditions associated with an"),
                  QStringLiteral("altered relationship, such as variants,"),
                  QStringLiteral("plasma glucose criteria should"), QStringLiteral("be used to diagnose diabetes. E"),
                  QStringLiteral(""), QStringLiteral("2.5 The A1C test is described in Table 2."),
                  QStringLiteral("7.1.2.1 Management of psychogenic pseudosyncope"),
                  QStringLiteral("Announcing the diagnosis should be considered first."),
                  QStringLiteral("4.1.2 Management of syncope in the emergency"),
                  QStringLiteral("department based on risk stratification"),
                  QStringLiteral("The management in the emergency department should be based on risk.")})},
             3),
         {{QStringLiteral("Pag. 3"), QString(),
           QStringLiteral("2.2b Point-of-care A1C testing for diabetes screening should be restricted to approved "
                          "devices."),
           QStringLiteral("strong"), QStringLiteral("B"), Scheme::wording, Strength::i},
          {QStringLiteral("Pag. 3"), QString(),
           QStringLiteral("2.3 Evaluate for the possibility of a problem with either test."), QStringLiteral("strong"),
           QStringLiteral("B"), Scheme::wording, Strength::i},
          {QStringLiteral("Pag. 3"), QString(),
           QStringLiteral("2.4 In conditions associated with an altered relationship, such as variants, plasma "
                          "glucose criteria should be used to diagnose diabetes."),
           QStringLiteral("strong"), QStringLiteral("E"), Scheme::wording, Strength::i}}},
        {"statements_marked_in_the_margin",
         sign,
         pdf_pages(sign,
                   {lines({QStringLiteral("R For \u2018strong\u2019 recommendations on interventions that "
                                          "\u2018should\u2019 be used, the group is confident."),
                           QStringLiteral("2.1 | Anticipatory care plans | "),
                           QStringLiteral(" | R All patients at risk should have a documented plan C that is "
                                          "completed with the patient. | "),
                           QStringLiteral("R | The plan should incorporate a decision about"),
                           QStringLiteral("C | resuscitation in the event of arrest."),
                           QStringLiteral("R C | Resuscitation status should not be the sole focus of the plan."),
                           QStringLiteral(" | R Within an acute setting, consider prompts based on scores or C "
                                          "other criteria. | "),
                           QStringLiteral("R Use of a response tool could be considered for people with "
                                          "hepatitis C in hospital."),
                           QStringLiteral("\u2713 | Plans should be reviewed regularly."),
                           QStringLiteral("N | Take older age into account in the decision for surgery."),
                           QStringLiteral("R | Surgical closure should only be performed by a congenital "
                                          "surgeon.")})},
                   10),
         {{QStringLiteral("Pag. 10"), QStringLiteral("Anticipatory care plans"),
           QStringLiteral("All patients at risk should have a documented plan that is completed with the patient."),
           QStringLiteral("strong"), QStringLiteral("C"), Scheme::wording, Strength::i},
          {QStringLiteral("Pag. 10"), QStringLiteral("Anticipatory care plans"),
           QStringLiteral("The plan should incorporate a decision about resuscitation in the event of arrest."),
           QStringLiteral("strong"), QStringLiteral("C"), Scheme::wording, Strength::i},
          {QStringLiteral("Pag. 10"), QStringLiteral("Anticipatory care plans"),
           QStringLiteral("Resuscitation status should not be the sole focus of the plan."), QStringLiteral("against"),
           QStringLiteral("C"), Scheme::wording, Strength::iii},
          {QStringLiteral("Pag. 10"), QStringLiteral("Anticipatory care plans"),
           QStringLiteral("Within an acute setting, consider prompts based on scores or other criteria."),
           QStringLiteral("conditional"), QStringLiteral("C"), Scheme::wording, Strength::iia},
          {QStringLiteral("Pag. 10"), QStringLiteral("Anticipatory care plans"),
           QStringLiteral("Use of a response tool could be considered for people with hepatitis C in hospital."),
           QStringLiteral("conditional"), QString(), Scheme::wording, Strength::iia}}},
        {"grade_statements_under_their_rating",
         who,
         pdf_pages(
             who,
             {lines({QStringLiteral("4.1.1 Interventions recommended for large-scale deployment"), QStringLiteral(""),
                     QStringLiteral("Strong recommendation for , High certainty evidence"), QStringLiteral(""),
                     QStringLiteral("Pyrethroid-only nets (2019)"), QStringLiteral(""),
                     QStringLiteral("Pyrethroid-only long-lasting insecticidal nets (LLINs) should be "
                                    "deployed for the prevention"),
                     QStringLiteral("of malaria in children and adults."), QStringLiteral(""),
                     QStringLiteral("Remark:"),
                     QStringLiteral("• WHO recommends ITNs that have been prequalified by WHO."), QStringLiteral(""),
                     QStringLiteral("Conditional recommendation against , Very low certainty evidence "
                                    "Updated"),
                     QStringLiteral(""),
                     QStringLiteral("Mass relapse prevention is not recommended in areas of low "
                                    "transmission.")})},
             5),
         {{QStringLiteral("Pag. 5"), QStringLiteral("Pyrethroid-only nets (2019)"),
           QStringLiteral(
               "Pyrethroid-only long-lasting insecticidal nets (LLINs) should be deployed for the prevention "
               "of malaria in children and adults."),
           QStringLiteral("Strong recommendation for"), QStringLiteral("High certainty evidence"), Scheme::grade,
           Strength::i},
          {QStringLiteral("Pag. 5"), QString(),
           QStringLiteral("Mass relapse prevention is not recommended in areas of low transmission."),
           QStringLiteral("Conditional recommendation against"), QStringLiteral("Very low certainty evidence"),
           Scheme::grade, Strength::iib}}},
    };
}

class Finding : public testing::TestWithParam<Case> {};

TEST_P(Finding, ListsEachRecommendationWithItsOwnClassLevelAndPlace)
{
    const Case& c = GetParam();
    const std::vector<Recommendation> found = recommendations::find(c.text, c.filename, 3);
    std::vector<Expected> listed;
    for (const Recommendation& r : found) {
        listed.push_back({r.place, r.topic, r.text, r.recommendation_class, r.level, r.scheme, r.strength});
        EXPECT_EQ(r.file, c.filename);
        EXPECT_EQ(r.document, 3u);
        // The place the source view marks holds the recommendation's first words (a numbered one's number
        // may stand in a cell of its own, or apart from its words, the end of the one before between them).
        const QString marked = c.text.mid(r.begin, r.end - r.begin).replace(QStringLiteral(" | "), QStringLiteral(" "));
        EXPECT_TRUE(marked.startsWith(r.text.left(12)) || marked.startsWith(r.text.section(u' ', 1).left(12)))
            << r.text.toStdString();
    }
    std::string texts;
    for (const Expected& got : listed) {
        texts += got.place.toStdString() + ": " + got.text.toStdString() + "\n";
    }
    ASSERT_EQ(listed.size(), c.expected.size()) << texts;
    for (std::size_t i = 0; i < listed.size(); ++i) {
        const Expected& got = listed[i];
        const Expected& want = c.expected[i];
        EXPECT_EQ(got.place, want.place) << i;
        EXPECT_EQ(got.topic, want.topic) << i;
        EXPECT_EQ(got.text, want.text) << i;
        EXPECT_EQ(got.recommendation_class, want.recommendation_class) << i;
        EXPECT_EQ(got.level, want.level) << i;
        EXPECT_EQ(got.scheme, want.scheme) << i;
        EXPECT_EQ(got.strength, want.strength) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Schemes, Finding, testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<Case>& case_info) {
                             return std::string(case_info.param.name);
                         });

TEST(Finding, NamesTheDrugsOfEachRecommendationOnceAsWritten)
{
    const QString text = pdf_pages(
        esc, {lines({QStringLiteral("Recommendations | Class | Level"),
                     QStringLiteral("Sacubitril/valsartan is recommended as a replacement "
                                    "for an ACE-I; ramipril or enalapril otherwise, and "
                                    "Ramipril first. | I | B"),
                     QStringLiteral("Loop diuretics are recommended. | I | C"),
                     QStringLiteral("Empagliflozin is recommended in patients with | I | A")}),
              lines({QStringLiteral("ESC Guidelines"), QStringLiteral("HFrEF already on dapagliflozin. |  | ")})});
    const std::vector<Recommendation> found = recommendations::find(text, esc);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].drugs, (QStringList{QStringLiteral("Sacubitril/valsartan"), QStringLiteral("ramipril"),
                                           QStringLiteral("enalapril")}));
    EXPECT_TRUE(found[1].drugs.isEmpty());
    // The part a page break carried over names its drugs too, and finds the row.
    EXPECT_EQ(found[2].drugs, (QStringList{QStringLiteral("Empagliflozin"), QStringLiteral("dapagliflozin")}));
    EXPECT_TRUE(found[2].words.contains(QStringLiteral(" dapagliflozin ")));
}

TEST(Finding, ReadsEveryDocumentOfASetWithItsIndex)
{
    const auto record = [](const std::string& filename, const QString& text) {
        document_processor::DocumentStats stats;
        stats.filename = filename;
        stats.text = text.toStdString();
        return stats;
    };
    const QString table = QStringLiteral("Recommendations | Class | Level\nX is recommended. | IIb | C");
    const auto found = recommendations::find_all(
        {record("a.pdf", pdf_pages(QStringLiteral("a.pdf"), {table})),
         record("b.pdf", pdf_pages(QStringLiteral("b.pdf"), {QStringLiteral("Prose.")})),
         record("c.pdf", pdf_pages(QStringLiteral("c.pdf"), {table}, 7))});
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].document, 0u);
    EXPECT_EQ(found[1].document, 2u);
    EXPECT_EQ(found[1].file, QStringLiteral("c.pdf"));
    EXPECT_EQ(found[1].place, QStringLiteral("Pag. 7"));
    EXPECT_EQ(found[1].strength, Strength::iib);
}

}  // namespace
