#include "hostile_documents.h"

#include <zlib.h>

#include <stdexcept>

#include "fixtures.h"

namespace fixtures {

namespace {

const std::string w = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
const std::string s = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const std::string docx_start = R"(<w:document xmlns:w=")" + w + R"("><w:body>)";
const std::string sheet_start = R"(<worksheet xmlns=")" + s + R"("><sheetData>)";

std::string repeated(const std::string& piece, std::size_t times)
{
    std::string out;
    out.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i) {
        out += piece;
    }
    return out;
}

// A raw deflate stream of `prefix` then `times` copies of `chunk`. Each copy is compressed once:
// after a full flush the compressor starts afresh, so the same compressed block can stand for
// every copy, and gibibytes of content cost a few megabytes and no time to build.
std::string deflated_repeats(const std::string& prefix, const std::string& chunk, std::size_t times)
{
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) != Z_OK) {
        throw std::runtime_error("deflateInit2 failed");
    }
    const auto compress = [&stream](const std::string& input, int flush) {
        std::string out(deflateBound(&stream, input.size()) + 64, '\0');
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
        stream.avail_in = static_cast<uInt>(input.size());
        stream.next_out = reinterpret_cast<Bytef*>(out.data());
        stream.avail_out = static_cast<uInt>(out.size());
        deflate(&stream, flush);
        out.resize(out.size() - stream.avail_out);
        return out;
    };
    std::string out = compress(prefix, Z_FULL_FLUSH);
    out += repeated(compress(chunk, Z_FULL_FLUSH), times);
    out += compress("", Z_FINISH);
    deflateEnd(&stream);
    return out;
}

struct RawEntry {
    std::string name;
    std::string data;  // as stored
    std::uint16_t method = 0;
    std::uint32_t crc = 0;
    std::uint32_t size = 0;  // claimed, inflated
};

std::uint32_t checksum(const std::string& bytes)
{
    return static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

// A part whose prefix is followed by `times` mebibytes of `filler`, with its true size and checksum.
RawEntry bomb(const std::string& name, const std::string& prefix, char filler, std::size_t times)
{
    const std::string chunk(1 << 20, filler);
    const uLong chunk_checksum = checksum(chunk);
    uLong crc = checksum(prefix);
    for (std::size_t i = 0; i < times; ++i) {
        crc = crc32_combine(crc, chunk_checksum, static_cast<z_off_t>(chunk.size()));
    }
    return {name, deflated_repeats(prefix, chunk, times), 8, static_cast<std::uint32_t>(crc),
            static_cast<std::uint32_t>(prefix.size() + times * chunk.size())};
}

// The same part claiming a kilobyte, as a bomb does to pass a check of the sizes it claims.
RawEntry lying(RawEntry entry)
{
    entry.size = 1024;
    return entry;
}

// Little-endian; bytes past the value's eight are zero.
void put(std::string& out, std::uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) {
        out += static_cast<char>(i < 8 ? value >> (8 * i) & 0xFF : 0);
    }
}

RawEntry stored(const std::string& name, const std::string& content)
{
    return {name, content, 0, checksum(content), static_cast<std::uint32_t>(content.size())};
}

// A zip archive written field by field, so that an entry can hold any deflate stream and claim
// any size; `claimed_entries` overrides the count in the end record.
std::string raw_zip(const std::vector<RawEntry>& entries, std::uint16_t claimed_entries = 0)
{
    std::string out;
    std::string directory;
    for (const auto& entry : entries) {
        const std::size_t offset = out.size();
        for (std::string* header : {&out, &directory}) {
            const bool central = header == &directory;
            put(*header, central ? 0x02014b50 : 0x04034b50, 4);
            if (central) {
                put(*header, 20, 2);
            }
            put(*header, 20, 2);
            put(*header, 0, 2);
            put(*header, entry.method, 2);
            put(*header, 0, 4);
            put(*header, entry.crc, 4);
            put(*header, entry.data.size(), 4);
            put(*header, entry.size, 4);
            put(*header, entry.name.size(), 2);
            put(*header, 0, 2);
            if (central) {
                put(*header, 0, 10);
                put(*header, offset, 4);
            }
            *header += entry.name;
        }
        out += entry.data;
    }
    const std::size_t directory_offset = out.size();
    out += directory;
    const std::uint16_t count = claimed_entries != 0 ? claimed_entries : static_cast<std::uint16_t>(entries.size());
    put(out, 0x06054b50, 4);
    put(out, 0, 4);
    put(out, count, 2);
    put(out, count, 2);
    put(out, directory.size(), 4);
    put(out, directory_offset, 4);
    put(out, 0, 2);
    return out;
}

// The parts of a small DOCX, its body part replaced by `body_part`.
std::vector<RawEntry> docx_with(const RawEntry& body_part)
{
    std::vector<RawEntry> entries;
    for (const auto& [name, content] : docx_parts("", "")) {
        entries.push_back(name == "word/document.xml" ? body_part : stored(name, content));
    }
    return entries;
}

std::vector<RawEntry> xlsx_with(const RawEntry& sheet_part)
{
    std::vector<RawEntry> entries;
    for (const auto& [name, content] : xlsx_parts({{"Foglio", "", "", ""}}, "", "")) {
        entries.push_back(name == sheet_part.name ? sheet_part : stored(name, content));
    }
    return entries;
}

std::function<void(const std::string&)> zip_of(std::function<std::vector<RawEntry>()> entries)
{
    return [entries](const std::string& path) { write_file(path, raw_zip(entries())); };
}

std::function<void(const std::string&)> xlsx_of(std::vector<SheetFixture> sheets, std::string shared_strings = "")
{
    return
        [sheets, shared_strings](const std::string& path) { write_zip(path, xlsx_parts(sheets, shared_strings, "")); };
}

std::function<void(const std::string&)> docx_of(std::string body, std::string styles = "")
{
    return [body, styles](const std::string& path) { write_zip(path, docx_parts(body, styles)); };
}

const std::string laughs = [] {
    std::string entities = R"(<!ENTITY lol0 "lol">)";
    for (int level = 1; level < 10; ++level) {
        entities += "<!ENTITY lol" + std::to_string(level) + " \""
                    + repeated("&lol" + std::to_string(level - 1) + ";", 10) + "\">";
    }
    return "<?xml version=\"1.0\"?><!DOCTYPE lolz [" + entities + "]>";
}();

std::string nested(const std::string& element, int depth)
{
    return repeated("<" + element + ">", static_cast<std::size_t>(depth))
           + repeated("</" + element + ">", static_cast<std::size_t>(depth));
}

std::string paragraph(const std::string& text, const std::string& style = "")
{
    const std::string properties = style.empty() ? "" : R"(<w:pPr><w:pStyle w:val=")" + style + R"("/></w:pPr>)";
    return "<w:p>" + properties + "<w:r><w:t>" + text + "</w:t></w:r></w:p>";
}

std::string cell_row(int row, const std::string& cells)
{
    return "<row r=\"" + std::to_string(row) + "\">" + cells + "</row>";
}

std::string rows_with_far_cells(int rows)
{
    std::string out;
    for (int row = 1; row <= rows; ++row) {
        out += cell_row(row, "<c r=\"XFD" + std::to_string(row) + "\"><v>1</v></c>");
    }
    return out;
}

std::string rows_to_pad(int rows)
{
    std::string out;
    for (int row = 1; row < rows; ++row) {
        out += cell_row(row, "<c r=\"A" + std::to_string(row) + "\"><v>1</v></c>");
    }
    return out + cell_row(rows, "<c r=\"XFD" + std::to_string(rows) + "\"><v>1</v></c>");
}

std::vector<SheetFixture> sheets(int count, const std::string& sheet_data)
{
    std::vector<SheetFixture> list;
    for (int i = 1; i <= count; ++i) {
        list.push_back({"F" + std::to_string(i), sheet_data, "", ""});
    }
    return list;
}

// A workbook whose every sheet names the first sheet's part, which holds a mebibyte of comment.
void write_one_part_many_times(const std::string& path)
{
    constexpr int sheet_count = 10000;
    Parts parts = xlsx_parts(sheets(sheet_count, ""), "", "");
    for (auto& [name, content] : parts) {
        if (name == "xl/worksheets/sheet1.xml") {
            content = sheet_start + "</sheetData><!--" + std::string(1 << 20, ' ') + "--></worksheet>";
        } else if (name == "xl/_rels/workbook.xml.rels") {
            content = R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)";
            for (int sheet = 1; sheet <= sheet_count; ++sheet) {
                content +=
                    R"(<Relationship Id="rIdSheet)" + std::to_string(sheet)
                    + R"(" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" )"
                      R"(Target="worksheets/sheet1.xml"/>)";
            }
            content += "</Relationships>";
        }
    }
    std::erase_if(parts, [](const auto& part) {
        return part.first.starts_with("xl/worksheets/") && part.first != "xl/worksheets/sheet1.xml";
    });
    write_zip(path, parts);
}

void write_many_entries(const std::string& path)
{
    Parts parts = docx_parts(paragraph("Unico paragrafo"), "");
    for (int i = 0; i < 20000; ++i) {
        parts.emplace_back("media/voce" + std::to_string(i) + ".bin", "");
    }
    write_zip(path, parts);
}

std::string looping_pdf(const std::string& pages)
{
    return pdf_file(
        {"<< /Type /Catalog /Pages 2 0 R >>", pages, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] >>"});
}

const std::string cap = std::to_string(std::uint64_t{1} << 30);
const std::string text_cap = "il testo supera il limite di " + std::to_string(64 << 20) + " byte";

}  // namespace

const std::vector<HostileDocument>& hostile_documents()
{
    static const std::vector<HostileDocument> documents{
        {"bomba.docx", "la parte word/document.xml decompressa supera il limite di " + cap + " byte", 0, 0,
         zip_of([] { return docx_with(bomb("word/document.xml", docx_start + "<w:p><w:r><w:t>", 'a', 3072)); })},
        {"bomba bugiarda.docx", "la parte word/document.xml è danneggiata (decompressa supera i 1024 byte dichiarati)",
         0, 0, zip_of([] { return docx_with(lying(bomb("word/document.xml", docx_start + "<!--", '\0', 4096))); })},
        {"bomba di testo.docx", text_cap, 0, 0,
         zip_of([] { return docx_with(bomb("word/document.xml", docx_start + "<w:p><w:r><w:t>", 'a', 1000)); })},
        {"bomba.xlsx", "la parte xl/worksheets/sheet1.xml decompressa supera il limite di " + cap + " byte", 0, 0,
         zip_of([] { return xlsx_with(bomb("xl/worksheets/sheet1.xml", sheet_start + "<!--", '\0', 3072)); })},
        {"bomba bugiarda.xlsx",
         "la parte xl/worksheets/sheet1.xml è danneggiata (decompressa supera i 1024 byte dichiarati)", 0, 0,
         zip_of([] { return xlsx_with(lying(bomb("xl/worksheets/sheet1.xml", sheet_start + "<!--", '\0', 4096))); })},
        {"un foglio ripetuto.xlsx", "i fogli 'F1' e 'F2' indicano la stessa parte xl/worksheets/sheet1.xml", 0, 0,
         write_one_part_many_times},
        {"risate.docx",
         "XML non valido nella parte word/document.xml: le dichiarazioni di tipo di documento non sono ammesse", 0, 0,
         zip_of([] {
             return docx_with(
                 stored("word/document.xml", laughs + docx_start + paragraph("&lol9;") + "</w:body></w:document>"));
         })},
        {"risate.xlsx",
         "XML non valido nella parte xl/worksheets/sheet1.xml: le dichiarazioni di tipo di documento non sono ammesse",
         0, 0, zip_of([] {
             return xlsx_with(stored("xl/worksheets/sheet1.xml", laughs + sheet_start + "</sheetData></worksheet>"));
         })},
        {"annidato.docx", "XML non valido nella parte word/document.xml: elementi annidati troppo in profondità", 0, 0,
         docx_of(nested("w:sdt", 100000))},
        {"annidato.xlsx", "XML non valido nella parte xl/worksheets/sheet1.xml: elementi annidati troppo in profondità",
         0, 0, xlsx_of({{"F", cell_row(1, "<c r=\"A1\">" + nested("x", 100000) + "</c>"), "", ""}})},
        {"tabelle annidate.docx", "", 0, 3300,
         docx_of(repeated("<w:tbl><w:tr><w:tc>" + paragraph("x"), 3300) + repeated("</w:tc></w:tr></w:tbl>", 3300))},
        {"riquadri annidati.docx", "", 1, 2400,
         docx_of(repeated("<w:p><w:r><w:t>x</w:t><w:pict><w:txbxContent>", 2400)
                 + repeated("</w:txbxContent></w:pict></w:r></w:p>", 2400))},
        {"voci.docx", "", 1, 15, write_many_entries},
        {"fogli.xlsx", "", 5000, 5000, xlsx_of(sheets(5000, cell_row(1, R"(<c r="A1"><v>7</v></c>)")))},
        {"elenco falso.docx", "il file non è un pacchetto zip leggibile (Zip archive inconsistent)", 0, 0,
         [](const std::string& path) { write_file(path, raw_zip(docx_with(stored("word/document.xml", "")), 65535)); }},
        {"angolo.xlsx", "", 1, 16383 * 3 + 1,
         xlsx_of({{"F", cell_row(1048576, R"(<c r="XFD1048576"><v>1</v></c>)"), "",
                   R"(<dimension ref="A1:XFD1048576"/>)"}})},
        {"righe lontane.xlsx", text_cap, 0, 0, xlsx_of({{"F", rows_with_far_cells(2000), "", ""}})},
        {"righe da colmare.xlsx", text_cap, 0, 0, xlsx_of({{"F", rows_to_pad(2000), "", ""}})},
        {"stringa ripetuta.xlsx", text_cap, 0, 0,
         xlsx_of({{"F", cell_row(1, repeated(R"(<c t="s"><v>0</v></c>)", 16)), "", ""}},
                 "<si><t>" + std::string(8 << 20, 'x') + "</t></si>")},
        {"titolo ripetuto.docx", text_cap, 0, 0,
         docx_of(paragraph(std::string(1 << 20, 'x'), "Titolo1") + repeated(paragraph("x"), 100),
                 R"(<w:style w:type="paragraph" w:styleId="Titolo1"><w:name w:val="heading 1"/></w:style>)")},
        {"ciclo.pdf", "la pagina 1 non è leggibile (error: Loop in Pages tree)", 0, 0,
         [](const std::string& path) { write_file(path, looping_pdf("<< /Type /Pages /Kids [2 0 R] /Count 1 >>")); }},
        {"conteggio.pdf",
         "l'albero delle pagine è danneggiato (error: Page count (1000000000) larger than number of objects (4))", 0, 0,
         [](const std::string& path) {
             write_file(path, looping_pdf("<< /Type /Pages /Kids [3 0 R 2 0 R] /Count 1000000000 >>"));
         }},
    };
    return documents;
}

}  // namespace fixtures
