#include "citation_check/citations.h"

#include <algorithm>
#include <optional>

#include <QRegularExpression>
#include <QStringList>

namespace citations {

namespace {

// A file name with one of the extensions the program reads, then the cited place. The file name
// itself is found by looking back from the extension, since it may hold blanks and any letter.
const QRegularExpression& place_pattern()
{
    // Never destroyed: a check still running on a worker while the process ends may read it.
    static const QRegularExpression& pattern = *new QRegularExpression(
        QStringLiteral(R"(\.(?<ext>pdf|docx?|xlsx?)[*_`'"’»]*\h*(?:,|[-–](?=\h))\h*[*_`]*\h*(?:)"
                       R"((?:pag(?:ina|ine|g)?\.?)\h*(?:(?<pages>\d+(?:\h*[-–]\h*\d+)?)"
                       R"((?:(?:\h*,\h*|\h+e\h+)\d+(?:\h*[-–]\h*\d+)?)*)|(?<unread>[-–]\h*\d+|(?=[\])])))|)"
                       R"(sezione\b\h*:?\h*(?<section>[^\n\]|;]+)|)"
                       R"(foglio\b\h*:?\h*(?<sheet>'[^'\n]+'|"[^"\n]+"|[^\n\]\)|;,]+))"
                       R"((?:\h*,\h*riga\h*(?<row>\d{1,7}))?|)"
                       R"(tabella\h*(?<table>\d{1,6})(?:\h*,\h*riga\h*(?<table_row>\d{1,7}))?(?!\d)|)"
                       R"(riquadro\h*(?<box>\d{1,6})(?!\d)|)"
                       R"(nota(?<end_note>\h+finale)?\h*(?<note>\d{1,6}(?!\d)|)"
                       R"((?:[ivxlcdm]{1,12}|[a-z]{1,3})(?=\h*(?:[\]),;.]|\n|$)))))"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

// A table's row or a box after the section a Word citation names.
const QRegularExpression& section_place_pattern()
{
    // Never destroyed: a check still running on a worker while the process ends may read it.
    static const QRegularExpression& pattern = *new QRegularExpression(
        QStringLiteral(R"([*_`'"’»]*\h*,\h*[*_`]*\h*(?:tabella\h*(?<table>\d{1,6})(?:\h*,\h*riga\h*(?<row>\d{1,7}))?|)"
                       R"(riquadro\h*(?<box>\d{1,6}))(?!\d))"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

const QRegularExpression& page_range_pattern()
{
    // Never destroyed: a check still running on a worker while the process ends may read it.
    static const QRegularExpression& pattern = *new QRegularExpression(QStringLiteral(R"((\d+)(?:\h*[-–]\h*(\d+))?)"));
    return pattern;
}

// Names compare without case and in composed form: names from some file systems and archives
// come decomposed.
QString folded(QStringView text)
{
    return text.trimmed().toString().normalized(QString::NormalizationForm_C).toCaseFolded();
}

bool is_quote(QChar c)
{
    return c == u'\'' || c == u'"' || c == u'\u2018' || c == u'\u2019' || c == u'\u201C' || c == u'\u201D'
           || c == u'\u00AB' || c == u'\u00BB';
}

// The length of the start of `text` that reads as `name` (folded) and ends a word, or -1. The
// text may spell the name in another Unicode form, and so in more or fewer characters.
qsizetype prefix_reading(QStringView text, const QString& name)
{
    const qsizetype longest = std::min(text.size(), 2 * name.size() + 2);
    for (qsizetype length = std::max<qsizetype>(1, name.size() / 2); length <= longest; ++length) {
        if (length < text.size() && (text[length].isLetterOrNumber() || text[length].isMark())) {
            continue;
        }
        if (folded(text.left(length)) == name) {
            return length;
        }
    }
    return -1;
}

// Likewise for the end of `text`, which must start a word.
qsizetype suffix_reading(QStringView text, const QString& name)
{
    const qsizetype longest = std::min(text.size(), 2 * name.size() + 2);
    for (qsizetype length = std::max<qsizetype>(1, name.size() / 2); length <= longest; ++length) {
        const qsizetype start = text.size() - length;
        if (start > 0
            && (text[start - 1].isLetterOrNumber() || text[start - 1] == u'-' || text[start - 1] == u'_'
                || text[start - 1] == u'.' || text[start].isMark() || text[start].isSpace())) {
            continue;
        }
        if (folded(text.mid(start)) == name) {
            return length;
        }
    }
    return -1;
}

bool is_line_break(QChar c)
{
    return c == u'\n' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator || c == u'\r' || c == QChar(0xFDD0)
           || c == QChar(0xFDD1) || c == QChar::ObjectReplacementCharacter;
}

// Markdown emphasis, code marks and quotes that may wrap a name in the raw answer.
bool is_wrapping(QChar c)
{
    return c == u'*' || c == u'_' || c == u'`' || c == u'\'' || c == u'"' || c == u'\u2019' || c == u'\u201C'
           || c == u'\u201D' || c == u'\u00AB' || c == u'\u00BB';
}

QStringView unwrapped(QStringView text)
{
    text = text.trimmed();
    while (!text.isEmpty() && is_wrapping(text.front())) {
        text = text.mid(1).trimmed();
    }
    while (!text.isEmpty() && is_wrapping(text.back())) {
        text.chop(1);
        text = text.trimmed();
    }
    return text;
}

// The first position of the line that holds `position`, or `floor` when the line starts before it.
qsizetype line_start(QStringView text, qsizetype position, qsizetype floor)
{
    while (position > floor && !is_line_break(text[position - 1])) {
        --position;
    }
    return position;
}

// Each line of a document's text, with its position.
template <typename Visit>
void for_each_line(const QString& text, Visit visit)
{
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf(u'\n', start);
        const qsizetype next = end < 0 ? text.size() : end + 1;
        if (end < 0) {
            end = text.size();
        }
        visit(QStringView(text).mid(start, end - start), start, next);
        start = next;
    }
}

// The text between `prefix` and `suffix` when the line is exactly prefix, value, suffix.
std::optional<QStringView> between(QStringView line, QStringView prefix, QStringView suffix)
{
    if (line.size() < prefix.size() + suffix.size() || !line.startsWith(prefix) || !line.endsWith(suffix)) {
        return std::nullopt;
    }
    return line.mid(prefix.size(), line.size() - prefix.size() - suffix.size());
}

std::optional<int> number(QStringView digits)
{
    bool ok = false;
    const int value = digits.toInt(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

}  // namespace

QString Citation::place() const
{
    switch (kind) {
    case Kind::pages: {
        if (pages.empty()) {
            return (QStringLiteral("Pag. ") + section).trimmed();
        }
        if (pages.size() == 1 && pages.front().first == pages.front().second) {
            return QStringLiteral("Pag. %1").arg(pages.front().first);
        }
        QStringList parts;
        for (const auto& [first, last] : pages) {
            parts << (first == last ? QString::number(first) : QStringLiteral("%1-%2").arg(first).arg(last));
        }
        return QStringLiteral("Pagg. ") + parts.join(QStringLiteral(", "));
    }
    case Kind::section:
        return QStringLiteral("Sezione: ") + section;
    case Kind::sheet:
        return row > 0 ? QStringLiteral("Foglio: %1, Riga %2").arg(section).arg(row)
                       : QStringLiteral("Foglio: ") + section;
    case Kind::table_row:
    case Kind::box: {
        const QString where = section.isEmpty() ? QString() : QStringLiteral("Sezione: %1, ").arg(section);
        if (kind == Kind::box) {
            return where + QStringLiteral("Riquadro %1").arg(table);
        }
        return where
               + (row > 0 ? QStringLiteral("Tabella %1, Riga %2").arg(table).arg(row)
                          : QStringLiteral("Tabella %1").arg(table));
    }
    case Kind::note:
        return (end_note ? QStringLiteral("Nota finale ") : QStringLiteral("Nota ")) + note;
    }
    return {};
}

Sources::Sources(std::vector<Document> documents) : documents_(std::move(documents))
{
    std::vector<QStringView> texts;
    for (const Document& document : documents_) {
        texts.emplace_back(document.text);
        folded_names_.push_back(folded(document.filename));
        Places places;
        const QString of = QStringLiteral(" DI ") + document.filename + QStringLiteral(" ---");
        const QString in = QStringLiteral("' IN ") + document.filename + QStringLiteral(" ---");
        const QString intro_prefix = QStringLiteral("[") + document.filename
                                     + QStringLiteral(" - Sezione: 'Introduzione/Inizio Documento', Paragrafo ");
        const QString line_prefix = QStringLiteral("[") + document.filename + QStringLiteral(" - Sezione: '");
        const QString note_prefix = QStringLiteral("[") + document.filename + QStringLiteral(" - Nota ");
        const QString intro_name = QStringLiteral("Introduzione/Inizio Documento");
        const QString folded_intro = folded(intro_name);
        // A table's row ("', Tabella 2, Riga 3]: " after the heading), a box's paragraph
        // ("', Riquadro 1]: ") or a note ("Nota 4]: ", "Nota finale iv]: "); its marker ends at
        // the line's first "]: ".
        const auto read_line = [&](QStringView line) -> std::optional<Places::Line> {
            const qsizetype close = line.indexOf(u"]: ");
            if (close < 0) {
                return std::nullopt;
            }
            const QStringView marker = line.left(close);
            Places::Line read;
            if (marker.startsWith(note_prefix)) {
                read.kind = Citation::Kind::note;
                read.note = marker.mid(note_prefix.size()).toString();
                if (read.note.startsWith(u"finale ")) {
                    read.end_note = true;
                    read.note = read.note.mid(7);
                }
                return read.note.trimmed().isEmpty() ? std::nullopt : std::optional(read);
            }
            if (const qsizetype table = marker.lastIndexOf(u"', Tabella "); table >= line_prefix.size()) {
                const QStringView numbers = marker.mid(table + 11);
                const qsizetype row = numbers.indexOf(u", Riga ");
                const auto table_number = row > 0 ? number(numbers.left(row)) : std::nullopt;
                const auto row_number = row > 0 ? number(numbers.mid(row + 7)) : std::nullopt;
                if (table_number && row_number) {
                    read.number = *table_number;
                    read.row = *row_number;
                    return read;
                }
            } else if (const qsizetype box = marker.lastIndexOf(u"', Riquadro "); box >= line_prefix.size()) {
                if (const auto box_number = number(marker.mid(box + 12))) {
                    read.kind = Citation::Kind::box;
                    read.number = *box_number;
                    return read;
                }
            }
            return std::nullopt;
        };
        Places::Sheet* sheet = nullptr;
        bool intro = false;
        for_each_line(document.text, [&](QStringView line, qsizetype start, qsizetype next) {
            if (const auto page = between(line, u"--- INIZIO PAGINA ", of)) {
                if (const auto n = number(*page)) {
                    places.pages.try_emplace(*n, Range{start, next});
                }
            } else if (const auto page_end = between(line, u"--- FINE PAGINA ", of)) {
                if (const auto n = number(*page_end); n && places.pages.contains(*n)) {
                    places.pages[*n].end = next;
                }
            } else if (const auto heading = between(line, u"--- SEZIONE: '", in)) {
                if (!places.sections.empty()) {
                    places.sections.back().range.end = start;
                }
                places.sections.push_back({folded(*heading), heading->toString(), Range{start, document.text.size()}});
            } else if (!intro && places.sections.empty() && line.startsWith(intro_prefix)) {
                intro = true;
            } else if (const auto name = between(line, u"--- INIZIO FOGLIO EXCEL: '", in)) {
                places.sheets.push_back({folded(*name), name->toString(), Range{start, document.text.size()}, {}});
                sheet = &places.sheets.back();
            } else if (between(line, u"--- FINE FOGLIO EXCEL: '", in) && sheet != nullptr) {
                sheet->range.end = next;
                sheet = nullptr;
            } else if (sheet != nullptr && line.startsWith(u"[Riga ")) {
                const qsizetype close = line.indexOf(u"]: ");
                if (const auto row = close > 6 ? number(line.mid(6, close - 6)) : std::nullopt) {
                    sheet->rows.try_emplace(*row, Range{start, next});
                }
            } else if (line.startsWith(line_prefix) || line.startsWith(note_prefix)) {
                if (auto read = read_line(line)) {
                    read->range = Range{start, next};
                    const std::size_t index = places.lines.size();
                    if (read->kind == Citation::Kind::note) {
                        (read->end_note ? places.end_notes : places.notes).try_emplace(folded(read->note), index);
                    } else {
                        // Rows and boxes before the first heading name the section that starts the document.
                        intro = intro || places.sections.empty();
                        read->folded_section = places.sections.empty() ? folded_intro
                                                                       : places.sections.back().folded_name;
                        if (read->kind == Citation::Kind::box) {
                            places.boxes[read->number].push_back(index);
                        } else if (places.table_rows.try_emplace({read->number, read->row}, index).second) {
                            places.tables[read->number].push_back(index);
                        }
                    }
                    places.lines.push_back(std::move(*read));
                }
            }
        });
        // Paragraphs before the first heading carry this section name in their prefixes.
        if (intro) {
            const qsizetype end = places.sections.empty() ? document.text.size() : places.sections.front().range.begin;
            places.sections.insert(places.sections.begin(), {folded_intro, intro_name, Range{0, end}});
        }
        std::vector<Range> ranges;
        for (const auto& [page, range] : places.pages) {
            ranges.push_back(range);
        }
        for (const Places::Sheet& listed : places.sheets) {
            for (const auto& [row, range] : listed.rows) {
                ranges.push_back(range);
            }
        }
        for (const Section& section : places.sections) {
            ranges.push_back(section.range);
        }
        std::sort(ranges.begin(), ranges.end(), [](const Range& a, const Range& b) { return a.begin < b.begin; });
        place_ranges_.push_back(std::move(ranges));
        places_.push_back(std::move(places));
    }
    index_ = std::make_shared<const TextIndex>(texts);
}

int Sources::document_named(const QString& folded_filename) const
{
    const auto found = std::find(folded_names_.begin(), folded_names_.end(), folded_filename);
    return found == folded_names_.end() ? -1 : static_cast<int>(std::distance(folded_names_.begin(), found));
}

namespace {

// Where a file name that ends at `name_end` starts, looking back no further than `floor`: to a
// bracket or punctuation mark that no bracket of the name itself closes, else to the line's start.
qsizetype unknown_name_start(QStringView text, qsizetype floor, qsizetype name_end, bool& bracketed)
{
    qsizetype stop = name_end;
    int depth = 0;
    while (stop > floor) {
        const QChar c = text[stop - 1];
        if (c == u')' || c == u']') {
            ++depth;
        } else if ((c == u'(' || c == u'[') && depth > 0) {
            --depth;
        } else if (QStringView(u"[(|;:,").contains(c)) {
            break;
        }
        --stop;
    }
    bracketed = stop > floor && QStringView(u"[(|").contains(text[stop - 1]);
    while (stop < name_end && (text[stop].isSpace() || is_wrapping(text[stop]))) {
        ++stop;
    }
    return stop;
}

}  // namespace

std::vector<Citation> Sources::find(QStringView shown) const
{
    // A rendered document separates blocks, cells and frames with characters of its own: all end a line.
    // A surrogate without its pair becomes a replacement character, so that the text is valid
    // UTF-16 once and each search need not check it all again (which made many citations cost
    // the square of their number).
    QString normalised = shown.toString();
    for (qsizetype i = 0; i < normalised.size(); ++i) {
        QChar& c = normalised[i];
        if (is_line_break(c)) {
            c = u'\n';
        } else if (c.isHighSurrogate() && i + 1 < normalised.size() && normalised[i + 1].isLowSurrogate()) {
            ++i;
        } else if (c.isSurrogate()) {
            c = QChar::ReplacementCharacter;
        }
    }
    const QStringView text(normalised);
    std::vector<Citation> found;
    qsizetype previous_end = 0;
    const auto search = [&](qsizetype from) {
        return place_pattern().match(text, from, QRegularExpression::NormalMatch,
                                     QRegularExpression::DontCheckSubjectStringMatchOption);
    };
    // A section's name may run to the end of its line: the search goes on where the citation ends.
    for (QRegularExpressionMatch match = search(0); match.hasMatch(); match = search(previous_end)) {
        const qsizetype name_end = match.capturedEnd(u"ext");
        // Looking back no further than the citation before keeps a line of many citations linear.
        const qsizetype floor = line_start(text, match.capturedStart(), previous_end);

        Citation citation;
        bool bracketed = false;
        const qsizetype stop = unknown_name_start(text, floor, name_end, bracketed);
        // A loaded document's name ending here, the longest, is the name: it may hold brackets,
        // and outside brackets words of the sentence may come before it.
        qsizetype name_start = -1;
        const QStringView before = text.mid(floor, name_end - floor);
        for (std::size_t index = 0; index < documents_.size(); ++index) {
            const qsizetype length = suffix_reading(before, folded_names_[index]);
            if (length < 0) {
                continue;
            }
            const qsizetype start = name_end - length;
            // Inside a bracket the name is the bracket's whole text, not a loaded name it ends with.
            const bool whole = start <= stop;
            const bool inside = start > stop && !bracketed;
            if ((whole || inside) && (name_start < 0 || start < name_start)) {
                name_start = start;
                citation.filename = documents_[index].filename;
            }
        }
        if (name_start < 0) {
            // An unknown file: the whole bracket, or one word in a sentence.
            name_start = stop;
            if (!bracketed) {
                name_start = name_end;
                while (name_start > stop && !text[name_start - 1].isSpace() && !is_wrapping(text[name_start - 1])) {
                    --name_start;
                }
            }
            citation.filename = text.mid(name_start, name_end - name_start).toString();
        }
        citation.begin = name_start;
        citation.end = match.capturedEnd();

        if (match.hasCaptured(u"pages")) {
            citation.kind = Citation::Kind::pages;
            auto ranges = page_range_pattern().globalMatch(match.capturedView(u"pages"));
            bool readable = true;
            while (ranges.hasNext() && readable) {
                const QRegularExpressionMatch range = ranges.next();
                const auto first = number(range.capturedView(1));
                const auto last = range.hasCaptured(2) ? number(range.capturedView(2)) : first;
                readable = first && last;
                if (readable) {
                    citation.pages.emplace_back(*first, *last);
                }
            }
            // A page number no document can have is still listed, as written, and never verified.
            if (!readable) {
                citation.pages.clear();
                citation.section = match.captured(u"pages");
            }
        } else if (match.hasCaptured(u"unread")) {
            citation.kind = Citation::Kind::pages;
            citation.section = match.captured(u"unread");
            while (citation.end > name_end && text[citation.end - 1].isSpace()) {
                --citation.end;
            }
        } else if (match.hasCaptured(u"section")) {
            citation.kind = Citation::Kind::section;
            read_section(citation, text, match.capturedStart(u"section"), match.capturedEnd(u"section"));
            const QRegularExpressionMatch place = section_place_pattern().match(
                text.left(match.capturedEnd(u"section")), citation.end, QRegularExpression::NormalMatch,
                QRegularExpression::AnchorAtOffsetMatchOption);
            if (place.hasMatch()) {
                citation.kind = place.hasCaptured(u"box") ? Citation::Kind::box : Citation::Kind::table_row;
                citation.table = place.capturedView(place.hasCaptured(u"box") ? u"box" : u"table").toInt();
                citation.row = place.hasCaptured(u"row") ? place.capturedView(u"row").toInt() : 0;
                citation.end = place.capturedEnd();
            }
        } else if (match.hasCaptured(u"table")) {
            citation.kind = Citation::Kind::table_row;
            citation.table = match.capturedView(u"table").toInt();
            citation.row = match.hasCaptured(u"table_row") ? match.capturedView(u"table_row").toInt() : 0;
        } else if (match.hasCaptured(u"box")) {
            citation.kind = Citation::Kind::box;
            citation.table = match.capturedView(u"box").toInt();
        } else if (match.hasCaptured(u"note")) {
            citation.kind = Citation::Kind::note;
            citation.note = match.captured(u"note");
            citation.end_note = match.hasCaptured(u"end_note");
        } else {
            citation.kind = Citation::Kind::sheet;
            const QStringView captured = match.capturedView(u"sheet");
            const qsizetype captured_start = match.capturedStart(u"sheet");
            citation.section = unwrapped(captured).toString();
            if (match.hasCaptured(u"row")) {
                citation.row = match.capturedView(u"row").toInt();
            } else {
                citation.end = captured_start + captured.size();
                while (citation.end > captured_start && text[citation.end - 1].isSpace()) {
                    --citation.end;
                }
            }
        }
        check(citation);
        previous_end = std::max(citation.end, name_end);
        found.push_back(std::move(citation));
    }
    return found;
}

void Sources::read_section(Citation& citation, QStringView text, qsizetype start, qsizetype end) const
{
    // The text after "Sezione" runs to the end of the bracket or line. Its start, past a quote,
    // is read as the longest heading of the cited document it begins with (headings may hold
    // apostrophes, commas and brackets); failing that, a quoted name runs to its last closing
    // quote, an unquoted one to a comma, a full stop or a dash.
    qsizetype body = start;
    QChar quote;
    while (body < end && (text[body].isSpace() || is_wrapping(text[body]))) {
        if (is_quote(text[body])) {
            quote = text[body];
        }
        ++body;
    }
    const QStringView rest = text.mid(body, end - body);
    qsizetype length = -1;
    if (const int document = document_named(folded(citation.filename)); document >= 0) {
        for (const Section& section : places_[static_cast<std::size_t>(document)].sections) {
            length = std::max(length, prefix_reading(rest, section.folded_name));
        }
    }
    if (length < 0 && !quote.isNull()) {
        qsizetype close = rest.size();
        while (close > 0 && !(is_quote(rest[close - 1]) && (rest[close - 1] == quote || quote != u'\''))) {
            --close;
        }
        length = close > 1 ? close - 1 : -1;
    }
    if (length < 0) {
        // Never destroyed: a check still running on a worker while the process ends may read it.
        static const QRegularExpression& name_end_pattern = *new QRegularExpression(
            QStringLiteral(R"(,|\.(?:\s|$)|\h-\h)"));
        const qsizetype cut = rest.toString().indexOf(name_end_pattern);
        length = cut < 0 ? rest.size() : cut;
        // A bracket that the name does not open closes the citation around it.
        int depth = 0;
        for (qsizetype i = 0; i < length; ++i) {
            if (rest[i] == u'(') {
                ++depth;
            } else if (rest[i] == u')' && --depth < 0) {
                length = i;
                break;
            }
        }
    }
    const QStringView name = unwrapped(rest.left(length));
    citation.section = name.toString();
    qsizetype after = body + (name.isEmpty() ? 0 : rest.indexOf(name) + name.size());
    while (after < end && is_wrapping(text[after]) && after < body + length + 2) {
        ++after;
    }
    citation.end = after;
}

void Sources::check(Citation& citation) const
{
    const int document = document_named(folded(citation.filename));
    if (document < 0) {
        return;
    }
    const Places& places = places_[static_cast<std::size_t>(document)];
    std::optional<Range> source;
    switch (citation.kind) {
    case Citation::Kind::pages:
        for (const auto& [first, last] : citation.pages) {
            const auto from = places.pages.find(first);
            const auto to = places.pages.find(last);
            if (first > last || from == places.pages.end() || to == places.pages.end()) {
                return;
            }
            source = source ? Range{std::min(source->begin, from->second.begin), std::max(source->end, to->second.end)}
                            : Range{from->second.begin, to->second.end};
        }
        break;
    case Citation::Kind::section: {
        const QString name = folded(citation.section);
        for (const Section& section : places.sections) {
            if (section.folded_name == name) {
                source = section.range;
                break;
            }
        }
        break;
    }
    case Citation::Kind::sheet: {
        const QString name = folded(citation.section);
        for (const Places::Sheet& sheet : places.sheets) {
            if (sheet.folded_name != name) {
                continue;
            }
            if (citation.row == 0) {
                source = sheet.range;
            } else if (const auto row = sheet.rows.find(citation.row); row != sheet.rows.end()) {
                source = row->second;
            }
            break;
        }
        break;
    }
    case Citation::Kind::table_row:
    case Citation::Kind::box:
    case Citation::Kind::note:
        source = find_line(places, citation);
        break;
    }
    if (source) {
        citation.verified = true;
        citation.document = document;
        citation.source = *source;
        citation.filename = documents_[static_cast<std::size_t>(document)].filename;
    }
}

std::optional<Range> Sources::find_line(const Places& places, const Citation& citation) const
{
    const std::vector<std::size_t>* lines = nullptr;
    std::vector<std::size_t> one;
    if (citation.kind == Citation::Kind::note) {
        const auto& notes = citation.end_note ? places.end_notes : places.notes;
        if (const auto note = notes.find(folded(citation.note)); note != notes.end()) {
            one.push_back(note->second);
            lines = &one;
        }
    } else if (citation.kind == Citation::Kind::box) {
        if (const auto box = places.boxes.find(citation.table); box != places.boxes.end()) {
            lines = &box->second;
        }
    } else if (citation.row > 0) {
        if (const auto row = places.table_rows.find({citation.table, citation.row}); row != places.table_rows.end()) {
            one.push_back(row->second);
            lines = &one;
        }
    } else if (const auto table = places.tables.find(citation.table); table != places.tables.end()) {
        lines = &table->second;
    }
    if (lines == nullptr || lines->empty()) {
        return std::nullopt;
    }
    // A row or box cited with its section must stand in that section.
    if (!citation.section.isEmpty() && places.lines[lines->front()].folded_section != folded(citation.section)) {
        return std::nullopt;
    }
    Range range = places.lines[lines->front()].range;
    for (const std::size_t line : *lines) {
        range.begin = std::min(range.begin, places.lines[line].range.begin);
        range.end = std::max(range.end, places.lines[line].range.end);
    }
    return range;
}

namespace {

// The line of a document that holds a position, among lines in text order.
template <typename Lines>
auto line_holding(const Lines& lines, qsizetype position)
{
    auto after = std::upper_bound(lines.begin(), lines.end(), position,
                                  [](qsizetype at, const auto& line) { return at < line.range.begin; });
    if (after != lines.begin() && position < std::prev(after)->range.end) {
        return std::prev(after);
    }
    return lines.end();
}

}  // namespace

std::vector<Range> Sources::neighbours(const Citation& citation) const
{
    std::vector<Range> found;
    if (!citation.verified) {
        return found;
    }
    const Places& places = places_[static_cast<std::size_t>(citation.document)];
    const auto around = [&](const auto& ordered, auto range_of) {
        for (auto it = ordered.begin(); it != ordered.end(); ++it) {
            const Range range = range_of(*it);
            if (range.begin == citation.source.begin) {
                if (it != ordered.begin()) {
                    found.push_back(range_of(*std::prev(it)));
                }
            }
            if (range.end == citation.source.end && std::next(it) != ordered.end()) {
                found.push_back(range_of(*std::next(it)));
            }
        }
    };
    switch (citation.kind) {
    case Citation::Kind::pages:
        around(places.pages, [](const auto& page) { return page.second; });
        break;
    case Citation::Kind::section:
        around(places.sections, [](const Section& section) { return section.range; });
        break;
    case Citation::Kind::sheet:
        for (const Places::Sheet& sheet : places.sheets) {
            if (citation.row > 0 && sheet.rows.contains(citation.row)) {
                around(sheet.rows, [](const auto& row) { return row.second; });
            }
        }
        break;
    case Citation::Kind::table_row:
        // A row's neighbours are the rows above and below it in its table.
        if (const auto table = places.tables.find(citation.table); citation.row > 0 && table != places.tables.end()) {
            around(table->second, [&](std::size_t line) { return places.lines[line].range; });
            break;
        }
        [[fallthrough]];
    case Citation::Kind::box:
    case Citation::Kind::note: {
        const auto first = line_holding(places.lines, citation.source.begin);
        const auto last = line_holding(places.lines, citation.source.end - 1);
        if (first != places.lines.end() && first != places.lines.begin()) {
            found.push_back(std::prev(first)->range);
        }
        if (last != places.lines.end() && std::next(last) != places.lines.end()) {
            found.push_back(std::next(last)->range);
        }
        break;
    }
    }
    return found;
}

QString Sources::place_at(int document, qsizetype position) const
{
    const Places& places = places_.at(static_cast<std::size_t>(document));
    if (const auto line = line_holding(places.lines, position); line != places.lines.end()) {
        Citation named;
        named.kind = line->kind;
        named.table = line->number;
        named.row = line->row;
        named.end_note = line->end_note;
        named.note = line->note;
        return named.place();
    }
    for (const auto& [page, range] : places.pages) {
        if (position >= range.begin && position < range.end) {
            return QStringLiteral("Pag. %1").arg(page);
        }
    }
    for (const Places::Sheet& sheet : places.sheets) {
        if (position < sheet.range.begin || position >= sheet.range.end) {
            continue;
        }
        for (const auto& [row, range] : sheet.rows) {
            if (position >= range.begin && position < range.end) {
                return QStringLiteral("Foglio: %1, Riga %2").arg(sheet.name).arg(row);
            }
        }
        return QStringLiteral("Foglio: ") + sheet.name;
    }
    for (const Section& section : places.sections) {
        if (position >= section.range.begin && position < section.range.end) {
            return QStringLiteral("Sezione: ") + section.name;
        }
    }
    return {};
}

Range Sources::place_range(int document, qsizetype position) const
{
    const std::vector<Places::Line>& lines = places_.at(static_cast<std::size_t>(document)).lines;
    if (const auto line = line_holding(lines, position); line != lines.end()) {
        return line->range;
    }
    const std::vector<Range>& ranges = place_ranges_.at(static_cast<std::size_t>(document));
    auto after = std::upper_bound(ranges.begin(), ranges.end(), position,
                                  [](qsizetype at, const Range& range) { return at < range.begin; });
    if (after != ranges.begin() && position < std::prev(after)->end) {
        return *std::prev(after);
    }
    return Range{0, documents_.at(static_cast<std::size_t>(document)).text.size()};
}

Counts count(const std::vector<Citation>& citations)
{
    Counts counts;
    for (const Citation& citation : citations) {
        ++(citation.verified ? counts.verified : counts.not_found);
    }
    return counts;
}

}  // namespace citations
