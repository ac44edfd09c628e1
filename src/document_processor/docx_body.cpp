#include "document_processor/docx_body.h"

#include <algorithm>
#include <charconv>

#include "common/utf8.h"
#include "document_processor/read_error.h"
#include "document_processor/text_limit.h"

namespace document_processor {

namespace {

using Event = XmlReader::Event;

bool is_word(const XmlReader& reader, std::string_view local_name)
{
    return reader.is(Vocabulary::wordprocessing, local_name);
}

// Elements that only wrap what a table, a row, a cell or a box holds: content controls and
// custom markup.
bool is_wrapper(const XmlReader& reader)
{
    return is_word(reader, "sdt") || is_word(reader, "sdtContent") || is_word(reader, "customXml");
}

// Containers whose runs are not the paragraph's own text: deleted or moved-away text, and the
// fallback copy of alternate content, which repeats its first choice for older readers.
bool is_left_out(const XmlReader& reader)
{
    return is_word(reader, "del") || is_word(reader, "moveFrom")
           || reader.is(Vocabulary::markup_compatibility, "Fallback");
}

// The style id of a paragraph's properties (a direct pStyle child; the one inside a recorded
// property change is the old style).
std::string read_paragraph_style_id(XmlReader& reader)
{
    const std::size_t properties_depth = reader.depth();
    std::string style_id;
    for (auto event = reader.next(); event != Event::end_element || reader.depth() >= properties_depth;
         event = reader.next()) {
        if (event == Event::start_element && reader.depth() == properties_depth + 1 && is_word(reader, "pStyle")) {
            style_id = reader.attribute("val").value_or("");
        }
    }
    return style_id;
}

// Whether a cell's properties mark it as the continuation of the merged cell above it.
bool read_vertical_continuation(XmlReader& reader)
{
    const std::size_t properties_depth = reader.depth();
    bool continuation = false;
    for (auto event = reader.next(); event != Event::end_element || reader.depth() >= properties_depth;
         event = reader.next()) {
        if (event == Event::start_element && reader.depth() == properties_depth + 1 && is_word(reader, "vMerge")) {
            continuation = reader.attribute("val").value_or("continue") != "restart";
        }
    }
    return continuation;
}

bool is_on(std::optional<std::string_view> value)
{
    return value && (*value == "1" || *value == "true" || *value == "on");
}

// A table's row or a text box's paragraph, held back until the line it comes after is out.
struct Item {
    bool is_row = false;
    std::int64_t number = 0;  // table or box
    std::int64_t row = 0;
    std::vector<std::string> cells;
    std::string text;
};

std::size_t size_of(const Item& item)
{
    std::size_t size = sizeof(Item) + item.text.size();
    for (const auto& cell : item.cells) {
        size += sizeof(std::string) + cell.size();
    }
    return size;
}

// The body is read with a stack of its open containers instead of a call per level, so that a
// table nested in a cell thousands of times costs memory the readers count, not the thread's stack.
class BodyWalker {
public:
    BodyWalker(XmlReader& reader, const DocxBodyVisitor& visit) : reader_(reader), visit_(visit) {}

    DocxBody run()
    {
        const std::size_t body_depth = reader_.depth();
        for (auto event = reader_.next(); event != Event::end_element || reader_.depth() >= body_depth;
             event = reader_.next()) {
            if (event == Event::start_element) {
                start();
            } else if (event == Event::end_element && !frames_.empty() && reader_.depth() < frames_.back().depth) {
                finish();
            }
        }
        return std::move(body_);
    }

private:
    enum class Kind { table, row, cell, paragraph, box };
    enum class Place { body, cell, box };

    struct Frame {
        Kind kind = Kind::table;
        std::size_t depth = 0;
        std::int64_t number = 0;  // of a table, a row's table or a box
        std::int64_t rows = 0;    // of a table; of a row, its own number
        Place place = Place::body;
        bool continuation = false;
        std::string text;
        std::string style_id;
        std::vector<std::string> cells;
        std::vector<Item> deferred;  // what goes after a row's or a paragraph's own line
    };

    void push(Kind kind, Place place = Place::body)
    {
        Frame frame;
        frame.kind = kind;
        frame.depth = reader_.depth();
        frame.place = place;
        if (kind == Kind::table) {
            frame.number = ++body_.tables;
        } else if (kind == Kind::box) {
            frame.number = ++boxes_;
        } else if (kind == Kind::row) {
            Frame& table = frames_.back();
            frame.number = table.number;
            frame.rows = ++table.rows;
        }
        held(sizeof(Frame));
        frames_.push_back(std::move(frame));
    }

    void start()
    {
        if (frames_.empty()) {
            start_in_body();
            return;
        }
        switch (frames_.back().kind) {
        case Kind::table:
            if (is_word(reader_, "tr")) {
                push(Kind::row);
            } else if (!is_wrapper(reader_)) {
                reader_.skip_element();
            }
            break;
        case Kind::row:
            if (is_word(reader_, "tc")) {
                push(Kind::cell);
            } else if (!is_wrapper(reader_)) {
                reader_.skip_element();
            }
            break;
        case Kind::cell:
            if (is_word(reader_, "tcPr")) {
                frames_.back().continuation = read_vertical_continuation(reader_);
            } else {
                start_in_container(Place::cell);
            }
            break;
        case Kind::box:
            start_in_container(Place::box);
            break;
        case Kind::paragraph:
            start_in_paragraph();
            break;
        }
    }

    // The body's own paragraphs are its direct children: those inside content controls were never
    // part of it, and counting them now would renumber the paragraphs after them.
    void start_in_body()
    {
        if (is_word(reader_, "p") && reader_.depth() == 3) {
            push(Kind::paragraph, Place::body);
        } else if (is_word(reader_, "tbl")) {
            push(Kind::table);
        } else if (is_word(reader_, "sectPr") && reader_.depth() == 3) {
            read_section_properties();
        } else if (!is_wrapper(reader_)) {
            reader_.skip_element();
        }
    }

    void start_in_container(Place place)
    {
        if (is_word(reader_, "p")) {
            push(Kind::paragraph, place);
        } else if (is_word(reader_, "tbl")) {
            push(Kind::table);
        } else if (!is_wrapper(reader_)) {
            reader_.skip_element();
        }
    }

    void start_in_paragraph()
    {
        Frame& paragraph = frames_.back();
        if (reader_.depth() == paragraph.depth + 1 && is_word(reader_, "pPr")) {
            paragraph.style_id = read_paragraph_style_id(reader_);
        } else if (is_word(reader_, "txbxContent")) {
            push(Kind::box);
        } else if (is_word(reader_, "footnoteReference") || is_word(reader_, "endnoteReference")) {
            add_reference(is_word(reader_, "footnoteReference") ? NoteKind::footnote : NoteKind::endnote);
        } else if (is_word(reader_, "t") && custom_mark_pending_) {
            const std::size_t before = paragraph.text.size();
            reader_.append_element_text(paragraph.text);
            body_.note_references.back().custom_mark = utf8::trim(std::string_view(paragraph.text).substr(before));
            custom_mark_pending_ = false;
        } else {
            add_run_element(reader_, paragraph.text);
        }
    }

    void add_reference(NoteKind kind)
    {
        NoteReference reference;
        reference.kind = kind;
        reference.id = reader_.attribute("id").value_or("");
        reference.has_custom_mark = is_on(reader_.attribute("customMarkFollows"));
        custom_mark_pending_ = reference.has_custom_mark;
        held(sizeof(NoteReference) + reference.id.size());
        body_.note_references.push_back(std::move(reference));
    }

    void read_section_properties()
    {
        const std::size_t properties_depth = reader_.depth();
        for (auto event = reader_.next(); event != Event::end_element || reader_.depth() >= properties_depth;
             event = reader_.next()) {
            if (event != Event::start_element || reader_.depth() != properties_depth + 1) {
                continue;
            }
            if (is_word(reader_, "footnotePr")) {
                read_note_numbering(reader_, body_.footnote_numbering);
            } else if (is_word(reader_, "endnotePr")) {
                read_note_numbering(reader_, body_.endnote_numbering);
            } else {
                reader_.skip_element();
            }
        }
    }

    void finish()
    {
        Frame frame = std::move(frames_.back());
        frames_.pop_back();
        release(sizeof(Frame));
        switch (frame.kind) {
        case Kind::table:
            break;
        case Kind::row: {
            for (const auto& cell : frame.cells) {
                release(sizeof(std::string) + cell.size());
            }
            Item row;
            row.is_row = true;
            row.number = frame.number;
            row.row = frame.rows;
            row.cells = std::move(frame.cells);
            emit(std::move(row));
            emit_all(frame.deferred);
            break;
        }
        case Kind::cell:
            add_cell(frame);
            break;
        case Kind::paragraph:
            finish_paragraph(frame);
            break;
        case Kind::box:
            break;
        }
    }

    void add_cell(Frame& cell)
    {
        if (frames_.empty() || frames_.back().kind != Kind::row) {
            return;
        }
        Frame& row = frames_.back();
        if (cell.continuation) {
            cell.text.clear();
        }
        held(sizeof(std::string) + cell.text.size());
        row.cells.push_back(std::move(cell.text));
    }

    void finish_paragraph(Frame& paragraph)
    {
        switch (paragraph.place) {
        case Place::body:
            visit_.paragraph(paragraph.text, paragraph.style_id);
            break;
        case Place::box: {
            // A box's paragraph is one line, as a row is.
            Item line;
            line.number = innermost_box();
            std::replace(paragraph.text.begin(), paragraph.text.end(), '\n', ' ');
            line.text = std::move(paragraph.text);
            emit(std::move(line));
            break;
        }
        case Place::cell: {
            // A row is one line: the breaks inside its cells' paragraphs become blanks.
            std::replace(paragraph.text.begin(), paragraph.text.end(), '\n', ' ');
            const std::string_view text = utf8::trim(paragraph.text);
            Frame& cell = frames_.back();
            if (!text.empty()) {
                if (!cell.text.empty()) {
                    cell.text += ' ';
                }
                cell.text += text;
                check_text_size(cell.text.size());
            }
            break;
        }
        }
        custom_mark_pending_ = false;
        emit_all(paragraph.deferred);
    }

    std::int64_t innermost_box() const
    {
        for (auto frame = frames_.rbegin(); frame != frames_.rend(); ++frame) {
            if (frame->kind == Kind::box) {
                return frame->number;
            }
        }
        return 0;
    }

    // The open row or paragraph whose line what is read now goes after; none when it goes out now.
    Frame* waiting_line()
    {
        for (auto frame = frames_.rbegin(); frame != frames_.rend(); ++frame) {
            if (frame->kind == Kind::row || (frame->kind == Kind::paragraph && frame->place != Place::cell)) {
                return &*frame;
            }
        }
        return nullptr;
    }

    void emit(Item item)
    {
        if (Frame* waiting = waiting_line()) {
            held(size_of(item));
            waiting->deferred.push_back(std::move(item));
        } else {
            deliver(item);
        }
    }

    // Items already held back, passed on to the line they now wait for, or delivered.
    void emit_all(std::vector<Item>& items)
    {
        Frame* waiting = waiting_line();
        for (Item& item : items) {
            if (waiting != nullptr) {
                waiting->deferred.push_back(std::move(item));
            } else {
                release(size_of(item));
                deliver(item);
            }
        }
    }

    void deliver(const Item& item)
    {
        if (item.is_row) {
            visit_.table_row(item.number, item.row, item.cells);
        } else {
            visit_.box_paragraph(item.number, item.text);
        }
    }

    // What the open containers keep: their frames, the rows and lines they hold back, the note
    // references.
    void held(std::size_t size)
    {
        held_ += size;
        check_text_size(held_);
    }

    void release(std::size_t size) { held_ -= std::min(held_, size); }

    XmlReader& reader_;
    const DocxBodyVisitor& visit_;
    DocxBody body_;
    std::vector<Frame> frames_;
    std::int64_t boxes_ = 0;
    bool custom_mark_pending_ = false;
    std::size_t held_ = 0;
};

}  // namespace

bool add_run_element(XmlReader& reader, std::string& text)
{
    if (is_left_out(reader) || is_word(reader, "pPr") || is_word(reader, "rPr")) {
        reader.skip_element();
    } else if (is_word(reader, "t")) {
        reader.append_element_text(text);
    } else if (is_word(reader, "tab") || is_word(reader, "ptab")) {
        text += '\t';
    } else if (is_word(reader, "br") || is_word(reader, "cr")) {
        text += '\n';
    } else if (is_word(reader, "noBreakHyphen")) {
        text += '-';
    } else {
        return false;
    }
    check_text_size(text.size());
    return true;
}

void read_note_numbering(XmlReader& reader, NoteNumbering& numbering)
{
    const std::size_t properties_depth = reader.depth();
    for (auto event = reader.next(); event != Event::end_element || reader.depth() >= properties_depth;
         event = reader.next()) {
        if (event != Event::start_element || reader.depth() != properties_depth + 1) {
            continue;
        }
        if (is_word(reader, "numFmt")) {
            numbering.format = reader.attribute("val").value_or("");
        } else if (is_word(reader, "numStart")) {
            const std::string_view value = reader.attribute("val").value_or("");
            std::int64_t start = 0;
            const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), start);
            if (error == std::errc() && end == value.data() + value.size() && start >= 0 && start < 1000000) {
                numbering.start = start;
            }
        }
    }
}

DocxBody read_docx_body(XmlReader& reader, const DocxBodyVisitor& visit) { return BodyWalker(reader, visit).run(); }

}  // namespace document_processor
