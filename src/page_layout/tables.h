#pragma once

// Tables found on a page from the geometry of its fragments: consecutive lines whose fragments
// fall into the same columns, with gaps that line up.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "page_layout/lines.h"

namespace page_layout::detail {

struct Table {
    std::vector<std::size_t> fragments;          // every fragment it holds, caption included
    std::vector<std::string> caption;            // its lines of print, top to bottom
    std::vector<std::vector<std::string>> rows;  // the cells of each row, header row first
    std::vector<double> row_tops;
    Box box;
};

// The tables among the fragments of a page, top to bottom within each column of print;
// `column_rule` is the x of a rule the page draws between its columns of print, if any.
std::vector<Table> find_tables(const std::vector<Fragment>& fragments, std::optional<double> column_rule);

}  // namespace page_layout::detail
