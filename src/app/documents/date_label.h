#pragma once

#include <string>

#include "document_processor/document_stats.h"

// How the window shows a document's date: the date itself on the row, and with where it was found
// in the row's tooltip and the overview, so that a date the program had to guess reads as one.

// The date as the row shows it: a file's own modification date says that it is no more than that.
std::string shown_date(const document_processor::DocumentStats& record);

// The shown date followed by where it was found, "14 March 2021 (da: «Last updated: 14 March 2021»,
// pagina 1)", "(dai metadati del PDF)", "(dal nome del file)".
std::string date_with_source(const document_processor::DocumentStats& record);
