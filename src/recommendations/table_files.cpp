#include "recommendations/table_files.h"

#include <memory>
#include <string>

#include <zip.h>

namespace recommendations {

namespace {

QString csv_field(const QString& field)
{
    if (!field.contains(u',') && !field.contains(u'"') && !field.contains(u'\n') && !field.contains(u'\r')
        && !field.contains(u';')) {
        return field;
    }
    QString quoted = field;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QString markdown_cell(const QString& cell)
{
    QString escaped = cell;
    escaped.replace(u'\\', QStringLiteral("\\\\"));
    escaped.replace(u'|', QStringLiteral("\\|"));
    escaped.replace(u'\r', u' ');
    escaped.replace(u'\n', u' ');
    return escaped;
}

// Text as XML character data: the five markup characters escaped, and the characters XML 1.0 cannot
// hold at all left out.
void append_xml(std::string& out, const QString& text)
{
    QString kept;
    kept.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') || u == 0xFFFE || u == 0xFFFF) {
            continue;
        }
        kept += c;
    }
    for (const char c : kept.toStdString()) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
}

std::string column_name(qsizetype column)
{
    std::string name;
    for (qsizetype n = column + 1; n > 0; n = (n - 1) / 26) {
        name.insert(name.begin(), static_cast<char>('A' + (n - 1) % 26));
    }
    return name;
}

void append_row(std::string& xml, std::size_t number, const QStringList& cells, bool header)
{
    const std::string row = std::to_string(number);
    xml += "<row r=\"" + row + "\">";
    for (qsizetype c = 0; c < cells.size(); ++c) {
        xml += "<c r=\"" + column_name(c) + row + "\" t=\"inlineStr\"" + (header ? " s=\"1\"" : "")
               + "><is><t xml:space=\"preserve\">";
        append_xml(xml, cells[c]);
        xml += "</t></is></c>";
    }
    xml += "</row>";
}

constexpr const char* content_types =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
    R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
    R"(<Default Extension="xml" ContentType="application/xml"/>)"
    R"(<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>)"
    R"(<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>)"
    R"(<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>)"
    R"(</Types>)";

constexpr const char* package_relationships =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>)"
    R"(</Relationships>)";

constexpr const char* workbook_relationships =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>)"
    R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)"
    R"(</Relationships>)";

// Two fonts, plain and bold, for the rows and the header.
constexpr const char* styles =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
    R"(<fonts count="2"><font><sz val="11"/><name val="Calibri"/></font><font><b/><sz val="11"/><name val="Calibri"/></font></fonts>)"
    R"(<fills count="2"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill></fills>)"
    R"(<borders count="1"><border><left/><right/><top/><bottom/><diagonal/></border></borders>)"
    R"(<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>)"
    R"(<cellXfs count="2"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0" applyAlignment="1"><alignment wrapText="1" vertical="top"/></xf>)"
    R"(<xf numFmtId="0" fontId="1" fillId="0" borderId="0" xfId="0" applyFont="1"/></cellXfs>)"
    R"(</styleSheet>)";

std::string workbook(const QString& sheet_name)
{
    std::string xml = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
                      R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
                      R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
                      R"(<sheets><sheet name=")";
    // A worksheet's name is at most 31 characters, none of : \ / ? * [ ].
    QString name = sheet_name.left(31);
    for (QChar& c : name) {
        if (QStringView(u":\\/?*[]").contains(c)) {
            c = u' ';
        }
    }
    append_xml(xml, name.isEmpty() ? QStringLiteral("Foglio1") : name);
    xml += R"(" sheetId="1" r:id="rId1"/></sheets></workbook>)";
    return xml;
}

struct ArchiveCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct SourceFreer {
    void operator()(zip_source_t* source) const { zip_source_free(source); }
};

QString zip_failure(zip_error_t* error) { return QString::fromUtf8(zip_error_strerror(error)); }

}  // namespace

Written csv_file(const Sheet& sheet, const KeepGoing& keep_going)
{
    QString text;
    const auto add_line = [&](const QStringList& cells) {
        QStringList fields;
        for (const QString& cell : cells) {
            fields << csv_field(cell);
        }
        text += fields.join(u',') + QStringLiteral("\r\n");
    };
    add_line(sheet.headers);
    for (std::size_t i = 0; i < sheet.rows.size(); ++i) {
        if (!keep_going(i)) {
            return {};
        }
        add_line(sheet.rows[i]);
    }
    return {QByteArray("\xEF\xBB\xBF") + text.toUtf8(), {}};
}

Written markdown_file(const Sheet& sheet, const KeepGoing& keep_going)
{
    QString text;
    const auto add_line = [&](const QStringList& cells) {
        QStringList escaped;
        for (const QString& cell : cells) {
            escaped << markdown_cell(cell);
        }
        text += QStringLiteral("| ") + escaped.join(QStringLiteral(" | ")) + QStringLiteral(" |\n");
    };
    add_line(sheet.headers);
    text += QStringLiteral("|") + QStringLiteral(" --- |").repeated(sheet.headers.size()) + u'\n';
    for (std::size_t i = 0; i < sheet.rows.size(); ++i) {
        if (!keep_going(i)) {
            return {};
        }
        add_line(sheet.rows[i]);
    }
    return {text.toUtf8(), {}};
}

Written xlsx_file(const Sheet& sheet, const KeepGoing& keep_going)
{
    std::string rows = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
                       R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
                       R"(<sheetData>)";
    append_row(rows, 1, sheet.headers, true);
    for (std::size_t i = 0; i < sheet.rows.size(); ++i) {
        if (!keep_going(i)) {
            return {};
        }
        append_row(rows, i + 2, sheet.rows[i], false);
    }
    rows += "</sheetData></worksheet>";
    const std::string book = workbook(sheet.name);

    zip_error_t error;
    zip_error_init(&error);
    std::unique_ptr<zip_source_t, SourceFreer> buffer(zip_source_buffer_create(nullptr, 0, 0, &error));
    if (!buffer) {
        const QString failure = zip_failure(&error);
        zip_error_fini(&error);
        return {std::nullopt, failure};
    }
    // The archive is written into the buffer, which outlives it to be read back.
    zip_source_keep(buffer.get());
    std::unique_ptr<zip_t, ArchiveCloser> archive(zip_open_from_source(buffer.get(), ZIP_TRUNCATE, &error));
    if (!archive) {
        zip_source_free(buffer.get());
        const QString failure = zip_failure(&error);
        zip_error_fini(&error);
        return {std::nullopt, failure};
    }
    zip_error_fini(&error);
    const std::pair<const char*, std::string_view> parts[] = {
        {"[Content_Types].xml", content_types},
        {"_rels/.rels", package_relationships},
        {"xl/workbook.xml", book},
        {"xl/_rels/workbook.xml.rels", workbook_relationships},
        {"xl/styles.xml", styles},
        {"xl/worksheets/sheet1.xml", rows},
    };
    for (const auto& [name, bytes] : parts) {
        zip_source_t* part = zip_source_buffer(archive.get(), bytes.data(), bytes.size(), 0);
        if (part == nullptr || zip_file_add(archive.get(), name, part, ZIP_FL_ENC_UTF_8) < 0) {
            zip_source_free(part);
            return {std::nullopt, QString::fromUtf8(zip_strerror(archive.get()))};
        }
    }
    if (zip_close(archive.get()) != 0) {
        return {std::nullopt, QString::fromUtf8(zip_strerror(archive.get()))};
    }
    archive.release();
    zip_stat_t stat;
    if (zip_source_stat(buffer.get(), &stat) != 0 || zip_source_open(buffer.get()) != 0) {
        return {std::nullopt, QString::fromUtf8(zip_error_strerror(zip_source_error(buffer.get())))};
    }
    QByteArray bytes(static_cast<qsizetype>(stat.size), '\0');
    const zip_int64_t read = zip_source_read(buffer.get(), bytes.data(), stat.size);
    zip_source_close(buffer.get());
    if (read != static_cast<zip_int64_t>(stat.size)) {
        return {std::nullopt, QString::fromUtf8(zip_error_strerror(zip_source_error(buffer.get())))};
    }
    return {bytes, {}};
}

}  // namespace recommendations
