#include "passages/pages.h"

#include <algorithm>
#include <string_view>

namespace passages {

namespace {

using document_processor::DocumentStats;

bool starts_line(std::string_view text, std::size_t at) { return at == 0 || text[at - 1] == '\n'; }

// The end of the line that starts at `at`, past its line break (or the end of the text).
std::size_t line_end(std::string_view text, std::size_t at)
{
    const std::size_t found = text.find('\n', at);
    return found == std::string_view::npos ? text.size() : found + 1;
}

struct Splitter {
    const DocumentStats& document;
    std::size_t index;
    std::vector<Page> pages;

    void add(std::string text) { pages.push_back({index, static_cast<int>(pages.size()) + 1, std::move(text)}); }
};

// "\n--- INIZIO PAGINA {n} DI {f} ---\n{page}\n--- FINE PAGINA {n} DI {f} ---\n", one after another.
bool split_pdf(std::string_view text, Splitter& out)
{
    const std::string& name = out.document.filename;
    std::size_t at = 0;
    for (int number = 1; at < text.size(); ++number) {
        const std::string start = "\n--- INIZIO PAGINA " + std::to_string(number) + " DI " + name + " ---\n";
        const std::string end = "\n--- FINE PAGINA " + std::to_string(number) + " DI " + name + " ---\n";
        if (text.compare(at, start.size(), start) != 0) {
            return false;
        }
        const std::size_t found = text.find(end, at + start.size());
        if (found == std::string_view::npos) {
            return false;
        }
        const std::size_t next = found + end.size();
        out.add(std::string(text.substr(at, next - at)));
        at = next;
    }
    return true;
}

// Heading lines "\n--- SEZIONE: '{h}' IN {f} ---\n" open sections; paragraph lines "[{f} - Sezione: ...".
bool split_docx(std::string_view text, Splitter& out)
{
    const std::string& name = out.document.filename;
    const std::string heading_start = "\n--- SEZIONE: '";
    const std::string heading_end = "' IN " + name + " ---\n";
    const std::string paragraph_start = "[" + name + " - Sezione: '";

    const auto heading_at = [&](std::size_t at) {
        if (!starts_line(text, at) || text.compare(at, heading_start.size(), heading_start) != 0) {
            return std::size_t{0};
        }
        const std::size_t end = line_end(text, at + 1);
        const std::size_t tail = end - heading_end.size();
        return end - at >= heading_start.size() + heading_end.size()
                       && text.compare(tail, heading_end.size(), heading_end) == 0
                   ? end
                   : std::size_t{0};
    };

    std::vector<std::size_t> section_starts{0};
    for (std::size_t at = text.find(heading_start); at != std::string_view::npos;
         at = text.find(heading_start, at + 1)) {
        if (at != 0 && heading_at(at) != 0) {
            section_starts.push_back(at);
        }
    }
    section_starts.push_back(text.size());

    for (std::size_t s = 0; s + 1 < section_starts.size(); ++s) {
        const std::size_t begin = section_starts[s];
        const std::size_t end = section_starts[s + 1];
        if (begin == end) {
            continue;
        }
        const std::size_t heading_line_end = heading_at(begin);
        if (s > 0 && heading_line_end == 0) {
            return false;
        }
        const std::string_view heading = text.substr(begin, heading_line_end - begin);
        // A long section goes in pieces cut where a paragraph line starts.
        const std::size_t first_paragraph = heading_line_end == 0 ? begin : heading_line_end;
        std::size_t piece = begin;
        std::size_t at = first_paragraph;
        while (at < end) {
            std::size_t next = text.find(paragraph_start, at + 1);
            while (next < end && !starts_line(text, next)) {
                next = text.find(paragraph_start, next + 1);
            }
            if (next > end) {
                next = end;
            }
            if (next - piece > longest_section && at > std::max(piece, first_paragraph)) {
                std::string page = piece == begin ? std::string() : std::string(heading);
                page.append(text.substr(piece, at - piece));
                out.add(std::move(page));
                piece = at;
            }
            at = next;
        }
        std::string page = piece == begin ? std::string() : std::string(heading);
        page.append(text.substr(piece, end - piece));
        out.add(std::move(page));
    }
    return true;
}

// Each sheet between "\n--- INIZIO FOGLIO EXCEL: '{s}' IN {f} ---\n" and "--- FINE FOGLIO EXCEL: ...",
// its rows "[Riga {r}]: ..." taken a block at a time, every block between the sheet's two lines.
bool split_xlsx(std::string_view text, Splitter& out)
{
    const std::string& name = out.document.filename;
    const std::string sheet_start = "\n--- INIZIO FOGLIO EXCEL: '";
    const std::string sheet_tail = "' IN " + name + " ---\n";
    std::size_t at = 0;
    while (at < text.size()) {
        if (text.compare(at, sheet_start.size(), sheet_start) != 0) {
            return false;
        }
        const std::size_t rows_begin = line_end(text, at + 1);
        const std::string_view start_line = text.substr(at, rows_begin - at);
        if (!start_line.ends_with(sheet_tail)) {
            return false;
        }
        const std::string_view sheet_name = start_line.substr(sheet_start.size(), start_line.size() - sheet_start.size()
                                                                                      - sheet_tail.size());
        const std::string end_line = "--- FINE FOGLIO EXCEL: '" + std::string(sheet_name) + sheet_tail;
        std::size_t rows_end = rows_begin;
        while (rows_end < text.size() && text.compare(rows_end, end_line.size(), end_line) != 0) {
            rows_end = line_end(text, rows_end);
        }
        if (rows_end >= text.size()) {
            return false;
        }
        std::size_t block = rows_begin;
        int rows = 0;
        for (std::size_t row = rows_begin; row < rows_end; row = line_end(text, row)) {
            // A cell's own line breaks continue its row.
            if (text.compare(row, 6, "[Riga ") != 0) {
                continue;
            }
            if (rows == rows_per_sheet_block) {
                out.add(std::string(start_line).append(text.substr(block, row - block)).append(end_line));
                block = row;
                rows = 0;
            }
            ++rows;
        }
        out.add(std::string(start_line).append(text.substr(block, rows_end - block)).append(end_line));
        at = rows_end + end_line.size();
        if (at < text.size() && text[at] != '\n') {
            return false;
        }
    }
    return true;
}

}  // namespace

std::vector<Page> split_document(const DocumentStats& document, std::size_t index)
{
    Splitter splitter{document, index, {}};
    const std::string_view text = document.text;
    bool split = false;
    if (document.type == "PDF") {
        split = split_pdf(text, splitter);
    } else if (document.type == "Word (DOCX)") {
        split = split_docx(text, splitter);
    } else if (document.type == "Excel (XLSX)") {
        split = split_xlsx(text, splitter);
    }
    if (!split || splitter.pages.empty()) {
        splitter.pages.clear();
        splitter.add(document.text);
    }
    return std::move(splitter.pages);
}

std::vector<Page> split_documents(const std::vector<DocumentStats>& documents)
{
    std::vector<Page> pages;
    for (std::size_t index = 0; index < documents.size(); ++index) {
        for (Page& page : split_document(documents[index], index)) {
            pages.push_back(std::move(page));
        }
    }
    return pages;
}

}  // namespace passages
