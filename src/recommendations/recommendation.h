#pragma once

#include <cstddef>
#include <vector>

#include <QString>
#include <QStringList>

#include "document_processor/document_stats.h"

// The recommendations a guideline prints itself, read from its extracted text: the rows of its
// recommendation tables (one line per row, cells joined by " | ") and its numbered recommendations
// whose strength lies in their wording. Read exactly, without a request to anyone.
namespace recommendations {

// How a guideline grades: ESC classes and levels, ACC/AHA classes and levels of evidence, GRADE
// strength and certainty, or the wording of a numbered recommendation ("Offer", "Consider").
enum class Scheme { esc, acc_aha, grade, wording };

// "esc", "acc_aha", "grade", "wording".
const char* scheme_name(Scheme scheme);

// What the class means across the schemes, the way the societies colour it: I (do it), IIa (should
// be considered, a conditional recommendation for), IIb (may be considered, a conditional
// recommendation against), III (do not).
enum class Strength { i, iia, iib, iii };

// "I", "IIa", "IIb", "III".
QString strength_name(Strength strength);

struct Recommendation {
    QString file;                  // the document's file name
    std::size_t document = 0;      // its index in the set read
    int page = 0;                  // of a PDF, the page where the recommendation starts; else 0
    QString place;                 // "Pag. 12", or the Word place "Sezione: 'Terapia', Tabella 2, Riga 3"
    QString topic;                 // the table's caption, or the section's heading
    QString text;                  // whole, footnote letters and reference numbers as printed
    QString recommendation_class;  // as printed ("IIa", "2b", "3: Harm", "Forte a favore", "strong")
    QString level;                 // as printed ("B", "B-NR", "Moderata"); empty where the wording alone grades
    Scheme scheme = Scheme::esc;
    Strength strength = Strength::i;
    QStringList drugs;  // the medicines the text names, as written, each once
    // The words it is found by (see search.h), read with it off the UI thread.
    QString words;
    // Where the recommendation stands in the document's text (UTF-16 positions, as the source view
    // shows the text): from its first cell to the end of its last line.
    qsizetype begin = 0;
    qsizetype end = 0;
};

// The recommendations of one document, in text order.
std::vector<Recommendation> find(const QString& text, const QString& filename, std::size_t document = 0);

// The recommendations of a set, document after document.
std::vector<Recommendation> find_all(const std::vector<document_processor::DocumentStats>& documents);

}  // namespace recommendations
