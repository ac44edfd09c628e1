#pragma once

#include <optional>

#include <QString>
#include <QStringView>

#include "recommendations/recommendation.h"

// The cells of a recommendation table: which header names which column, and what a class or level
// cell says in each scheme.
namespace recommendations::grades {

// Lower case, accents dropped, every dash a hyphen-minus, blanks single.
QString fold(QStringView text);

enum class Column { other, recommendation, recommendation_class, level };

// What a header cell names: "Recommendations", "Classa" (footnote letters glued as printed), "COR",
// "Livello", "Strength of recommendation", "Qualità delle prove".
Column header_column(QStringView cell);

struct Grade {
    Scheme scheme = Scheme::esc;
    Strength strength = Strength::i;
};

// A class cell: ESC "I" / "IIa" / "IIb" / "III", ACC/AHA "1" / "2a" / "2b" / "3: No Benefit" /
// "3: Harm", GRADE "Strong for" / "Conditional against" / "Forte a favore" / "Debole". A GRADE
// strength that names no direction takes it from the recommendation's own words (`against`).
std::optional<Grade> read_class(QStringView cell, bool against);

// Whether a level cell is a level of the scheme: ESC A / B / C; ACC/AHA A / B-R / B-NR / C-LD / C-EO
// (B and C of the older tables too); GRADE high / moderate / low / very low and their Italian forms.
bool is_level(QStringView cell, Scheme scheme);

// The strength a recommendation's wording gives it: "Offer", "Be aware" strong, "Consider" conditional,
// "Do not offer" against, also after an opening clause ("For people with X, offer ..."); or its
// modal: "should" strong, "should be considered" conditional, "should not" against. Nothing when
// the words give none.
struct Wording {
    QString name;  // "strong", "conditional", "against"
    Strength strength = Strength::i;
};
std::optional<Wording> read_wording(QStringView sentence);

}  // namespace recommendations::grades
