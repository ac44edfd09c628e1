#pragma once

#include <vector>

#include <QStringView>

#include "citation_check/items.h"

// Tables that give a column's unit once, in its header ("Dose (mg/kg) | Maximum (mg)"), and bare
// numbers in the rows below ("Isoniazid | 5 (4–6) | 300"), as the page text writes rows of cells
// joined by " | ".
namespace citations {

// The quantities that the number at text[at] stands for in its row's cell: one for each unit
// the header cells of its column write, with its range when the cell gives one ("8–12"), and as
// a maximum when the header says so. Empty when text[at] is not in a row of cells or the rows
// above it name no unit for its column. Positions are the text's.
std::vector<Item> header_quantities(QStringView text, qsizetype at);

}  // namespace citations
