#pragma once

#include <QString>

// An answer as the model writes them when asked for doses: sections of a heading, a sentence and a
// table whose cells hold line breaks and citations, up to `bytes` bytes of UTF-8.
inline QString table_answer(qsizetype bytes)
{
    QString text;
    for (int section = 1; text.toUtf8().size() < bytes; ++section) {
        text += QStringLiteral("## Sezione %1: farmaci di classe I\n\nDosi raccomandate, già riviste al 2024:\n\n"
                               "| Farmaco | Dose iniziale | Dose target | Fonte |\n|---|---|---|---|\n")
                    .arg(section);
        for (int row = 1; row <= 8; ++row) {
            text += QStringLiteral("| Farmaco %1.%2 | %2,5 mg una volta al giorno<br>%2 mg in insufficienza renale | "
                                   "%3 mg due volte al giorno | [Linee.pdf, Pag. %2] |\n")
                        .arg(section)
                        .arg(row)
                        .arg(row * 4);
        }
        text += u'\n';
    }
    return text;
}

// One table of `bytes` bytes of UTF-8 under a heading: a model listing every drug of a guideline.
inline QString long_table_answer(qsizetype bytes)
{
    QString text = QStringLiteral(
        "## Tutti i farmaci\n\n| Farmaco | Dose iniziale | Dose target | Fonte |\n|---|---|---|---|\n");
    for (int row = 1; text.toUtf8().size() < bytes; ++row) {
        text += QStringLiteral("| Farmaco %1 | %1,5 mg una volta al giorno<br>%1 mg in insufficienza renale | "
                               "%2 mg due volte al giorno | [Linee.pdf, Pag. %1] |\n")
                    .arg(row)
                    .arg(row * 4);
    }
    return text;
}
