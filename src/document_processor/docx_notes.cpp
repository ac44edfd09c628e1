#include "document_processor/docx_notes.h"

#include <algorithm>
#include <array>
#include <optional>
#include <unordered_map>

#include "common/utf8.h"
#include "document_processor/ooxml_package.h"
#include "document_processor/text_limit.h"

namespace document_processor {

namespace {

using Event = XmlReader::Event;

std::string roman(std::int64_t number)
{
    static constexpr std::array<std::pair<int, std::string_view>, 13> numerals{{
        {1000, "m"},
        {900, "cm"},
        {500, "d"},
        {400, "cd"},
        {100, "c"},
        {90, "xc"},
        {50, "l"},
        {40, "xl"},
        {10, "x"},
        {9, "ix"},
        {5, "v"},
        {4, "iv"},
        {1, "i"},
    }};
    std::string text;
    for (const auto& [value, numeral] : numerals) {
        for (; number >= value; number -= value) {
            text += numeral;
        }
    }
    return text;
}

std::string upper(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
    return text;
}

// The separators between notes and their continuations are stored as notes.
bool is_note(const XmlReader& reader)
{
    const std::string_view type = reader.attribute("type").value_or("normal");
    const std::string_view id = reader.attribute("id").value_or("");
    return type != "separator" && type != "continuationSeparator" && type != "continuationNotice" && id != "-1"
           && id != "0";
}

// The note's paragraphs, each trimmed, joined by a blank, on one line.
std::string read_note_text(XmlReader& reader)
{
    std::string text;
    std::string paragraph;
    std::size_t paragraph_depth = 0;
    const auto end_paragraph = [&] {
        std::replace(paragraph.begin(), paragraph.end(), '\n', ' ');
        const std::string_view trimmed = utf8::trim(paragraph);
        if (!trimmed.empty()) {
            if (!text.empty()) {
                text += ' ';
            }
            text += trimmed;
            check_text_size(text.size());
        }
        paragraph.clear();
        paragraph_depth = 0;
    };
    const std::size_t note_depth = reader.depth();
    for (auto event = reader.next(); event != Event::end_element || reader.depth() >= note_depth;
         event = reader.next()) {
        if (event == Event::start_element) {
            if (paragraph_depth == 0 && reader.is(Vocabulary::wordprocessing, "p")) {
                paragraph_depth = reader.depth();
            } else if (paragraph_depth > 0) {
                add_run_element(reader, paragraph);
            }
        } else if (event == Event::end_element && paragraph_depth > 0 && reader.depth() < paragraph_depth) {
            end_paragraph();
        }
    }
    return text;
}

}  // namespace

std::string note_number_text(std::int64_t number, std::string_view format)
{
    if ((format == "lowerRoman" || format == "upperRoman") && number > 0 && number < 4000) {
        return format == "lowerRoman" ? roman(number) : upper(roman(number));
    }
    // Letters run a to z, then aa to zz, and so on.
    if ((format == "lowerLetter" || format == "upperLetter") && number > 0 && number <= 26 * 30) {
        const std::string letters(static_cast<std::size_t>((number - 1) / 26 + 1),
                                  static_cast<char>('a' + (number - 1) % 26));
        return format == "lowerLetter" ? letters : upper(letters);
    }
    return std::to_string(number);
}

void read_notes(const ZipArchive& archive, const std::string& part, NoteKind kind,
                const std::vector<NoteReference>& references, const NoteNumbering& numbering,
                const std::function<void(std::string_view number, std::string_view text)>& visit)
{
    // Each note takes the number of its first reference; a reference with a mark of its own
    // shows that mark and does not count.
    std::unordered_map<std::string, std::size_t> order;
    std::vector<std::string> numbers;
    HeldText held;
    std::int64_t next = numbering.start > 0 ? numbering.start : 1;
    const std::string_view format = !numbering.format.empty()    ? std::string_view(numbering.format)
                                    : kind == NoteKind::footnote ? std::string_view("decimal")
                                                                 : std::string_view("lowerRoman");
    for (const NoteReference& reference : references) {
        if (reference.kind != kind) {
            continue;
        }
        std::string number = reference.has_custom_mark ? reference.custom_mark : note_number_text(next++, format);
        if (order.try_emplace(reference.id, numbers.size()).second) {
            held.add(sizeof(std::string) * 2, reference.id.size() + number.size());
            numbers.push_back(std::move(number));
        }
    }
    if (numbers.empty()) {
        return;
    }
    std::vector<std::optional<std::string>> texts(numbers.size());
    XmlReader reader = open_xml(archive, part);
    const std::string_view note_name = kind == NoteKind::footnote ? "footnote" : "endnote";
    for (auto event = reader.next(); event != Event::end_of_document; event = reader.next()) {
        if (event != Event::start_element || reader.depth() != 2) {
            continue;
        }
        const auto found = order.find(std::string(reader.attribute("id").value_or("")));
        if (!reader.is(Vocabulary::wordprocessing, note_name) || !is_note(reader) || found == order.end()
            || texts[found->second]) {
            reader.skip_element();
            continue;
        }
        std::string text = read_note_text(reader);
        held.add(sizeof(std::string), text.size());
        texts[found->second] = std::move(text);
    }
    for (std::size_t index = 0; index < numbers.size(); ++index) {
        if (texts[index] && !texts[index]->empty()) {
            visit(numbers[index], *texts[index]);
        }
    }
}

}  // namespace document_processor
