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
    static const QRegularExpression pattern(
        QStringLiteral(R"(\.(?<ext>pdf|docx?|xlsx?)[*_`'"’»]*\h*,\h*(?:)"
                       R"((?:pag(?:ina|ine|g)?\.?)\h*(?<pages>\d{1,6}(?:\h*[-–]\h*\d{1,6})?)"
                       R"((?:(?:\h*,\h*|\h+e\h+)\d{1,6}(?:\h*[-–]\h*\d{1,6})?)*)(?!\d)|)"
                       R"(sezione\b\h*:?\h*(?<section>'[^'\n]+'|"[^"\n]+"|[^\n\]\)|;]+)|)"
                       R"(foglio\b\h*:?\h*(?<sheet>'[^'\n]+'|"[^"\n]+"|[^\n\]\)|;,]+))"
                       R"((?:\h*,\h*riga\h*(?<row>\d{1,7}))?))"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

const QRegularExpression& page_range_pattern()
{
    static const QRegularExpression pattern(QStringLiteral(R"((\d+)(?:\h*[-–]\h*(\d+))?)"));
    return pattern;
}

QString folded(QStringView text) { return text.trimmed().toString().toCaseFolded(); }

bool is_line_break(QChar c)
{
    return c == u'\n' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator || c == u'\r'
           || c == QChar(0xFDD0) || c == QChar(0xFDD1) || c == QChar::ObjectReplacementCharacter;
}

// Markdown emphasis, code marks and quotes that may wrap a name in the raw answer.
bool is_wrapping(QChar c)
{
    return c == u'*' || c == u'_' || c == u'`' || c == u'\'' || c == u'"' || c == u'\u2019' || c == u'\u201C'
           || c == u'\u201D' || c == u'\u00AB' || c == u'\u00BB';
}

// Whether a name may start right after this character (and not inside a longer name).
bool starts_a_name_after(QChar c)
{
    return !c.isLetterOrNumber() && c != u'-' && c != u'_' && c != u'.';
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

// The first position of the line that holds `position`.
qsizetype line_start(QStringView text, qsizetype position)
{
    while (position > 0 && !is_line_break(text[position - 1])) {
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
    }
    return {};
}

Sources::Sources(std::vector<Document> documents) : documents_(std::move(documents))
{
    for (const Document& document : documents_) {
        folded_names_.push_back(folded(document.filename));
        Places places;
        const QString of = QStringLiteral(" DI ") + document.filename + QStringLiteral(" ---");
        const QString in = QStringLiteral("' IN ") + document.filename + QStringLiteral(" ---");
        const QString intro_prefix = QStringLiteral("[") + document.filename
                                     + QStringLiteral(" - Sezione: 'Introduzione/Inizio Documento', Paragrafo ");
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
                    places.sections.back().second.end = start;
                }
                places.sections.emplace_back(folded(*heading), Range{start, document.text.size()});
            } else if (!intro && places.sections.empty() && line.startsWith(intro_prefix)) {
                intro = true;
            } else if (const auto name = between(line, u"--- INIZIO FOGLIO EXCEL: '", in)) {
                places.sheets.push_back({folded(*name), Range{start, document.text.size()}, {}});
                sheet = &places.sheets.back();
            } else if (between(line, u"--- FINE FOGLIO EXCEL: '", in) && sheet != nullptr) {
                sheet->range.end = next;
                sheet = nullptr;
            } else if (sheet != nullptr && line.startsWith(u"[Riga ")) {
                const qsizetype close = line.indexOf(u"]: ");
                if (const auto row = close > 6 ? number(line.mid(6, close - 6)) : std::nullopt) {
                    sheet->rows.try_emplace(*row, Range{start, next});
                }
            }
        });
        // Paragraphs before the first heading carry this section name in their prefixes.
        if (intro) {
            const qsizetype end = places.sections.empty() ? document.text.size() : places.sections.front().second.begin;
            places.sections.emplace(places.sections.begin(),
                                    folded(u"Introduzione/Inizio Documento"), Range{0, end});
        }
        places_.push_back(std::move(places));
    }
}

int Sources::document_named(const QString& folded_filename) const
{
    const auto found = std::find(folded_names_.begin(), folded_names_.end(), folded_filename);
    return found == folded_names_.end() ? -1 : static_cast<int>(std::distance(folded_names_.begin(), found));
}

std::vector<Citation> Sources::find(QStringView shown) const
{
    // A rendered document separates blocks, cells and frames with characters of its own: all end a line.
    QString normalised = shown.toString();
    for (QChar& c : normalised) {
        if (is_line_break(c)) {
            c = u'\n';
        }
    }
    const QStringView text(normalised);
    std::vector<Citation> found;
    qsizetype previous_end = 0;
    auto matches = place_pattern().globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        const qsizetype name_end = match.capturedEnd(u"ext");
        const qsizetype floor = std::max(previous_end, line_start(text, match.capturedStart()));

        Citation citation;
        // The name runs back to a bracket or a punctuation mark, or else to the start of the line.
        qsizetype stop = name_end;
        while (stop > floor && !QStringView(u"[(|;:,").contains(text[stop - 1])) {
            --stop;
        }
        const bool bracketed = stop > floor && QStringView(u"[(|").contains(text[stop - 1]);
        while (stop < name_end && (text[stop].isSpace() || is_wrapping(text[stop]))) {
            ++stop;
        }
        qsizetype name_start = -1;
        const QString candidate = text.mid(stop, name_end - stop).toString().toCaseFolded();
        for (std::size_t index = 0; index < documents_.size(); ++index) {
            const qsizetype length = documents_[index].filename.size();
            const qsizetype start = name_end - length;
            // Outside brackets the name may be preceded by words of the sentence: a loaded
            // document's name ending here, the longest, is taken.
            const bool exact = candidate == folded_names_[index];
            const bool suffix = !bracketed && start >= stop && (name_start < 0 || start < name_start)
                                && (start == 0 || starts_a_name_after(text[start - 1]))
                                && text.mid(start, length).toString().toCaseFolded() == folded_names_[index];
            if (exact || suffix) {
                name_start = exact ? stop : start;
                citation.filename = documents_[index].filename;
                if (exact) {
                    break;
                }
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
            while (ranges.hasNext()) {
                const QRegularExpressionMatch range = ranges.next();
                const int first = range.capturedView(1).toInt();
                const int last = range.hasCaptured(2) ? range.capturedView(2).toInt() : first;
                citation.pages.emplace_back(first, last);
            }
        } else {
            const bool is_section = match.hasCaptured(u"section");
            citation.kind = is_section ? Citation::Kind::section : Citation::Kind::sheet;
            const QStringView captured = match.capturedView(is_section ? u"section" : u"sheet");
            const qsizetype captured_start = match.capturedStart(is_section ? u"section" : u"sheet");
            const bool quoted = captured.startsWith(u'\'') || captured.startsWith(u'"');
            if (quoted || !is_section) {
                citation.section = unwrapped(captured).toString();
            } else {
                citation.section = unwrapped(captured).toString();
                citation.end = captured_start + captured.size();
                // Unquoted, a section name runs to the end of the bracket or line: the longest heading
                // of the cited document that starts it is the name; else the name ends at a comma or
                // full stop.
                const int document = document_named(folded(citation.filename));
                const QString candidate = citation.section.toCaseFolded();
                qsizetype best = -1;
                if (document >= 0) {
                    for (const auto& [name, range] : places_[static_cast<std::size_t>(document)].sections) {
                        if (name.size() > best && candidate.startsWith(name)
                            && (candidate.size() == name.size() || !candidate[name.size()].isLetterOrNumber())) {
                            best = name.size();
                        }
                    }
                }
                if (best < 0) {
                    static const QRegularExpression name_end_pattern(QStringLiteral(R"(,|\.(?:\s|$)|\h-\h)"));
                    const qsizetype cut = citation.section.indexOf(name_end_pattern);
                    best = cut < 0 ? citation.section.size() : cut;
                }
                const QStringView kept = unwrapped(QStringView(citation.section).left(best));
                const qsizetype offset = captured.indexOf(kept);
                if (offset >= 0) {
                    citation.end = captured_start + offset + kept.size();
                }
                citation.section = kept.toString();
            }
            if (!is_section && match.hasCaptured(u"row")) {
                citation.row = match.capturedView(u"row").toInt();
            } else if (!is_section) {
                citation.end = captured_start + captured.size();
                while (citation.end > captured_start && text[citation.end - 1].isSpace()) {
                    --citation.end;
                }
            }
        }
        check(citation);
        previous_end = citation.end;
        found.push_back(std::move(citation));
    }
    return found;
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
        for (const auto& [heading, range] : places.sections) {
            if (heading == name) {
                source = range;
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
    }
    if (source) {
        citation.verified = true;
        citation.document = document;
        citation.source = *source;
        citation.filename = documents_[static_cast<std::size_t>(document)].filename;
    }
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
