#include "fixtures.h"

#include <zip.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace fixtures {

// mkdtemp replaces the six X's in the string's own buffer and creates the directory in the same
// step, so test runs at the same time get different ones.
TempDir::TempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "veltaris-docproc-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    directory_ = pattern;
}

TempDir::~TempDir() { std::filesystem::remove_all(directory_); }

// Works in place from left to right; `from` must hold at least one character.
void replace_all(std::string& text, const std::string& from, const std::string& to)
{
    // The search resumes behind the inserted text, so a `to` that contains `from` is not replaced
    // again: "a" to "aa" turns "aba" into "aabaa".
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

void write_file(const std::string& path, const std::string& content)
{
    std::ofstream out(path, std::ios::binary);
    out << content;
    // A failed open leaves the stream failed and the write without effect, so this one test covers
    // both.
    if (!out) {
        throw std::runtime_error("cannot write " + path);
    }
}

std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses keep this from parsing as a function declaration. The iterators read
    // the buffer and leave the stream's state alone, so the test below catches a failed open,
    // while an empty file gives an empty string.
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in) {
        throw std::runtime_error("cannot read " + path);
    }
    return content;
}

void write_zip(const std::string& path, const Parts& parts)
{
    int error = 0;
    // ZIP_TRUNCATE discards the entries of an archive already at this path.
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (archive == nullptr) {
        throw std::runtime_error("cannot create " + path);
    }
    for (const auto& [name, content] : parts) {
        // libzip copies the data only when the archive is closed, so it must stay alive until then.
        zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
        // With ZIP_FL_OVERWRITE a repeated name replaces the earlier entry, so a part appended to
        // the list overrides one of the same name.
        if (source == nullptr || zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE) < 0) {
            // zip_file_add takes over the source only when it succeeds; after a failure it must be
            // freed here. A null source is accepted.
            zip_source_free(source);
            zip_discard(archive);
            throw std::runtime_error("cannot add " + name);
        }
    }
    // The file is written at this point. A failed close leaves the archive open, so it still has
    // to be discarded.
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        throw std::runtime_error("cannot write " + path);
    }
}

namespace {

const std::string xml_declaration = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
                                    "\n";

std::string package_relationships(const std::string& main_part, bool with_core)
{
    std::string rels =
        xml_declaration
        + R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
          R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target=")"
        + main_part + R"("/>)";
    if (with_core) {
        rels +=
            R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties" Target="docProps/core.xml"/>)";
    }
    return rels + "</Relationships>";
}

}  // namespace

Parts docx_parts(const std::string& body, const std::string& styles, const std::string& core_properties)
{
    const std::string w = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
    const std::string styles_relationship =
        R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)";
    Parts parts{
        {"[Content_Types].xml",
         xml_declaration + R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>)"},
        {"_rels/.rels", package_relationships("word/document.xml", !core_properties.empty())},
        {"word/_rels/document.xml.rels",
         xml_declaration + R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
             + (styles.empty() ? "" : styles_relationship) + "</Relationships>"},
        {"word/document.xml",
         xml_declaration + R"(<w:document xmlns:w=")" + w + R"("><w:body>)" + body + "</w:body></w:document>"},
    };
    if (!styles.empty()) {
        parts.emplace_back("word/styles.xml",
                           xml_declaration + R"(<w:styles xmlns:w=")" + w + R"(">)" + styles + "</w:styles>");
    }
    if (!core_properties.empty()) {
        parts.emplace_back("docProps/core.xml", core_properties);
    }
    return parts;
}

Parts docx_parts(const std::string& body, const std::string& styles, const DocxNoteParts& notes)
{
    const std::string w = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
    Parts parts = docx_parts(body, styles);
    std::string relationships;
    for (const auto& [name, content] :
         {std::pair{"footnotes", &notes.footnotes}, {"endnotes", &notes.endnotes}, {"settings", &notes.settings}}) {
        if (content->empty()) {
            continue;
        }
        relationships += R"(<Relationship Id="rId)" + std::string(name)
                         + R"(" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/)" + name
                         + R"(" Target=")" + name + R"(.xml"/>)";
        parts.emplace_back("word/" + std::string(name) + ".xml", xml_declaration + "<w:" + name + R"( xmlns:w=")" + w
                                                                     + R"(">)" + *content + "</w:" + name + ">");
    }
    for (auto& [name, content] : parts) {
        if (name == "word/_rels/document.xml.rels") {
            replace_all(content, "</Relationships>", relationships + "</Relationships>");
        }
    }
    return parts;
}

Parts xlsx_parts(const std::vector<SheetFixture>& sheets, const std::string& shared_strings, const std::string& styles,
                 const std::string& workbook_properties)
{
    const std::string s = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    const std::string r = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    std::string sheet_list;
    std::string relationships =
        xml_declaration
        + R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
          R"(<Relationship Id="rIdStyles" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)"
          R"(<Relationship Id="rIdStrings" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="/xl/sharedStrings.xml"/>)";
    Parts parts{
        {"[Content_Types].xml",
         xml_declaration + R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>)"},
        {"_rels/.rels", package_relationships("xl/workbook.xml", false)},
        {"xl/sharedStrings.xml", xml_declaration + R"(<sst xmlns=")" + s + R"(">)" + shared_strings + "</sst>"},
        {"xl/styles.xml", xml_declaration + R"(<styleSheet xmlns=")" + s + R"(">)" + styles + "</styleSheet>"},
    };
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        const std::string number = std::to_string(i + 1);
        sheet_list += R"(<sheet name=")" + sheets[i].name + R"(" sheetId=")" + number + R"(" r:id="rIdSheet)" + number
                      + "\" " + sheets[i].sheet_attributes + "/>";
        relationships +=
            R"(<Relationship Id="rIdSheet)" + number
            + R"(" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet)"
            + number + R"(.xml"/>)";
        parts.emplace_back("xl/worksheets/sheet" + number + ".xml",
                           xml_declaration + R"(<worksheet xmlns=")" + s + R"(">)" + sheets[i].before_sheet_data
                               + "<sheetData>" + sheets[i].sheet_data + "</sheetData></worksheet>");
    }
    parts.emplace_back("xl/_rels/workbook.xml.rels", relationships + "</Relationships>");
    parts.emplace_back("xl/workbook.xml", xml_declaration + R"(<workbook xmlns=")" + s + R"(" xmlns:r=")" + r + R"(">)"
                                              + workbook_properties + "<sheets>" + sheet_list + "</sheets></workbook>");
    return parts;
}

std::string pdf(const std::vector<std::string>& page_contents, const std::string& info,
                const std::string& trailer_extra)
{
    std::vector<std::string> objects{
        "<< /Type /Catalog /Pages 2 0 R >>",
        "",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
    };
    std::string kids;
    for (const auto& content : page_contents) {
        objects.push_back("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream");
        const std::string content_id = std::to_string(objects.size());
        objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 3 0 R >> >> "
                          "/Contents "
                          + content_id + " 0 R >>");
        kids += std::to_string(objects.size()) + " 0 R ";
    }
    objects[1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(page_contents.size()) + " >>";
    std::string info_reference;
    if (!info.empty()) {
        objects.push_back("<< " + info + " >>");
        info_reference = "/Info " + std::to_string(objects.size()) + " 0 R ";
    }
    return pdf_file(objects, info_reference + trailer_extra);
}

std::string pdf_file(const std::vector<std::string>& objects, const std::string& trailer_extra)
{
    std::string out = "%PDF-1.4\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(out.size());
        out += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const std::size_t xref = out.size();
    out += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const std::size_t offset : offsets) {
        char line[32];
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        out += line;
    }
    out += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R " + trailer_extra
           + " >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return out;
}

}  // namespace fixtures
