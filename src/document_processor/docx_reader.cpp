#include "document_processor/docx_reader.h"

#include <array>

#include "document_processor/docx_notes.h"
#include "document_processor/calendar.h"
#include "document_processor/iso_date.h"
#include "document_processor/ooxml_package.h"
#include "document_processor/read_error.h"
#include "document_processor/text_limit.h"

namespace document_processor {

namespace {

using Event = XmlReader::Event;

// Word stores these built-in style names in lower case and shows them capitalised.
std::string display_style_name(std::string_view stored_name)
{
    static constexpr std::array lower_case_names{"caption", "header", "footer"};
    for (const std::string_view name : lower_case_names) {
        if (stored_name == name) {
            std::string shown(name);
            shown[0] = static_cast<char>(shown[0] - 'a' + 'A');
            return shown;
        }
    }
    if (stored_name.size() == 9 && stored_name.starts_with("heading ") && stored_name[8] >= '1'
        && stored_name[8] <= '9') {
        return "Heading " + std::string(1, stored_name[8]);
    }
    return std::string(stored_name);
}

// An absent attribute counts as off, and so does any other spelling, such as "True".
bool is_on(std::optional<std::string_view> value)
{
    return value && (*value == "1" || *value == "true" || *value == "on");
}

// Settings the body's own section properties leave unsaid keep the document's.
void override_numbering(NoteNumbering& numbering, const NoteNumbering& section)
{
    if (!section.format.empty()) {
        numbering.format = section.format;
    }
    if (section.start > 0) {
        numbering.start = section.start;
    }
}

// A part a relationship names that the package lacks is read as empty, as Word does.
std::optional<std::string> existing_part(const ZipArchive& archive, std::optional<std::string> part)
{
    return part && archive.contains(*part) ? part : std::nullopt;
}

}  // namespace

std::optional<CoreDate> parse_w3cdtf_date(std::string_view text)
{
    const auto parsed = parse_iso8601(text);
    if (!parsed || !parsed->has_date) {
        return std::nullopt;
    }
    const DateTime& written = parsed->value;
    const std::int64_t minutes = days_from_civil({written.year, written.month, written.day}) * 1440 + written.hour * 60
                                 + written.minute - parsed->offset_minutes.value_or(0);
    const CivilDate utc = civil_from_days(minutes >= 0 ? minutes / 1440 : (minutes - 1439) / 1440);
    return CoreDate{static_cast<int>(utc.year), utc.month, utc.day};
}

DocxReader::DocxReader(const std::string& path) : archive_(path), main_part_(main_part(archive_))
{
    const auto relationships = read_relationships(archive_, main_part_);
    if (const auto styles = find_target(relationships, "styles")) {
        read_styles(*styles);
    }
    footnotes_part_ = existing_part(archive_, find_target(relationships, "footnotes"));
    endnotes_part_ = existing_part(archive_, find_target(relationships, "endnotes"));
    if (const auto settings = existing_part(archive_, find_target(relationships, "settings"))) {
        read_note_settings(*settings);
    }
}

void DocxReader::read_note_settings(const std::string& settings_part)
{
    XmlReader reader = open_xml(archive_, settings_part);
    for (auto event = reader.next(); event != Event::end_of_document; event = reader.next()) {
        if (event != Event::start_element || reader.depth() != 2) {
            continue;
        }
        if (reader.is(Vocabulary::wordprocessing, "footnotePr")) {
            read_note_numbering(reader, footnote_numbering_);
        } else if (reader.is(Vocabulary::wordprocessing, "endnotePr")) {
            read_note_numbering(reader, endnote_numbering_);
        } else {
            reader.skip_element();
        }
    }
}

void DocxReader::read_styles(const std::string& styles_part)
{
    XmlReader reader = open_xml(archive_, styles_part);
    HeldText held;
    for (auto event = reader.next(); event != Event::end_of_document; event = reader.next()) {
        if (event != Event::start_element || reader.depth() != 2 || !reader.is(Vocabulary::wordprocessing, "style")) {
            continue;
        }
        const std::string type(reader.attribute("type").value_or("paragraph"));
        const std::string id(reader.attribute("styleId").value_or(""));
        const bool is_default = is_on(reader.attribute("default"));
        std::string name;
        const std::size_t style_depth = reader.depth();
        for (event = reader.next(); event != Event::end_element || reader.depth() >= style_depth;
             event = reader.next()) {
            if (event == Event::start_element && reader.depth() == style_depth + 1
                && reader.is(Vocabulary::wordprocessing, "name")) {
                name = display_style_name(reader.attribute("val").value_or(""));
            }
        }
        if (type != "paragraph") {
            continue;
        }
        if (is_default) {
            default_style_name_ = name;
        }
        held.add(sizeof(std::pair<std::string, std::string>), id.size() + name.size());
        paragraph_style_names_.try_emplace(id, std::move(name));
    }
}

// A paragraph without a style, or with an id that names no paragraph style, has the default one.
const std::string& DocxReader::style_name(const std::string& style_id) const
{
    // An empty id skips the lookup, so a style stored without a styleId is not mistaken for the
    // style of unstyled paragraphs.
    const auto style = style_id.empty() ? paragraph_style_names_.end() : paragraph_style_names_.find(style_id);
    return style == paragraph_style_names_.end() ? default_style_name_ : style->second;
}

std::int64_t DocxReader::read(const DocxVisitor& visit) const
{
    XmlReader reader = open_xml(archive_, main_part_);
    expect_root(reader, Vocabulary::wordprocessing, "document", "un documento Word");
    std::optional<DocxBody> body;
    const DocxBodyVisitor body_visit{
        [&](std::string_view text, std::string_view style_id) {
            visit.paragraph(text, style_name(std::string(style_id)));
        },
        visit.table_row,
        visit.box_paragraph,
    };
    for (auto event = reader.next(); event != Event::end_of_document; event = reader.next()) {
        if (event != Event::start_element) {
            continue;
        }
        if (reader.depth() == 2 && reader.is(Vocabulary::wordprocessing, "body") && !body) {
            body = read_docx_body(reader, body_visit);
        } else {
            reader.skip_element();
        }
    }
    if (!body) {
        throw ReadError("il documento non ha un corpo (w:body)");
    }
    NoteNumbering footnotes = footnote_numbering_;
    NoteNumbering endnotes = endnote_numbering_;
    override_numbering(footnotes, body->footnote_numbering);
    override_numbering(endnotes, body->endnote_numbering);
    const auto read_kind = [&](const std::optional<std::string>& part, NoteKind kind, const NoteNumbering& numbering) {
        if (part) {
            read_notes(archive_, *part, kind, body->note_references, numbering,
                       [&](std::string_view number, std::string_view text) { visit.note(kind, number, text); });
        }
    };
    read_kind(footnotes_part_, NoteKind::footnote, footnotes);
    read_kind(endnotes_part_, NoteKind::endnote, endnotes);
    return body->tables;
}

CoreProperties DocxReader::core_properties() const
{
    CoreProperties properties;
    try {
        // The empty part name asks for the relationships of the package itself, not those of the
        // main part.
        const auto core_part = find_target(read_relationships(archive_, ""), "core-properties");
        if (!core_part) {
            return properties;
        }
        XmlReader reader = open_xml(archive_, *core_part);
        for (auto event = reader.next(); event != Event::end_of_document; event = reader.next()) {
            if (event != Event::start_element || reader.depth() != 2) {
                continue;
            }
            if (reader.is(Vocabulary::dublin_core_terms, "modified")) {
                properties.modified = parse_w3cdtf_date(reader.element_text());
            } else if (reader.is(Vocabulary::dublin_core_terms, "created")) {
                properties.created = parse_w3cdtf_date(reader.element_text());
            }
        }
    } catch (const ReadError&) {
        // Drops a date already read as well, so a part that breaks off halfway gives no dates at
        // all.
        return {};
    }
    return properties;
}

}  // namespace document_processor
