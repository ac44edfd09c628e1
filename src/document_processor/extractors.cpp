#include "document_processor/extractors.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string_view>

#include "common/utf8.h"
#include "document_processor/document_processor.h"
#include "document_processor/docx_reader.h"
#include "document_processor/file_system.h"
#include "document_processor/extraction_pipeline.h"
#include "document_processor/read_error.h"
#include "document_processor/text_limit.h"
#include "document_processor/xlsx_reader.h"

namespace document_processor {

namespace {

constexpr std::string_view first_section_heading = "Introduzione/Inizio Documento";

// Runs one extraction and turns any reader failure into the document's one error message.
template <typename Extract>
DocumentStats extract(const std::string& filepath, std::string_view error_prefix, const char* type, Extract read)
{
    DocumentStats stats;
    stats.filename = base_name(filepath);
    stats.type = type;
    stats.filepath = filepath;
    try {
        require_regular_file(filepath);
        read(stats);
    } catch (const ReadError& error) {
        throw ExtractionError(std::string(error_prefix) + stats.filename + ": " + error.what());
    } catch (const std::bad_alloc&) {
        throw ExtractionError(std::string(error_prefix) + stats.filename + ": memoria insufficiente");
    }
    return stats;
}

void end_if_stopped(const std::atomic<bool>* stop)
{
    if (stop != nullptr && stop->load(std::memory_order_relaxed)) {
        throw ExtractionStopped();
    }
}

void append_all(std::string& out, std::initializer_list<std::string_view> pieces)
{
    for (const auto piece : pieces) {
        out += piece;
    }
    check_text_size(out.size());
}

// The text is sized once from the stored size of the document, which is most often larger than the
// text: a string that grows holds its old and its new copy at once, and the old copies it frees
// stay with the process. Room reserved and never written costs address space, not memory. The
// size comes from the file, so it only sizes a reservation, and never beyond the most text a
// document may have.
void reserve_text(std::string& text, std::uint64_t stored_size)
{
    text.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(stored_size, max_text_size)));
}

// Most paragraphs need no trimming; the check spares decoding them twice.
std::string_view trimmed(std::string_view text)
{
    const auto is_ascii_graphic = [](char c) { return c > ' ' && c < 0x7F; };
    if (!text.empty() && is_ascii_graphic(text.front()) && is_ascii_graphic(text.back())) {
        return text;
    }
    return utf8::trim(text);
}

bool is_heading(std::string_view style_name) { return style_name.starts_with("Heading") || style_name == "Title"; }

constexpr std::string_view cell_separator = " | ";

// The row's values from column A to its own last cell; cells are ordered by column.
void append_row_text(std::string& out, const std::vector<Cell>& cells)
{
    auto cell = cells.begin();
    for (std::int64_t column = 1; column <= cells.back().column; ++column) {
        if (column > 1) {
            out += cell_separator;
        }
        if (cell->column == column) {
            append_cell_text(out, cell->value);
            ++cell;
        }
    }
}

// A row line already written: where its line break stands and the column of its last cell.
struct WrittenRow {
    std::size_t line_break;
    std::int64_t last_column;
};

// Every row carries one value per column up to the sheet's last used column, which is known only
// at the sheet's end: the rows written shorter get their empty values then, in place, moving the
// text once from the back. Returns the characters added.
std::int64_t pad_rows(std::string& text, const std::vector<WrittenRow>& rows, std::int64_t last_column)
{
    std::size_t added = 0;
    for (const auto& row : rows) {
        added += static_cast<std::size_t>(last_column - row.last_column) * cell_separator.size();
    }
    if (added == 0) {
        return 0;
    }
    check_text_size(text.size() + added);
    std::size_t unmoved_end = text.size();
    text.resize(text.size() + added);
    std::size_t shift = added;
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        std::memmove(text.data() + row->line_break + shift, text.data() + row->line_break,
                     unmoved_end - row->line_break);
        for (std::int64_t column = row->last_column; column < last_column; ++column) {
            shift -= cell_separator.size();
            text.replace(row->line_break + shift, cell_separator.size(), cell_separator);
        }
        unmoved_end = row->line_break;
    }
    return static_cast<std::int64_t>(added);
}

std::pair<std::string, DocumentStats> with_text(DocumentStats stats)
{
    std::string text = stats.text;
    return {std::move(text), std::move(stats)};
}

}  // namespace

DocumentStats read_docx_document(const std::string& filepath, const std::atomic<bool>* stop)
{
    return extract(filepath, "Errore nella lettura del Word ", "Word (DOCX)", [&filepath, stop](DocumentStats& stats) {
        const DocxReader docx(filepath);
        reserve_text(stats.text, docx.body_size_hint());
        std::string heading(first_section_heading);
        const auto count_text = [&stats](std::string_view text) {
            stats.char_count += static_cast<std::int64_t>(utf8::length(text));
        };
        DocxVisitor visit;
        visit.paragraph = [&](std::string_view paragraph_text, std::string_view style_name) {
            end_if_stopped(stop);
            const std::string_view text = trimmed(paragraph_text);
            if (text.empty()) {
                return;
            }
            ++stats.pages_or_sections;
            count_text(text);
            if (is_heading(style_name)) {
                heading = text;
                append_all(stats.text, {"\n--- SEZIONE: '", heading, "' IN ", stats.filename, " ---\n"});
            } else {
                append_all(stats.text, {"[", stats.filename, " - Sezione: '", heading, "', Paragrafo ",
                                        std::to_string(stats.pages_or_sections), "]: ", text, "\n"});
            }
        };
        visit.table_row = [&](std::int64_t table, std::int64_t row, const std::vector<std::string>& cells) {
            end_if_stopped(stop);
            if (std::all_of(cells.begin(), cells.end(), [](const std::string& cell) { return cell.empty(); })) {
                return;
            }
            append_all(stats.text, {"[", stats.filename, " - Sezione: '", heading, "', Tabella ", std::to_string(table),
                                    ", Riga ", std::to_string(row), "]: "});
            const std::size_t row_text_start = stats.text.size();
            for (std::size_t cell = 0; cell < cells.size(); ++cell) {
                append_all(stats.text, {cell > 0 ? cell_separator : std::string_view(), cells[cell]});
            }
            count_text(std::string_view(stats.text).substr(row_text_start));
            append_all(stats.text, {"\n"});
        };
        visit.box_paragraph = [&](std::int64_t box, std::string_view paragraph_text) {
            end_if_stopped(stop);
            const std::string_view text = trimmed(paragraph_text);
            if (text.empty()) {
                return;
            }
            count_text(text);
            append_all(stats.text, {"[", stats.filename, " - Sezione: '", heading, "', Riquadro ", std::to_string(box),
                                    "]: ", text, "\n"});
        };
        visit.note = [&](NoteKind kind, std::string_view number, std::string_view text) {
            end_if_stopped(stop);
            count_text(text);
            append_all(stats.text, {"[", stats.filename, kind == NoteKind::footnote ? " - Nota " : " - Nota finale ",
                                    number, "]: ", text, "\n"});
        };
        stats.tables = docx.read(visit);
        const CoreProperties core = docx.core_properties();
        set_publication_date(stats, detect_publication_date(filepath, stats.text, nullptr, &core));
    });
}

DocumentStats read_excel_document(const std::string& filepath, const std::atomic<bool>* stop)
{
    return extract(
        filepath, "Errore nella lettura dell'Excel ", "Excel (XLSX)", [&filepath, stop](DocumentStats& stats) {
            const XlsxReader workbook(filepath);
            reserve_text(stats.text, workbook.sheets_size_hint());
            std::vector<WrittenRow> written_rows;
            for (const auto& sheet : workbook.sheets()) {
                ++stats.pages_or_sections;
                append_all(stats.text, {"\n--- INIZIO FOGLIO EXCEL: '", sheet.name, "' IN ", stats.filename, " ---\n"});
                std::int64_t last_column = 0;
                written_rows.clear();
                workbook.read_rows(sheet, [&](std::int64_t row, const std::vector<Cell>& cells) {
                    end_if_stopped(stop);
                    last_column = std::max(last_column, cells.back().column);
                    if (std::none_of(cells.begin(), cells.end(),
                                     [](const Cell& cell) { return counts_as_set(cell.value); })) {
                        return;
                    }
                    append_all(stats.text, {"[Riga ", std::to_string(row), "]: "});
                    const std::size_t row_text_start = stats.text.size();
                    append_row_text(stats.text, cells);
                    stats.char_count += static_cast<std::int64_t>(
                        utf8::length(std::string_view(stats.text).substr(row_text_start)));
                    stats.text += '\n';
                    check_text_size(stats.text.size());
                    written_rows.push_back({stats.text.size() - 1, cells.back().column});
                });
                stats.char_count += pad_rows(stats.text, written_rows, last_column);
                append_all(stats.text, {"--- FINE FOGLIO EXCEL: '", sheet.name, "' IN ", stats.filename, " ---\n"});
            }
            const auto modified = modification_date(filepath);
            set_publication_date(stats, modified ? PublicationDate{*modified, DateSource::file_time, {}, 0}
                                                 : PublicationDate{"Non rilevata", DateSource::none, {}, 0});
        });
}

std::pair<std::string, DocumentStats> extract_pdf_text(const std::string& filepath, const ExtractionOptions& options)
{
    const std::vector<DocumentJob> job{{&filepath, DocumentKind::pdf, 0}};
    return with_text(std::move(read_jobs(job, options).front()));
}

std::pair<std::string, DocumentStats> extract_docx_text(const std::string& filepath)
{
    return with_text(read_docx_document(filepath));
}

std::pair<std::string, DocumentStats> extract_excel_text(const std::string& filepath)
{
    return with_text(read_excel_document(filepath));
}

}  // namespace document_processor
