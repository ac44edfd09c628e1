#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "document_processor/cell_value.h"
#include "document_processor/number_format.h"
#include "document_processor/zip_archive.h"

namespace document_processor {

// How a cell's value is stored (its t attribute).
enum class StoredType;

struct Cell {
    std::int64_t column = 0;  // from 1
    CellValue value;
};

// An Excel workbook (XLSX, transitional or strict) read for the cached values of its cells.
// Formulas are never read: a formula cell gives the result saved with it, or no value.
class XlsxReader {
public:
    struct Sheet {
        std::string name;
        std::string part;
        bool hidden = false;
    };

    // Opens the package and reads the sheet list, the number formats and the shared strings.
    // Throws ReadError.
    explicit XlsxReader(const std::string& path);

    // In workbook order, hidden sheets included.
    const std::vector<Sheet>& sheets() const { return sheets_; }

    // The stored size of the sheets, a hint for the size of their text.
    std::uint64_t sheets_size_hint() const;

    // Calls `visit` for each row that holds cells (valued or not), in the order stored, with its
    // number and its cells ordered by column (one per column, the last stored winning). The
    // <dimension> a writer stores is often wrong and is not read. Throws ReadError.
    void read_rows(const Sheet& sheet,
                   const std::function<void(std::int64_t row, const std::vector<Cell>& cells)>& visit) const;

private:
    void read_workbook(const std::string& workbook_part);
    void read_styles(const std::string& styles_part);
    void read_shared_strings(const std::string& shared_strings_part);
    std::string_view shared_string(std::string_view index_text) const;
    CellValue cell_value(StoredType type, NumberFormatKind kind, const std::string& stored) const;
    NumberFormatKind style_kind(std::string_view style) const;

    ZipArchive archive_;
    std::vector<Sheet> sheets_;
    bool date1904_ = false;
    std::vector<NumberFormatKind> style_kinds_;
    std::string shared_text_;
    std::vector<std::size_t> shared_ends_;
};

// "B7" as column 2, row 7; throws ReadError when the text is not a cell reference inside the
// largest sheet (XFD1048576).
std::pair<std::int64_t, std::int64_t> parse_cell_reference(std::string_view reference);

}  // namespace document_processor
