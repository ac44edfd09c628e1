#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace document_processor {

// The XML vocabularies the readers look for. Each stands for its transitional and its strict
// ("Strict Open XML") namespace, so that both kinds of package read alike whatever prefixes they use.
enum class Vocabulary {
    other,
    wordprocessing,
    spreadsheet,
    package_relationships,
    dublin_core_terms,
    markup_compatibility,
};

// Reads XML as a stream of events, keeping in memory only the current token and the open elements,
// so that a part of any size is read in bounded memory. Elements are known by vocabulary and local
// name; attributes by local name. Document type declarations are refused, so no entity can expand.
class XmlReader {
public:
    // Fills the buffer with the next bytes of the document; 0 at the end.
    using Source = std::function<std::size_t(char* buffer, std::size_t capacity)>;

    // The room the reader offers its source each time.
    static constexpr std::size_t chunk_size = 64 * 1024;

    enum class Event { start_element, end_element, text, end_of_document };

    // `part_name` names the document in error messages.
    XmlReader(Source source, std::string part_name);

    // The next event; throws ReadError when the document is not well-formed or holds more than
    // the readers keep (see text_limit.h). An empty element gives a start and an end. Text comes
    // decoded, split over several events when it is long.
    Event next();

    // The current element (start or end event).
    bool is(Vocabulary vocabulary, std::string_view local_name) const;
    Vocabulary vocabulary() const { return elements_[current_].vocabulary; }
    std::string_view local_name() const { return elements_[current_].local_name(); }

    // An attribute of the current start element by local name, decoded.
    std::optional<std::string_view> attribute(std::string_view local_name) const;

    // The text of a text event.
    std::string_view text() const { return text_; }

    // Open elements, the current start element included and the current end element not.
    std::size_t depth() const { return depth_; }

    // After a start event: reads up to and including the element's end.
    void skip_element();

    // After a start event: the element's text content, up to and including its end. Throws
    // ReadError when the text, with what `out` held before, exceeds max_text_size.
    std::string element_text();
    void append_element_text(std::string& out);

private:
    // A qualified name with where its local part begins.
    struct Name {
        std::string qualified;
        std::size_t local_start = 0;

        std::string_view prefix() const;
        std::string_view local_name() const { return std::string_view(qualified).substr(local_start); }
    };
    struct Attribute : Name {
        std::string value;
        bool declares_namespace = false;          // xmlns:prefix
        bool declares_default_namespace = false;  // xmlns
    };
    struct Binding {
        std::string prefix;
        Vocabulary vocabulary;
    };
    struct Element : Name {
        Vocabulary vocabulary = Vocabulary::other;
        std::size_t bindings_before = 0;
        std::size_t bindings_generation = 0;  // of the bindings `vocabulary` was resolved under
    };

    bool available(std::size_t count) { return buffer_.size() - pos_ >= count || refill(count); }
    bool refill(std::size_t count);
    // Appends the bytes from pos_ that `keep` accepts, or'ing them into `all_bytes`; stops early
    // once `out` has reached `limit` at the end of the buffer.
    template <typename Keep>
    void append_while(std::string& out, Keep keep, unsigned char& all_bytes, std::size_t limit);
    // The length of the name at pos_, with all of it in the buffer.
    std::size_t name_length();
    bool starts_with(std::string_view text);
    [[noreturn]] void fail(std::string_view reason) const;

    void skip_past(std::string_view delimiter);
    void read_text();
    void read_cdata();
    void read_start_tag();
    void read_end_tag();
    void close_element();
    void read_name(std::string& name);
    // True when the name differs from the one `name` held.
    bool read_qualified_name(Name& name);
    bool skip_name_of_open_element();
    bool append_plain_element_text(std::string& out);
    bool skip_blanks();
    // Fails past `room` bytes.
    void read_attribute_value(std::string& value, std::size_t room);
    void append_reference(std::string& out);
    Vocabulary resolve(std::string_view prefix) const;

    Source source_;
    std::string part_name_;
    std::string buffer_;
    std::size_t pos_ = 0;
    bool source_done_ = false;
    bool checked_encoding_ = false;
    bool root_closed_ = false;
    bool pending_end_ = false;

    // The open elements are the first depth_; the entries past them are kept so that their names
    // reuse their storage. current_ is the element of the last start or end event.
    std::vector<Element> elements_ = std::vector<Element>(1);
    std::size_t depth_ = 0;
    std::size_t current_ = 0;
    std::vector<Binding> bindings_;
    // Changes with every change of bindings_, so that equal generations mean equal bindings.
    std::size_t bindings_generation_ = 1;
    std::vector<Attribute> attributes_;
    std::size_t attribute_count_ = 0;
    std::string scratch_name_;
    std::string text_;
};

}  // namespace document_processor
