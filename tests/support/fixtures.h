#pragma once

// Small documents written by the tests themselves: zip packages of XML strings and PDFs written
// as PDF syntax.

#include <string>
#include <utility>
#include <vector>

namespace fixtures {

// A directory that is removed with everything in it when the object goes away.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string path(const std::string& name) const { return directory_ + "/" + name; }

private:
    std::string directory_;
};

using Parts = std::vector<std::pair<std::string, std::string>>;

void replace_all(std::string& text, const std::string& from, const std::string& to);

void write_file(const std::string& path, const std::string& content);
std::string read_file(const std::string& path);

// A zip archive with the given parts, deflated.
void write_zip(const std::string& path, const Parts& parts);

// The parts of a DOCX: package and document relationships, the body (the inside of <w:body>)
// and, when not empty, the styles (the inside of <w:styles>) and the core properties part, each
// with its relationship.
Parts docx_parts(const std::string& body, const std::string& styles, const std::string& core_properties = "");

// The same with the parts that hold the notes and the settings (each the inside of its root
// element), those not empty, each with its relationship.
struct DocxNoteParts {
    std::string footnotes;
    std::string endnotes;
    std::string settings;
};
Parts docx_parts(const std::string& body, const std::string& styles, const DocxNoteParts& notes);

// The parts of an XLSX with the given sheets (name, inside of <sheetData>, extra <sheet>
// attributes), shared strings (the inside of <sst>) and styles (the inside of <styleSheet>).
struct SheetFixture {
    std::string name;
    std::string sheet_data;
    std::string sheet_attributes;
    std::string before_sheet_data;
};
Parts xlsx_parts(const std::vector<SheetFixture>& sheets, const std::string& shared_strings, const std::string& styles,
                 const std::string& workbook_properties = "");

// A PDF whose pages have the given content streams (Helvetica as /F1); `info` is the inside of
// the information dictionary (none when empty), `trailer_extra` is added to the trailer.
std::string pdf(const std::vector<std::string>& page_contents, const std::string& info = "",
                const std::string& trailer_extra = "");

// A PDF of the given objects, numbered from 1, the first being the catalog; `trailer_extra` is
// added to the trailer.
std::string pdf_file(const std::vector<std::string>& objects, const std::string& trailer_extra = "");

}  // namespace fixtures
