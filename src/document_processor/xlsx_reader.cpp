#include "document_processor/xlsx_reader.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <unordered_map>

#include "document_processor/iso_date.h"
#include "document_processor/ooxml_package.h"
#include "document_processor/read_error.h"
#include "document_processor/text_limit.h"

namespace document_processor {

// Any other type reads as a number.
enum class StoredType { number, shared_string, formula_string, error, inline_string, boolean, date };

namespace {

using Event = XmlReader::Event;

// The format's own sheet limits, 2^20 rows and 2^14 columns; the last column is XFD.
constexpr std::int64_t max_rows = 1048576;
constexpr std::int64_t max_columns = 16384;

// The four characters XML counts as white space, tested without the locale.
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool is_digit(char c) { return c >= '0' && c <= '9'; }

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && is_blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && is_blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// An attribute that is absent counts as off.
bool is_on(std::optional<std::string_view> value) { return value && (*value == "1" || *value == "true"); }

// Up to nine plain digits, as most stored integers are: they fit any of the integer types read.
std::optional<int> parse_short_digits(std::string_view text)
{
    // Nine digits reach at most 999999999, which a 32-bit int holds, so the loop below needs no
    // overflow check. Signs and blanks are refused here and left to the slower path of
    // parse_integer.
    if (text.empty() || text.size() > 9) {
        return std::nullopt;
    }
    int value = 0;
    for (const char c : text) {
        if (!is_digit(c)) {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

template <typename Integer>
std::optional<Integer> parse_integer(std::string_view text)
{
    if (const auto digits = parse_short_digits(text)) {
        return static_cast<Integer>(*digits);
    }
    text = trimmed(text);
    if (text.starts_with('+')) {
        text.remove_prefix(1);
    }
    Integer value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

std::optional<double> parse_float(std::string_view text)
{
    text = trimmed(text);
    if (text.starts_with('+')) {
        text.remove_prefix(1);
    }
    // Without this filter from_chars would also accept words such as "inf" and "nan", which are
    // not numbers in a cell.
    const auto is_number_character = [](char c) {
        return is_digit(c) || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-';
    };
    if (text.empty() || !std::all_of(text.begin(), text.end(), is_number_character)) {
        return std::nullopt;
    }
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (end != text.data() + text.size()) {
        return std::nullopt;
    }
    // from_chars leaves the value untouched when the number does not fit a double, so the result
    // is built here: "1e400" gives infinity and "-1e-400" gives minus zero.
    if (error == std::errc::result_out_of_range) {
        const bool negative = text.starts_with('-');
        const auto exponent = text.find_first_of("eE");
        const bool tiny = exponent != std::string_view::npos && text.substr(exponent + 1).starts_with('-');
        const double magnitude = tiny ? 0.0 : HUGE_VAL;
        return negative ? -magnitude : magnitude;
    }
    if (error != std::errc()) {
        return std::nullopt;
    }
    return value;
}

// A number as stored: whole when written without decimal point or exponent (falling back to a
// float beyond 64 bits), else a float; monostate when the text is not a number.
using Number = std::variant<std::monostate, std::int64_t, double>;

Number parse_number(std::string_view text)
{
    const std::string_view written = trimmed(text);
    if (std::none_of(written.begin(), written.end(), [](char c) { return c == '.' || c == 'e' || c == 'E'; })) {
        if (const auto whole = parse_integer<std::int64_t>(text)) {
            return *whole;
        }
    }
    if (const auto number = parse_float(text)) {
        return *number;
    }
    return std::monostate{};
}

// An ISO 8601 date, date-time or time as written, its zone left aside.
std::optional<CellValue> parse_iso_date(std::string_view text)
{
    const auto parsed = parse_iso8601(trimmed(text));
    if (!parsed) {
        return std::nullopt;
    }
    const DateTime& written = parsed->value;
    if (!parsed->has_date) {
        return CellValue{TimeOfDay{written.hour, written.minute, written.second, written.microsecond}};
    }
    return CellValue{written};
}

// The result says whether the text was a boolean at all; `value` is written only in that case.
bool parse_boolean(std::string_view text, bool& value)
{
    text = trimmed(text);
    if (text == "1" || text == "true") {
        value = true;
        return true;
    }
    if (text == "0" || text == "false") {
        value = false;
        return true;
    }
    return false;
}

// The text of a string item (<si>, <is>): its own <t> or the <t> of its runs; phonetic
// readings (<rPh>) are left out.
std::string read_string_item(XmlReader& reader)
{
    std::string text;
    const std::size_t item_depth = reader.depth();
    // At an end tag the depth is already that of the parent. For an item at depth 2, the end of
    // its <t> reports 2 and the loop goes on, while the item's own end reports 1 and stops it.
    for (auto event = reader.next(); event != Event::end_element || reader.depth() >= item_depth;
         event = reader.next()) {
        if (event != Event::start_element) {
            continue;
        }
        if (reader.is(Vocabulary::spreadsheet, "t")) {
            reader.append_element_text(text);
        } else if (!reader.is(Vocabulary::spreadsheet, "r")) {
            reader.skip_element();
        }
    }
    return text;
}

StoredType stored_type(std::optional<std::string_view> type)
{
    if (!type) {
        return StoredType::number;
    }
    static constexpr std::array<std::pair<std::string_view, StoredType>, 6> named{{
        {"s", StoredType::shared_string},
        {"str", StoredType::formula_string},
        {"e", StoredType::error},
        {"inlineStr", StoredType::inline_string},
        {"b", StoredType::boolean},
        {"d", StoredType::date},
    }};
    for (const auto& [name, stored] : named) {
        if (*type == name) {
            return stored;
        }
    }
    return StoredType::number;
}

// Quotes at most 40 bytes, so a huge cell text does not end up in the message. Being noreturn, it
// lets callers use the checked value right after the test.
[[noreturn]] void fail_value(std::string_view what, std::string_view text)
{
    throw ReadError(std::string(what) + " non valido: \"" + std::string(text.substr(0, 40)) + "\"");
}

// The rows and cells of a worksheet as stored, with their positions worked out.
class SheetScanner {
public:
    SheetScanner(const ZipArchive& archive, const std::string& part) : reader_(open_xml_read_ahead(archive, part)) {}

    // Moves to the next row that holds cells; false after the last.
    bool next_row()
    {
        for (auto event = reader_.next(); event != Event::end_of_document; event = reader_.next()) {
            if (event != Event::start_element) {
                continue;
            }
            // Depth 3 is worksheet, sheetData, row. Start tags deeper than that are passed over,
            // so cells left unread in the previous row do no harm.
            if (reader_.depth() == 3 && reader_.is(Vocabulary::spreadsheet, "row")) {
                const auto number = reader_.attribute("r");
                // A row without a number follows the previous one: after row 7 comes row 8. A
                // number that cannot be parsed becomes 0, which the range check below rejects.
                row_ = number ? parse_integer<std::int64_t>(*number).value_or(0) : row_ + 1;
                if (row_ < 1 || row_ > max_rows) {
                    fail_value("numero di riga", number.value_or(""));
                }
                // Starts the count again, so that a first cell without a reference lands in column
                // 1.
                column_ = 0;
                row_depth_ = reader_.depth();
                return true;
            }
            // The worksheet's other sections are skipped whole; only sheetData is entered, which
            // is why the test for a row need not look at its parent.
            if (reader_.depth() == 2 && !reader_.is(Vocabulary::spreadsheet, "sheetData")) {
                reader_.skip_element();
            }
        }
        return false;
    }

    std::int64_t row() const { return row_; }

    // Moves to the row's next cell; false at the row's end. The cell's start tag is current.
    bool next_cell()
    {
        // Stops at the row's own end tag, the first one whose depth is below that of the row.
        for (auto event = reader_.next(); event != Event::end_element || reader_.depth() >= row_depth_;
             event = reader_.next()) {
            if (event != Event::start_element) {
                continue;
            }
            if (reader_.depth() == row_depth_ + 1 && reader_.is(Vocabulary::spreadsheet, "c")) {
                const auto reference = reader_.attribute("r");
                // Only the column of the reference is used, as the row number comes from the row
                // element. A cell without a reference goes right after the previous one: after
                // column 3 comes column 4.
                column_ = reference ? parse_cell_reference(*reference).first : column_ + 1;
                // parse_cell_reference has already checked written references, so this catches
                // cells that are merely counted past the last column.
                if (column_ > max_columns) {
                    fail_value("riferimento di cella", reference.value_or(""));
                }
                return true;
            }
            reader_.skip_element();
        }
        return false;
    }

    std::int64_t column() const { return column_; }
    XmlReader& reader() { return reader_; }

private:
    XmlReader reader_;
    // Both positions count from 1; 0 means that nothing has been read yet.
    std::int64_t row_ = 0;
    std::int64_t column_ = 0;
    std::size_t row_depth_ = 0;
};

}  // namespace

// Gives column and row, both counted from 1: "AB12" gives column 1 * 26 + 2 = 28 and row 12.
// Lower-case letters, dollar signs and anything after the digits are refused.
std::pair<std::int64_t, std::int64_t> parse_cell_reference(std::string_view reference)
{
    std::size_t at = 0;
    std::int64_t column = 0;
    // Base 26 without a zero: Z is 26, AA is 27 and XFD is 16384. Three letters are enough for the
    // last column; a fourth stays unread and fails the check below.
    while (at < reference.size() && at < 3 && reference[at] >= 'A' && reference[at] <= 'Z') {
        column = column * 26 + (reference[at] - 'A' + 1);
        ++at;
    }
    const std::size_t letters = at;
    std::int64_t row = 0;
    // Digits past the largest row are left unread, and so fail the reference like any other byte.
    while (at < reference.size() && is_digit(reference[at]) && row <= max_rows) {
        // The loop stops once the row is past the limit, so the value never exceeds 10485769 and
        // cannot overflow.
        row = row * 10 + (reference[at] - '0');
        ++at;
    }
    // Also refuses a reference with letters only, whose row is still 0, and one with digits only.
    if (letters == 0 || at != reference.size() || column > max_columns || row < 1 || row > max_rows) {
        fail_value("riferimento di cella", reference);
    }
    return {column, row};
}

XlsxReader::XlsxReader(const std::string& path) : archive_(path)
{
    const std::string workbook_part = main_part(archive_);
    const auto relationships = read_relationships(archive_, workbook_part);
    read_workbook(workbook_part);
    std::unordered_map<std::string, std::string> targets;
    for (const auto& relationship : relationships) {
        if (!relationship.external) {
            targets.emplace(relationship.id, relationship.target);
        }
    }
    // A part named by two sheets would be read twice: a workbook listing one part for thousands of
    // sheets would have its reader inflate it for hours.
    std::unordered_map<std::int64_t, const Sheet*> sheet_of_entry;
    for (auto& sheet : sheets_) {
        const auto target = targets.find(sheet.part);
        if (target == targets.end()) {
            throw ReadError("il foglio '" + sheet.name + "' non ha una parte nel pacchetto");
        }
        sheet.part = target->second;
        const std::int64_t entry = archive_.entry(sheet.part);
        if (const auto [other, added] = sheet_of_entry.try_emplace(entry, &sheet); entry >= 0 && !added) {
            throw ReadError("i fogli '" + other->second->name + "' e '" + sheet.name + "' indicano la stessa parte "
                            + sheet.part);
        }
    }
    if (const auto styles = find_target(relationships, "styles")) {
        read_styles(*styles);
    }
    if (const auto shared_strings = find_target(relationships, "sharedStrings")) {
        read_shared_strings(*shared_strings);
    }
}

// Sheets keep their relationship id in `part` until the constructor resolves it.
void XlsxReader::read_workbook(const std::string& workbook_part)
{
    XmlReader reader = open_xml(archive_, workbook_part);
    expect_root(reader, Vocabulary::spreadsheet, "workbook", "una cartella di lavoro Excel");
    HeldText held;
    for (auto event = reader.next(); event != Event::end_of_document; event = reader.next()) {
        if (event != Event::start_element) {
            continue;
        }
        if (reader.depth() == 2 && reader.is(Vocabulary::spreadsheet, "workbookPr")) {
            date1904_ = is_on(reader.attribute("date1904"));
        } else if (reader.depth() == 3 && reader.is(Vocabulary::spreadsheet, "sheet")) {
            // A missing state means visible; every other state, "hidden" and "veryHidden" alike,
            // sets the flag.
            const std::string_view state = reader.attribute("state").value_or("visible");
            sheets_.push_back({std::string(reader.attribute("name").value_or("")),
                               std::string(reader.attribute("id").value_or("")), state != "visible"});
            // The fixed cost per entry makes sheets with empty names count too, so a list of
            // endless entries also reaches the limit.
            held.add(sizeof(Sheet), sheets_.back().name.size() + sheets_.back().part.size());
        } else if (reader.depth() == 2 && !reader.is(Vocabulary::spreadsheet, "sheets")) {
            // The sheets element must be entered, as its children are the entries wanted at depth
            // 3.
            reader.skip_element();
        }
    }
}

void XlsxReader::read_styles(const std::string& styles_part)
{
    XmlReader reader = open_xml(archive_, styles_part);
    std::unordered_map<int, NumberFormatKind> declared;
    HeldText held;
    bool in_cell_formats = false;
    for (auto event = reader.next(); event != Event::end_of_document; event = reader.next()) {
        // An end tag reporting depth 1 closes a section of the style sheet, so the list of cell
        // formats is over.
        if (event == Event::end_element && reader.depth() == 1) {
            in_cell_formats = false;
        }
        if (event != Event::start_element) {
            continue;
        }
        if (reader.depth() == 2) {
            // A cell's style index counts the entries of cellXfs. Other sections hold xf elements
            // too, and taking those in would shift the numbering.
            in_cell_formats = reader.is(Vocabulary::spreadsheet, "cellXfs");
        } else if (reader.depth() == 3 && reader.is(Vocabulary::spreadsheet, "numFmt")) {
            if (const auto id = parse_integer<int>(reader.attribute("numFmtId").value_or(""))) {
                // The format's schema puts numFmts ahead of cellXfs, so one pass is enough: the
                // codes are known by the time the xf entries look them up. When an id is declared
                // twice, the last one counts.
                declared[*id] = classify_format_code(reader.attribute("formatCode").value_or(""));
                held.add(sizeof(std::pair<int, NumberFormatKind>) + sizeof(void*), 0);
            }
        } else if (reader.depth() == 3 && in_cell_formats && reader.is(Vocabulary::spreadsheet, "xf")) {
            // A missing or unreadable id becomes 0, the general format. The entry is still added
            // below, since its position in the list is the index that cells use.
            const int id = parse_integer<int>(reader.attribute("numFmtId").value_or("0")).value_or(0);
            const auto found = declared.find(id);
            style_kinds_.push_back(found != declared.end() ? found->second : builtin_format_kind(id));
            held.add(sizeof(NumberFormatKind), 0);
        }
    }
}

void XlsxReader::read_shared_strings(const std::string& shared_strings_part)
{
    XmlReader reader = open_xml(archive_, shared_strings_part);
    HeldText held;
    for (auto event = reader.next(); event != Event::end_of_document; event = reader.next()) {
        if (event == Event::start_element && reader.depth() == 2 && reader.is(Vocabulary::spreadsheet, "si")) {
            const std::string item = read_string_item(reader);
            // Checked before the text is appended, so shared_text_ itself stays within the limit.
            // Empty items count as well: at 8 bytes each, 8388608 of them fit and the next one
            // fails.
            held.add(sizeof(std::size_t), item.size());
            shared_text_ += item;
            // All strings lie end to end in one buffer, with the end of each noted: "ab", "" and
            // "cde" give "abcde" and the ends 2, 2 and 5. An empty item needs its entry too, or
            // later indexes would shift.
            shared_ends_.push_back(shared_text_.size());
        }
    }
}

std::string_view XlsxReader::shared_string(std::string_view index_text) const
{
    const auto index = parse_integer<std::size_t>(index_text);
    if (!index || *index >= shared_ends_.size()) {
        fail_value("indice di stringa condivisa", index_text);
    }
    // A string begins where the one before it ends. With ends 2, 2 and 5, index 2 begins at 2 and
    // has 5 - 2 = 3 bytes. The result is a view into shared_text_, so cell_value copies it.
    const std::size_t begin = *index == 0 ? 0 : shared_ends_[*index - 1];
    return std::string_view(shared_text_).substr(begin, shared_ends_[*index] - begin);
}

// A style index the workbook does not define falls back to the general format.
NumberFormatKind XlsxReader::style_kind(std::string_view style) const
{
    const auto index = parse_integer<std::size_t>(style);
    if (!index || *index >= style_kinds_.size()) {
        return NumberFormatKind::number;
    }
    return style_kinds_[*index];
}

CellValue XlsxReader::cell_value(StoredType type, NumberFormatKind kind, const std::string& stored) const
{
    if (type == StoredType::shared_string) {
        return std::string(shared_string(stored));
    }
    if (type == StoredType::formula_string || type == StoredType::error || type == StoredType::inline_string) {
        return stored;
    }
    if (type == StoredType::boolean) {
        bool flag = false;
        if (!parse_boolean(stored, flag)) {
            fail_value("valore booleano", stored);
        }
        return flag;
    }
    if (type == StoredType::date) {
        auto date = parse_iso_date(stored);
        if (!date) {
            fail_value("valore di data", stored);
        }
        return *date;
    }
    const Number number = parse_number(stored);
    if (std::holds_alternative<std::monostate>(number)) {
        fail_value("valore numerico", stored);
    }
    const bool whole = std::holds_alternative<std::int64_t>(number);
    if (kind != NumberFormatKind::number) {
        const double serial = whole ? static_cast<double>(std::get<std::int64_t>(number)) : std::get<double>(number);
        if (auto converted = from_serial(serial, kind, date1904_)) {
            return *converted;
        }
    }
    return whole ? CellValue{std::get<std::int64_t>(number)} : CellValue{std::get<double>(number)};
}

std::uint64_t XlsxReader::sheets_size_hint() const
{
    std::uint64_t size = 0;
    for (const auto& sheet : sheets_) {
        // Adds up the sizes the archive declares, so no sheet has to be read for it. The parts
        // must already be resolved, which the constructor has done.
        size += archive_.declared_size(sheet.part);
    }
    return size;
}

void XlsxReader::read_rows(const Sheet& sheet,
                           const std::function<void(std::int64_t row, const std::vector<Cell>& cells)>& visit) const
{
    SheetScanner scanner(archive_, sheet.part);
    std::vector<Cell> cells;
    std::string stored;
    while (scanner.next_row()) {
        cells.clear();
        // A row's texts are all written on its line, whose length they must not pass; a row
        // repeating one shared string in every cell would otherwise copy it thousands of times.
        HeldText held;
        while (scanner.next_cell()) {
            XmlReader& reader = scanner.reader();
            const StoredType type = stored_type(reader.attribute("t"));
            const NumberFormatKind kind = style_kind(reader.attribute("s").value_or("0"));
            const bool inline_string = type == StoredType::inline_string;
            const std::int64_t column = scanner.column();
            bool has_value = false;
            stored.clear();
            const std::size_t cell_depth = reader.depth();
            for (auto event = reader.next(); event != Event::end_element || reader.depth() >= cell_depth;
                 event = reader.next()) {
                if (event != Event::start_element) {
                    continue;
                }
                if (!inline_string && reader.is(Vocabulary::spreadsheet, "v")) {
                    stored.clear();
                    reader.append_element_text(stored);
                    has_value = true;
                } else if (inline_string && reader.is(Vocabulary::spreadsheet, "is")) {
                    stored = read_string_item(reader);
                    has_value = true;
                } else {
                    reader.skip_element();
                }
            }
            const bool empty_number = type != StoredType::formula_string && !inline_string && trimmed(stored).empty();
            cells.push_back({column, has_value && !empty_number ? cell_value(type, kind, stored) : CellValue{}});
            const auto* text = std::get_if<std::string>(&cells.back().value);
            held.add(sizeof(Cell), text != nullptr ? text->size() : 0);
            if (cells.size() > max_columns) {
                throw ReadError("la riga " + std::to_string(scanner.row()) + " ha più celle delle "
                                + std::to_string(max_columns) + " colonne di un foglio");
            }
        }
        if (cells.empty()) {
            continue;
        }
        // Writers store cells in column order; only other rows need sorting, which costs a buffer.
        const bool ordered = std::adjacent_find(cells.begin(), cells.end(),
                                                [](const Cell& a, const Cell& b) { return a.column >= b.column; })
                             == cells.end();
        if (!ordered) {
            std::stable_sort(cells.begin(), cells.end(),
                             [](const Cell& a, const Cell& b) { return a.column < b.column; });
            auto last_of_each = std::unique(cells.rbegin(), cells.rend(),
                                            [](const Cell& a, const Cell& b) { return a.column == b.column; });
            cells.erase(cells.begin(), last_of_each.base());
        }
        visit(scanner.row(), cells);
    }
}

}  // namespace document_processor
