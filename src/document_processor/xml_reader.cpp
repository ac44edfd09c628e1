#include "document_processor/xml_reader.h"

#include <algorithm>
#include <array>
#include <utility>

#include "common/utf8.h"
#include "document_processor/read_error.h"
#include "document_processor/text_limit.h"

namespace document_processor {

namespace {

// Real documents nest a few dozen levels, use names of a few dozen bytes, give an element a few
// dozen attributes and declare a few dozen namespaces. The bounds keep a hostile part from growing
// the open elements, the names, the attributes and the bindings, which the reader holds, without limit.
constexpr std::size_t max_depth = 10000;
constexpr std::size_t max_name_length = 4096;
constexpr std::size_t max_attributes = 1024;
constexpr std::size_t max_bindings = 4096;

// An attribute's storage is reused by the next element's attribute in the same place; one grown
// past this is given back, so that the places do not each keep their largest value.
constexpr std::size_t kept_attribute_capacity = 4096;

struct KnownNamespace {
    std::string_view uri;
    Vocabulary vocabulary;
};

constexpr std::array known_namespaces{
    KnownNamespace{"http://schemas.openxmlformats.org/wordprocessingml/2006/main", Vocabulary::wordprocessing},
    KnownNamespace{"http://purl.oclc.org/ooxml/wordprocessingml/main", Vocabulary::wordprocessing},
    KnownNamespace{"http://schemas.openxmlformats.org/spreadsheetml/2006/main", Vocabulary::spreadsheet},
    KnownNamespace{"http://purl.oclc.org/ooxml/spreadsheetml/main", Vocabulary::spreadsheet},
    KnownNamespace{"http://schemas.openxmlformats.org/package/2006/relationships", Vocabulary::package_relationships},
    KnownNamespace{"http://purl.org/dc/terms/", Vocabulary::dublin_core_terms},
    KnownNamespace{"http://schemas.openxmlformats.org/markup-compatibility/2006", Vocabulary::markup_compatibility},
};

// The match is byte for byte. A URI that is not listed gives `other`, and so does the empty one of
// xmlns="", which is how an inner element leaves an outer default namespace.
Vocabulary vocabulary_of(std::string_view uri)
{
    for (const auto& known : known_namespaces) {
        if (known.uri == uri) {
            return known.vocabulary;
        }
    }
    return Vocabulary::other;
}

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Bytes after the first in a UTF-8 sequence have 10 as their top bits. In "è" (C3 A8), A8 & C0 is
// 80 and passes, while C3 & C0 is C0 and does not.
bool is_utf8_continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Byte classes as tables, so that the scanning loops test one byte with one load.
using ByteSet = std::array<bool, 256>;

constexpr ByteSet byte_set(std::string_view members)
{
    ByteSet set{};
    for (const char c : members) {
        set[static_cast<unsigned char>(c)] = true;
    }
    return set;
}

// Quotes, '<' and '&' cannot stand in a name either; stopping at them leaves the caller to refuse
// what follows.
constexpr ByteSet name_ends = byte_set(" \t\n\r>/=<\"'&");
// '\r' stops the scan because line ends are normalised to '\n'.
constexpr ByteSet text_stops = byte_set("<&\r");
// Both quotes stop the scan, since one table serves values in either kind; the one that did not
// open the value is then taken as an ordinary character. Line ends and tabs stop it because they
// become spaces.
constexpr ByteSet attribute_value_stops = byte_set("\"'&\r\t\n");

bool is_in(const ByteSet& set, char c) { return set[static_cast<unsigned char>(c)]; }

// Names are short: a plain loop beats a call to compare them.
bool same_bytes(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i]) {
            return false;
        }
    }
    return true;
}

// Documents are read as UTF-8; a malformed byte becomes U+FFFD so that no reader hands on text
// that breaks a later search or encoder. `all_bytes` is every byte read into the text or'ed
// together: pure ASCII needs no check. Character references add only well-formed sequences.
unsigned char bytes_or_ed(std::string_view text)
{
    unsigned char all_bytes = 0;
    for (const char c : text) {
        all_bytes |= static_cast<unsigned char>(c);
    }
    return all_bytes;
}

void make_valid_utf8(std::string& text, unsigned char all_bytes)
{
    if (all_bytes >= 0x80) {
        text = utf8::make_valid(text);
    }
}

bool is_xml_char(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
           || (c >= 0x10000 && c <= 0x10FFFF);
}

}  // namespace

XmlReader::XmlReader(Source source, std::string part_name)
    : source_(std::move(source)),
      part_name_(std::move(part_name))
{}

void XmlReader::fail(std::string_view reason) const
{
    throw ReadError("XML non valido nella parte " + part_name_ + ": " + std::string(reason));
}

// Reads until `count` bytes are unread or the source is done, and tells which. A source may return
// less than it was offered: the loop asks again, and only a read of 0 ends the document.
bool XmlReader::refill(std::size_t count)
{
    while (buffer_.size() - pos_ < count && !source_done_) {
        // Consumed bytes are dropped only when they make up at least half the buffer, so that the
        // unread rest is not moved at every refill. pos_ goes back to 0 with them.
        if (pos_ > 0 && pos_ >= buffer_.size() / 2) {
            buffer_.erase(0, pos_);
            pos_ = 0;
        }
        const std::size_t old_size = buffer_.size();
        buffer_.resize(old_size + chunk_size);
        const std::size_t read = source_(buffer_.data() + old_size, chunk_size);
        buffer_.resize(old_size + read);
        if (read == 0) {
            source_done_ = true;
        }
    }
    return buffer_.size() - pos_ >= count;
}

template <typename Keep>
void XmlReader::append_while(std::string& out, Keep keep, unsigned char& all_bytes, std::size_t limit)
{
    do {
        // Fetched anew on each round, since available() below may have moved the buffer.
        const char* const data = buffer_.data();
        const std::size_t size = buffer_.size();
        std::size_t end = pos_;
        while (end < size && keep(data[end])) {
            all_bytes |= static_cast<unsigned char>(data[end]);
            ++end;
        }
        out.append(data + pos_, end - pos_);
        // Another round is needed only when the scan ran off the end of the buffer; otherwise pos_
        // is on a byte `keep` refused. `limit` is looked at only here, so `out` can pass it by
        // what was already buffered.
        pos_ = end;
    } while (pos_ == buffer_.size() && out.size() < limit && available(1));
}

std::size_t XmlReader::name_length()
{
    std::size_t length = 0;
    for (;;) {
        // `length` counts from pos_, so it stays right when a refill moves the buffer; the pointer
        // does not and is taken again.
        const char* const data = buffer_.data() + pos_;
        const std::size_t size = buffer_.size() - pos_;
        while (length < size && !is_in(name_ends, data[length])) {
            ++length;
        }
        // Checked before more input is asked for, so an endless name cannot make the buffer grow
        // with it.
        if (length > max_name_length) {
            fail("nome più lungo di " + std::to_string(max_name_length) + " byte");
        }
        // A name cut off by the end of the document is returned as it stands; the caller then
        // finds no byte after it and fails.
        if (length < size || !available(length + 1)) {
            return length;
        }
    }
}

bool XmlReader::starts_with(std::string_view text)
{
    // Consumes nothing, and is false when the document ends before `text` could fit.
    return available(text.size()) && std::string_view(buffer_).substr(pos_, text.size()) == text;
}

bool XmlReader::skip_blanks()
{
    bool skipped = false;
    while (available(1) && is_blank(buffer_[pos_])) {
        ++pos_;
        skipped = true;
    }
    return skipped;
}

void XmlReader::skip_past(std::string_view delimiter)
{
    for (;;) {
        const auto found = buffer_.find(delimiter, pos_);
        if (found != std::string::npos) {
            pos_ = found + delimiter.size();
            return;
        }
        // The delimiter may be split between two reads, so its first bytes must stay: for "-->"
        // the last two unread bytes are kept and all before them is dropped. The call below then
        // asks for at least one byte more, which makes each round advance.
        if (buffer_.size() - pos_ >= delimiter.size()) {
            pos_ = buffer_.size() - (delimiter.size() - 1);
        }
        if (!available(buffer_.size() - pos_ + 1)) {
            fail("manca \"" + std::string(delimiter) + "\"");
        }
    }
}

void XmlReader::read_name(std::string& name)
{
    const std::size_t length = name_length();
    if (length == 0) {
        fail("nome mancante");
    }
    name.assign(buffer_.data() + pos_, length);
    pos_ += length;
}

// Most end tags close the innermost open element: its name is compared where it stands, not copied.
bool XmlReader::skip_name_of_open_element()
{
    if (depth_ == 0) {
        return false;
    }
    const std::string& name = elements_[depth_ - 1].qualified;
    // The byte after the name must end it, or "</rows>" would pass as the end of an open "row". On
    // a mismatch pos_ has not moved, so read_end_tag can read the whole name for its message.
    if (!available(name.size() + 1) || !same_bytes(std::string_view(buffer_).substr(pos_, name.size()), name)
        || !is_in(name_ends, buffer_[pos_ + name.size()])) {
        return false;
    }
    pos_ += name.size();
    return true;
}

// Elements and attributes mostly repeat the names read before them at the same place: a name that
// is already there is compared, not copied again.
bool XmlReader::read_qualified_name(Name& name)
{
    const std::size_t length = name_length();
    if (length == 0) {
        fail("nome mancante");
    }
    // This view points into the buffer and holds because nothing below refills it. A new slot has
    // an empty name, which no name read here equals, so its first use reports a change.
    const std::string_view read(buffer_.data() + pos_, length);
    pos_ += length;
    if (same_bytes(read, name.qualified)) {
        return false;
    }
    name.qualified.assign(read);
    const auto colon = read.find(':');
    // For "w:p" the colon is at 1 and the local part starts at 2, so prefix() gives the 1 byte
    // before the colon. 0 stands for a name without a prefix.
    name.local_start = colon == std::string_view::npos ? 0 : colon + 1;
    return true;
}

std::string_view XmlReader::Name::prefix() const
{
    return local_start == 0 ? std::string_view() : std::string_view(qualified).substr(0, local_start - 1);
}

// Expects pos_ on '&' and leaves it after ';'. With document types refused, no entity can be
// declared, so the five predefined names and the character references are all there is to know.
void XmlReader::append_reference(std::string& out)
{
    ++pos_;  // '&'
    std::string name;
    while (available(1) && buffer_[pos_] != ';') {
        // Bounds the search for ';' when a bare '&' stands in long text. The longest code point,
        // "#x10FFFF", takes 8 characters, which leaves room for some leading zeros.
        if (name.size() > 12) {
            fail("riferimento non terminato");
        }
        name += buffer_[pos_++];
    }
    if (!available(1)) {
        fail("riferimento non terminato");
    }
    ++pos_;  // ';'
    if (name == "lt") {
        out += '<';
    } else if (name == "gt") {
        out += '>';
    } else if (name == "amp") {
        out += '&';
    } else if (name == "apos") {
        out += '\'';
    } else if (name == "quot") {
        out += '"';
    } else if (name.size() > 1 && name[0] == '#') {
        const bool hex = name[1] == 'x';
        const std::string_view digits = std::string_view(name).substr(hex ? 2 : 1);
        char32_t code_point = 0;
        for (const char c : digits) {
            int value = -1;
            if (c >= '0' && c <= '9') {
                value = c - '0';
            } else if (hex && c >= 'a' && c <= 'f') {
                value = c - 'a' + 10;
            } else if (hex && c >= 'A' && c <= 'F') {
                value = c - 'A' + 10;
            }
            if (value < 0) {
                fail("riferimento a carattere non valido &" + name + ";");
            }
            // "&#xE8;" gives 14, then 14 * 16 + 8 = 232, which is "è". Testing the bound after
            // each digit also prevents overflow: the value before a step is at most 0x10FFFF, and
            // 16 times that still fits in 32 bits.
            code_point = code_point * (hex ? 16 : 10) + static_cast<char32_t>(value);
            if (code_point > 0x10FFFF) {
                fail("riferimento a carattere non valido &" + name + ";");
            }
        }
        // "&#x;" gets here with no digits at all and a code point of 0.
        if (digits.empty() || !is_xml_char(code_point)) {
            fail("riferimento a carattere non valido &" + name + ";");
        }
        utf8::append(out, code_point);
    } else {
        fail("entità sconosciuta &" + name + ";");
    }
}

// Text is given in pieces of about a chunk, so that a long text is never held whole; a piece ends
// between characters, so that each is valid UTF-8 on its own.
void XmlReader::read_text()
{
    text_.clear();
    unsigned char all_bytes = 0;
    while (available(1)) {
        append_while(
            text_, [](char c) { return !is_in(text_stops, c); }, all_bytes, chunk_size);
        if (!available(1)) {
            break;
        }
        const char c = buffer_[pos_];
        if (c == '<') {
            break;
        }
        if (!is_in(text_stops, c)) {
            for (int rest = 0; rest < 3 && available(1) && is_utf8_continuation(buffer_[pos_]); ++rest) {
                all_bytes |= static_cast<unsigned char>(buffer_[pos_]);
                text_ += buffer_[pos_++];
            }
            break;
        }
        if (c == '&') {
            append_reference(text_);
        } else {
            ++pos_;
            if (!(available(1) && buffer_[pos_] == '\n')) {
                text_ += '\n';
            }
        }
    }
    make_valid_utf8(text_, all_bytes);
}

// Unlike read_text, gives the whole section as one event, so its size is checked each time more
// input is needed.
void XmlReader::read_cdata()
{
    pos_ += 9;  // "<![CDATA["
    text_.clear();
    static constexpr std::string_view end = "]]>";
    for (;;) {
        const auto found = buffer_.find(end, pos_);
        if (found != std::string::npos) {
            text_.append(buffer_, pos_, found - pos_);
            pos_ = found + end.size();
            make_valid_utf8(text_, bytes_or_ed(text_));
            return;
        }
        // The last two bytes may be the start of "]]>" and wait for the next read. With "ab]]" in
        // the buffer, "ab" is taken and "]]" stays, so a following ">" still closes the section.
        const std::size_t keep = std::min(buffer_.size() - pos_, end.size() - 1);
        text_.append(buffer_, pos_, buffer_.size() - pos_ - keep);
        pos_ = buffer_.size() - keep;
        check_text_size(text_.size());
        if (!available(keep + 1)) {
            fail("sezione CDATA non terminata");
        }
    }
}

void XmlReader::read_attribute_value(std::string& value, std::size_t room)
{
    if (value.capacity() > kept_attribute_capacity) {
        std::string().swap(value);
    }
    value.clear();
    if (!available(1) || (buffer_[pos_] != '"' && buffer_[pos_] != '\'')) {
        fail("valore di attributo senza virgolette");
    }
    const char quote = buffer_[pos_++];
    unsigned char all_bytes = 0;
    for (;;) {
        append_while(
            value, [](char c) { return !is_in(attribute_value_stops, c); }, all_bytes, room);
        if (value.size() > room) {
            fail("attributi più lunghi di " + std::to_string(max_text_size) + " byte");
        }
        if (!available(1)) {
            fail("valore di attributo non terminato");
        }
        const char c = buffer_[pos_];
        if (c == quote) {
            ++pos_;
            make_valid_utf8(value, all_bytes);
            return;
        }
        if (c == '"' || c == '\'') {
            value += c;
            ++pos_;
            continue;
        }
        if (c == '&') {
            append_reference(value);
            continue;
        }
        ++pos_;
        if (c != '\r' || !(available(1) && buffer_[pos_] == '\n')) {
            value += ' ';
        }
    }
}

// Searches from the newest binding back, so an inner declaration hides an outer one of the same
// prefix. An element without a prefix looks for "", under which the default namespace is stored.
// An undeclared prefix gives `other` and is no error.
Vocabulary XmlReader::resolve(std::string_view prefix) const
{
    for (auto binding = bindings_.rbegin(); binding != bindings_.rend(); ++binding) {
        if (binding->prefix == prefix) {
            return binding->vocabulary;
        }
    }
    return Vocabulary::other;
}

void XmlReader::read_start_tag()
{
    if (root_closed_) {
        fail("contenuto dopo l'elemento radice");
    }
    if (depth_ >= max_depth) {
        fail("elementi annidati troppo in profondità");
    }
    ++pos_;  // '<'
    if (depth_ == elements_.size()) {
        elements_.emplace_back();
    }
    Element& element = elements_[depth_];
    const bool renamed = read_qualified_name(element);
    element.bindings_before = bindings_.size();
    attribute_count_ = 0;
    std::size_t attribute_bytes = 0;
    for (;;) {
        const bool separated = skip_blanks();
        if (!available(1)) {
            fail("tag non terminato");
        }
        const char c = buffer_[pos_];
        if (c == '>') {
            ++pos_;
            break;
        }
        if (c == '/') {
            if (!starts_with("/>")) {
                fail("tag non terminato");
            }
            pos_ += 2;
            pending_end_ = true;
            break;
        }
        if (!separated) {
            fail("attributi non separati");
        }
        if (attribute_count_ == max_attributes) {
            fail("più di " + std::to_string(max_attributes) + " attributi in un elemento");
        }
        if (attribute_count_ == attributes_.size()) {
            attributes_.emplace_back();
        }
        Attribute& attribute = attributes_[attribute_count_++];
        if (read_qualified_name(attribute)) {
            attribute.declares_namespace = attribute.prefix() == "xmlns";
            attribute.declares_default_namespace = attribute.qualified == "xmlns";
        }
        skip_blanks();
        if (!available(1) || buffer_[pos_] != '=') {
            fail("attributo senza valore");
        }
        ++pos_;
        skip_blanks();
        read_attribute_value(attribute.value, max_text_size - attribute_bytes);
        attribute_bytes += attribute.value.size();
        if ((attribute.declares_default_namespace || attribute.declares_namespace)
            && bindings_.size() == max_bindings) {
            fail("più di " + std::to_string(max_bindings) + " spazi dei nomi dichiarati");
        }
        if (attribute.declares_default_namespace) {
            bindings_.push_back({"", vocabulary_of(attribute.value)});
            ++bindings_generation_;
        } else if (attribute.declares_namespace) {
            bindings_.push_back({std::string(attribute.local_name()), vocabulary_of(attribute.value)});
            ++bindings_generation_;
        }
    }
    // The same name under the same bindings as the element read before at this depth resolves alike.
    if (renamed || element.bindings_generation != bindings_generation_) {
        element.vocabulary = resolve(element.prefix());
        element.bindings_generation = bindings_generation_;
    }
    current_ = depth_++;
}

// Only reads and checks the tag; next() then calls close_element. With no element open no name can
// match, so a stray end tag fails here too.
void XmlReader::read_end_tag()
{
    pos_ += 2;  // "</"
    const bool expected = skip_name_of_open_element();
    if (!expected) {
        read_name(scratch_name_);
    }
    skip_blanks();
    if (!available(1) || buffer_[pos_] != '>') {
        fail("tag di chiusura non terminato");
    }
    ++pos_;
    if (!expected) {
        fail("tag di chiusura </" + scratch_name_ + "> inatteso");
    }
}

void XmlReader::close_element()
{
    // current_ stays on the element just closed, whose slot is past the open ones but intact, so
    // is() and local_name() still answer for an end event.
    current_ = --depth_;
    const std::size_t bindings_before = elements_[depth_].bindings_before;
    if (bindings_.size() > bindings_before) {
        bindings_.erase(bindings_.begin() + static_cast<std::ptrdiff_t>(bindings_before), bindings_.end());
        // Bumped only when bindings were in fact dropped; otherwise each end tag would make the
        // next element resolve its name again.
        ++bindings_generation_;
    }
    root_closed_ = depth_ == 0;
}

XmlReader::Event XmlReader::next()
{
    if (pending_end_) {
        pending_end_ = false;
        close_element();
        return Event::end_element;
    }
    if (!checked_encoding_) {
        // Done once, before the first byte is interpreted: a byte order mark left in place would
        // be read as text outside the root.
        checked_encoding_ = true;
        if (starts_with("\xEF\xBB\xBF")) {
            pos_ += 3;
        } else if (starts_with("\xFF\xFE") || starts_with("\xFE\xFF")) {
            fail("la codifica UTF-16 non è supportata");
        }
    }
    // Comments, processing instructions and blanks outside the root give no event; they go round
    // this loop until something does.
    for (;;) {
        if (!available(1)) {
            if (depth_ > 0) {
                fail("documento incompleto");
            }
            if (!root_closed_) {
                fail("manca l'elemento radice");
            }
            return Event::end_of_document;
        }
        if (buffer_[pos_] != '<') {
            read_text();
            if (depth_ > 0) {
                return Event::text;
            }
            if (text_.find_first_not_of(" \t\r\n") != std::string::npos) {
                fail("testo fuori dall'elemento radice");
            }
            continue;
        }
        if (!available(2)) {
            fail("documento incompleto");
        }
        const char kind = buffer_[pos_ + 1];
        if (kind == '/') {
            read_end_tag();
            close_element();
            return Event::end_element;
        }
        if (kind == '?') {
            // The XML declaration is skipped in this way too, so the encoding it names is not
            // taken into account.
            skip_past("?>");
        } else if (kind != '!') {
            read_start_tag();
            return Event::start_element;
        } else if (starts_with("<!--")) {
            skip_past("-->");
        } else if (starts_with("<![CDATA[")) {
            if (depth_ == 0) {
                fail("testo fuori dall'elemento radice");
            }
            read_cdata();
            return Event::text;
        } else {
            fail("le dichiarazioni di tipo di documento non sono ammesse");
        }
    }
}

// Can be called before the first event as well: elements_ starts with one blank entry, of
// vocabulary `other` and with an empty name.
bool XmlReader::is(Vocabulary vocabulary, std::string_view local_name) const
{
    return elements_[current_].vocabulary == vocabulary && same_bytes(elements_[current_].local_name(), local_name);
}

// The prefix is ignored, so of "r:id" and "id" in one tag the first stored answers to "id". The
// view points into the attribute's slot and holds until the next start tag is read.
std::optional<std::string_view> XmlReader::attribute(std::string_view local_name) const
{
    for (std::size_t i = 0; i < attribute_count_; ++i) {
        const Attribute& attribute = attributes_[i];
        if (!attribute.declares_namespace && same_bytes(attribute.local_name(), local_name)) {
            return attribute.value;
        }
    }
    return std::nullopt;
}

void XmlReader::skip_element()
{
    // At depth 3, the end of a child leaves depth 3 and goes on, while the element's own end
    // leaves 2 and stops. A document that ends early makes next() throw, so the loop cannot run
    // past its end.
    const std::size_t element_depth = depth();
    while (next() != Event::end_element || depth() >= element_depth) {
    }
}

std::string XmlReader::element_text()
{
    std::string content;
    append_element_text(content);
    return content;
}

// Most elements whose text is asked for hold plain text and close at once ("<v>12</v>"): when all
// of it is in the buffer, it is taken in one step, with the same result as going event by event.
bool XmlReader::append_plain_element_text(std::string& out)
{
    // After "<v/>" the bytes at pos_ already belong to what follows the element, so they must not
    // be taken as its text.
    if (pending_end_ || depth_ == 0) {
        return false;
    }
    const std::string& name = elements_[depth_ - 1].qualified;
    const char* const data = buffer_.data() + pos_;
    const std::size_t size = buffer_.size() - pos_;
    std::size_t length = 0;
    unsigned char all_bytes = 0;
    while (length < size && !is_in(text_stops, data[length])) {
        all_bytes |= static_cast<unsigned char>(data[length]);
        ++length;
    }
    // For "12</v>" length is 2, the name starts at 4 and tag_end is 6, which is also how far pos_
    // moves. Comparing tag_end with size first keeps the reads after it inside the buffer.
    const std::size_t name_start = length + 2;
    const std::size_t tag_end = name_start + name.size() + 1;
    if (tag_end > size || data[length] != '<' || data[length + 1] != '/'
        || !same_bytes(std::string_view(data + name_start, name.size()), name) || data[tag_end - 1] != '>') {
        // Nothing has been consumed or appended yet, so the caller can start over event by event.
        // References, '\r', child elements and an end tag such as "</v >" take that way.
        return false;
    }
    if (all_bytes >= 0x80) {
        out += utf8::make_valid(std::string_view(data, length));
    } else {
        out.append(data, length);
    }
    pos_ += tag_end;
    // Leaves the reader as after an end event, which is what the slower way does.
    close_element();
    return true;
}

void XmlReader::append_element_text(std::string& out)
{
    if (append_plain_element_text(out)) {
        check_text_size(out.size());
        return;
    }
    const std::size_t element_depth = depth();
    for (;;) {
        const Event event = next();
        // Text of nested elements is joined in: "<t>a<b>b</b></t>" gives "ab". Their ends leave
        // the depth at or above element_depth, so only the element's own end returns.
        if (event == Event::text) {
            out += text_;
            check_text_size(out.size());
        } else if (event == Event::end_element && depth() < element_depth) {
            return;
        }
    }
}

}  // namespace document_processor
