/*
 * Streams the XML parts of a Word package and tells elements apart by name and nesting depth,
 * without building a tree. The constructor finds the main part and loads the paragraph style
 * names, which read_paragraphs later looks up for each body paragraph it hands to the visitor.
 * Each pass opens its own XmlReader, so the const methods leave no reading position behind. A
 * ReadError leaves the constructor and read_paragraphs, while core_properties turns it into unset
 * dates.
 */
#include "document_processor/docx_reader.h"

#include <array>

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
    static constexpr std::array lower_case_names {"caption", "header", "footer"};
    for (const std::string_view name : lower_case_names) {
        if (stored_name == name) {
            std::string shown(name);
            shown[0] = static_cast<char>(shown[0] - 'a' + 'A');
            return shown;
        }
    }
    // Exactly nine characters, so "heading 3" becomes "Heading 3" while "heading 10" falls through
    // unchanged.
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

// Containers whose runs are not the paragraph's own text: deleted or moved-away text, text boxes,
// and the fallback copy of alternate content.
bool is_left_out(const XmlReader& reader)
{
    return reader.is(Vocabulary::wordprocessing, "del") || reader.is(Vocabulary::wordprocessing, "moveFrom")
        || reader.is(Vocabulary::wordprocessing, "txbxContent") || reader.is(Vocabulary::markup_compatibility, "Fallback");
}

// The style id of a paragraph's properties (a direct pStyle child; the one inside a recorded
// property change is the old style).
std::string read_paragraph_style_id(XmlReader& reader)
{
    const std::size_t properties_depth = reader.depth();
    std::string style_id;
    // An end event carries the depth of the parent: with pPr at depth 4, a child's end reports 4
    // and the loop goes on, and pPr's own end reports 3 and stops it.
    for (auto event = reader.next(); event != Event::end_element || reader.depth() >= properties_depth;
         event = reader.next()) {
        if (event == Event::start_element && reader.depth() == properties_depth + 1
            && reader.is(Vocabulary::wordprocessing, "pStyle")) {
            style_id = reader.attribute("val").value_or("");
        }
    }
    return style_id;
}

struct Paragraph {
    std::string text;
    std::string style_id;
};

// Expects the reader on the paragraph's start tag and leaves it on the matching end tag. Elements
// without a branch, such as runs and hyperlinks, are simply entered, so their text is collected in
// document order.
void read_paragraph(XmlReader& reader, Paragraph& paragraph)
{
    paragraph.text.clear();
    paragraph.style_id.clear();
    const std::size_t paragraph_depth = reader.depth();
    for (auto event = reader.next(); event != Event::end_element || reader.depth() >= paragraph_depth;
         event = reader.next()) {
        if (event != Event::start_element) {
            continue;
        }
        // Must come before the branch that skips pPr. Reading the properties here also consumes
        // their tab stop definitions, which are named "tab" too and would otherwise add tab
        // characters to the text.
        if (reader.depth() == paragraph_depth + 1 && reader.is(Vocabulary::wordprocessing, "pPr")) {
            paragraph.style_id = read_paragraph_style_id(reader);
        } else if (is_left_out(reader) || reader.is(Vocabulary::wordprocessing, "pPr")
                   || reader.is(Vocabulary::wordprocessing, "rPr")) {
            reader.skip_element();
        } else if (reader.is(Vocabulary::wordprocessing, "t")) {
            reader.append_element_text(paragraph.text);
        } else if (reader.is(Vocabulary::wordprocessing, "tab") || reader.is(Vocabulary::wordprocessing, "ptab")) {
            paragraph.text += '\t';
        } else if (reader.is(Vocabulary::wordprocessing, "br") || reader.is(Vocabulary::wordprocessing, "cr")) {
            paragraph.text += '\n';
        } else if (reader.is(Vocabulary::wordprocessing, "noBreakHyphen")) {
            paragraph.text += '-';
        }
        // Checked as the text grows, not once at the end of the paragraph.
        check_text_size(paragraph.text.size());
    }
}

}  // namespace

std::optional<CoreDate> parse_w3cdtf_date(std::string_view text)
{
    const auto parsed = parse_iso8601(text);
    if (!parsed || !parsed->has_date) {
        return std::nullopt;
    }
    const DateTime& written = parsed->value;
    // A time without an offset is taken as UTC. For 2021-03-01T00:30 with an offset of 120
    // minutes, 30 - 120 puts the moment 90 minutes before midnight, so the result is 2021-02-28.
    const std::int64_t minutes = days_from_civil({written.year, written.month, written.day}) * 1440
        + written.hour * 60 + written.minute - parsed->offset_minutes.value_or(0);
    // Rounds down for negative values too: -1 gives (-1 - 1439) / 1440 = -1, the day before day 0,
    // where plain division would give 0.
    const CivilDate utc = civil_from_days(minutes >= 0 ? minutes / 1440 : (minutes - 1439) / 1440);
    return CoreDate {static_cast<int>(utc.year), utc.month, utc.day};
}

// main_part_ is computed from archive_, so archive_ has to stay declared first in the class.
// Without a styles part the map and the default name stay empty, and paragraphs get an empty style
// name.
DocxReader::DocxReader(const std::string& path)
    : archive_(path)
    , main_part_(main_part(archive_))
{
    if (const auto styles = find_target(read_relationships(archive_, main_part_), "styles")) {
        read_styles(*styles);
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
        // The attributes are taken before the inner loop moves the reader on to the style's
        // children. A style without a type counts as a paragraph style.
        const std::string type(reader.attribute("type").value_or("paragraph"));
        const std::string id(reader.attribute("styleId").value_or(""));
        const bool is_default = is_on(reader.attribute("default"));
        std::string name;
        const std::size_t style_depth = reader.depth();
        for (event = reader.next(); event != Event::end_element || reader.depth() >= style_depth; event = reader.next()) {
            if (event == Event::start_element && reader.depth() == style_depth + 1
                && reader.is(Vocabulary::wordprocessing, "name")) {
                name = display_style_name(reader.attribute("val").value_or(""));
            }
        }
        // Character and table styles have defaults of their own, which would otherwise overwrite
        // the default paragraph style name.
        if (type != "paragraph") {
            continue;
        }
        if (is_default) {
            // Copied here because the name is moved into the map below.
            default_style_name_ = name;
        }
        // The fixed size of an entry is counted along with its characters, so many styles with
        // short names add up as well.
        held.add(sizeof(std::pair<std::string, std::string>), id.size() + name.size());
        // The first style with a given id wins; a later duplicate is dropped.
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

void DocxReader::read_paragraphs(
    const std::function<void(std::string_view text, std::string_view style_name)>& visit) const
{
    XmlReader reader = open_xml(archive_, main_part_);
    expect_root(reader, Vocabulary::wordprocessing, "document", "un documento Word");
    bool body_found = false;
    // Reused for each paragraph, so the text passed to visit is valid only during that call and
    // must be copied to be kept.
    Paragraph paragraph;
    for (auto event = reader.next(); event != Event::end_of_document; event = reader.next()) {
        if (event != Event::start_element) {
            continue;
        }
        if (reader.depth() == 2 && reader.is(Vocabulary::wordprocessing, "body")) {
            body_found = true;
        } else if (reader.depth() == 2) {
            // Skipped whole, so that children of the body's siblings never turn up at depth 3 and
            // pass for body paragraphs.
            reader.skip_element();
        } else if (reader.depth() == 3 && reader.is(Vocabulary::wordprocessing, "p")) {
            read_paragraph(reader, paragraph);
            visit(paragraph.text, style_name(paragraph.style_id));
        } else {
            // Anything else directly in the body, such as a table, is passed over together with
            // the paragraphs inside it.
            reader.skip_element();
        }
    }
    // A body without paragraphs is no error: visit is just not called.
    if (!body_found) {
        throw ReadError("il documento non ha un corpo (w:body)");
    }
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
