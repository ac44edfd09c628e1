#include "recommendations/recommendation.h"

#include <algorithm>
#include <future>
#include <optional>
#include <map>
#include <set>
#include <thread>

#include <QRegularExpression>

#include "citation_check/items.h"
#include "citation_check/tokens.h"
#include "recommendations/grades.h"
#include "recommendations/search.h"
#include "recommendations/text_lines.h"

namespace recommendations {

namespace {

using Kind = TextLine::Kind;

bool starts_lower(QStringView text) { return !text.isEmpty() && text.front().isLower(); }

bool ends_a_sentence(QStringView text)
{
    return !text.isEmpty() && (text.back() == u'.' || text.back() == u':' || text.back() == u';');
}

// Whether a row's text ends its sentence, past the footnote letters and reference numbers printed
// after it ("... and death.c 6,8").
bool row_finished(QStringView text)
{
    static const QRegularExpression references(QStringLiteral("(?<=[.;:])[a-z,]{0,4}[\\s\\d,;\\-\u2013]*$"));
    const auto match = references.match(text);
    return ends_a_sentence(match.hasMatch() ? text.left(match.capturedStart()) : text);
}

// Whether the first letter of a line, past its numbering ("7.3.1."), is a capital.
bool opens_with_a_capital(QStringView line)
{
    const auto letter = std::find_if(line.begin(), line.end(), [](QChar c) { return c.isLetter(); });
    return letter != line.end() && letter->isUpper();
}

// Two parts of one recommendation joined, a word cut by a hyphen or a soft hyphen at the end of the first
// joined again.
void join(QString& text, QStringView more)
{
    if (text.endsWith(QChar(0x00AD))) {
        // A soft hyphen where the line broke a word: the word is whole again.
        text.chop(1);
        text += more;
        return;
    }
    if (text.size() > 1 && text.back() == u'-' && text[text.size() - 2].isLetter() && starts_lower(more)) {
        text.chop(1);
    } else if (!text.isEmpty()) {
        text += u' ';
    }
    text += more;
}

QString place_of(const TextLine& line)
{
    if (line.kind == Kind::table_row || line.kind == Kind::paragraph) {
        return line.place;
    }
    return line.page > 0 ? QStringLiteral("Pag. %1").arg(line.page) : QString();
}

// A recommendation graded by its wording, from its text's span on its first line.
Recommendation worded(const TextLine& line, const QString& text, qsizetype begin, qsizetype end, const QString& topic,
                      const grades::Wording& wording, const QString& level)
{
    Recommendation recommendation;
    recommendation.text = text;
    recommendation.begin = begin;
    recommendation.end = end;
    recommendation.page = line.page;
    recommendation.place = place_of(line);
    recommendation.topic = topic;
    recommendation.recommendation_class = wording.name;
    recommendation.level = level;
    recommendation.scheme = Scheme::wording;
    recommendation.strength = wording.strength;
    return recommendation;
}

// The words a caption opens with: "Recommendation Table 3 — ...", "Recommendations for ...", "Tabella 2".
bool looks_like_caption(QStringView line)
{
    static const QRegularExpression caption(QStringLiteral("^(recommendation|raccomandazion|table|tabella|tab\\.)"),
                                            QRegularExpression::CaseInsensitiveOption);
    return caption.match(line).hasMatch() && line.size() <= 300;
}

// A header cell that says only "Recommendations" (perhaps with a footnote letter) names no topic.
bool is_bare_header(QStringView cell)
{
    static const QRegularExpression bare(QStringLiteral("^(recommendations?|raccomandazion[ei])\\W{0,2}\\w?$"),
                                         QRegularExpression::CaseInsensitiveOption);
    return cell.isEmpty() || bare.match(grades::fold(cell)).hasMatch();
}

struct Columns {
    std::size_t text = 0;
    std::size_t recommendation_class = 0;
    std::size_t level = 0;
    std::size_t count = 0;
};

std::optional<Columns> header_columns(const std::vector<Cell>& cells)
{
    std::optional<std::size_t> text;
    std::optional<std::size_t> recommendation_class;
    std::optional<std::size_t> level;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        switch (grades::header_column(cells[i].text)) {
        case grades::Column::recommendation_class:
            if (!recommendation_class) {
                recommendation_class = i;
            }
            break;
        case grades::Column::level:
            if (!level) {
                level = i;
            }
            break;
        case grades::Column::recommendation:
            if (!text) {
                text = i;
            }
            break;
        case grades::Column::other:
            break;
        }
    }
    if (!recommendation_class || !level) {
        return std::nullopt;
    }
    if (!text) {
        // The text's column may have an empty header: the first that is neither class nor level.
        for (std::size_t i = 0; i < cells.size() && !text; ++i) {
            if (i != *recommendation_class && i != *level) {
                text = i;
            }
        }
    }
    if (!text) {
        return std::nullopt;
    }
    return Columns{*text, *recommendation_class, *level, cells.size()};
}

struct Finder {
    const QString& filename;
    std::size_t document;
    std::vector<Recommendation> found;

    void add(Recommendation recommendation)
    {
        recommendation.file = filename;
        recommendation.document = document;
        found.push_back(std::move(recommendation));
    }
};

// The drugs a recommendation names and the words it is found by, read once its text is whole.
void describe(Recommendation& recommendation)
{
    const std::vector<citations::Token> tokens = citations::tokenize(recommendation.text);
    std::set<QString> keys;
    recommendation.drugs.clear();
    for (const citations::Item& item : citations::read_items(recommendation.text, tokens, 0, tokens.size())) {
        if (item.kind == citations::Item::Kind::drug && keys.insert(item.value).second) {
            recommendation.drugs << item.text;
        }
    }
    recommendation.words = search_words(recommendation);
}

// Whether a recommendation's words say not to do what it names: "is not recommended", "we suggest
// against", "si suggerisce di non".
bool opposes(const QString& text)
{
    // Read by the words as written: the spellings drug names meet by are not needed here.
    std::vector<citations::Token> tokens;
    citations::for_each_token(
        text, [&](const citations::Token& token) { tokens.push_back(token); }, false);
    bool against = false;
    for (std::size_t i = 0; i < tokens.size() && !against; ++i) {
        against = tokens[i].norm == u"against" || tokens[i].norm == u"contro"
                  || (tokens[i].norm == u"non" && i > 0 && tokens[i - 1].norm == u"di");
    }
    return against || citations::negates(tokens, 0, tokens.size());
}

// A running head or foot without the page number it carries: "1918 ESC Guidelines", "ESC Guidelines 1919".
QStringView without_page_number(QStringView line)
{
    const auto numeral_or_blank = [](QChar c) { return c.isDigit() || c.isSpace(); };
    while (!line.isEmpty() && numeral_or_blank(line.front())) {
        line = line.mid(1);
    }
    while (!line.isEmpty() && numeral_or_blank(line.back())) {
        line.chop(1);
    }
    return line;
}

// The running heads and feet of a PDF: lines that open or close more than one page.
std::set<QStringView> repeated_page_edges(const std::vector<TextLine>& lines)
{
    std::map<QStringView, int> counts;
    std::vector<QStringView> page;
    const auto count_edges = [&] {
        std::set<QStringView> edges;
        for (std::size_t i = 0; i < page.size(); ++i) {
            if (i < 2 || i + 2 >= page.size()) {
                edges.insert(page[i]);
            }
        }
        for (const QStringView edge : edges) {
            ++counts[without_page_number(edge)];
        }
        page.clear();
    };
    for (const TextLine& line : lines) {
        if (line.kind == Kind::page_end) {
            count_edges();
        } else if (line.kind == Kind::text && !line.content.isEmpty()) {
            page.push_back(line.content);
        }
    }
    std::set<QStringView> repeated;
    for (const auto& [edge, count] : counts) {
        if (count >= 2) {
            repeated.insert(edge);
        }
    }
    return repeated;
}

// Lines of a page that a text runs over to the next: running heads and feet, page numbers.
bool is_page_furniture(QStringView line, const std::set<QStringView>& repeated)
{
    static const QRegularExpression furniture(QStringLiteral(
        "(©|\\bPage \\d+ of \\d+|\\bPagina \\d+ di \\d+|Downloaded from|All rights reserved|^\\d{1,4}$)"));
    return repeated.count(without_page_number(line)) > 0 || (line.size() < 250 && furniture.match(line).hasMatch());
}

// The rows of recommendation tables, one line each, their class and level in the columns the
// header names.
class TableReader {
public:
    TableReader(Finder& out, const std::set<QStringView>& furniture) : out_(out), furniture_(furniture) {}

    void read(const std::vector<TextLine>& lines)
    {
        for (const TextLine& line : lines) {
            switch (line.kind) {
            case Kind::page_start:
                ++pages_since_row_;
                break;
            case Kind::page_end:
                break;
            case Kind::heading:
                close();
                captions_.clear();
                break;
            case Kind::paragraph:
            case Kind::text:
            case Kind::table_row:
                read_line(line);
                break;
            }
        }
    }

private:
    struct Table {
        Columns columns;
        QString topic;
        int word_table = 0;
        int invalid_rows = 0;
    };
    struct Pending {
        QString text;
        qsizetype begin = 0;
        int page = 0;
        QString place;
    };

    void close()
    {
        table_.reset();
        pending_.reset();
        last_ = std::nullopt;
    }

    void read_line(const TextLine& line)
    {
        const std::vector<Cell> cells = cells_of(line);
        if (cells.size() < 2) {
            // Running heads and feet stand between a table's parts, never before it as its caption.
            if (!line.content.isEmpty() && !is_page_furniture(line.content, furniture_)) {
                captions_.push_back(line.content.toString());
                if (captions_.size() > 2) {
                    captions_.erase(captions_.begin());
                }
                ++prose_since_row_;
            }
            return;
        }
        if (table_ && line.word_table != table_->word_table) {
            close();
        }
        if (const auto columns = header_columns(cells)) {
            if (continues_table(*columns, cells)) {
                captions_.clear();
                return;
            }
            start_table(*columns, cells, line);
        } else if (table_ && cells.size() == table_->columns.count) {
            read_row(cells, line);
        } else {
            close();
        }
        captions_.clear();
        prose_since_row_ = 0;
        pages_since_row_ = 0;
    }

    // The header repeated on the next page of a table, "(continued)" perhaps: the table goes on, and
    // so does a row that the page broke.
    bool continues_table(const Columns& columns, const std::vector<Cell>& cells) const
    {
        // Between the parts only sentences may stand (the first part's footnotes), never a title.
        if (!table_ || pages_since_row_ == 0 || table_->columns.count != columns.count
            || std::any_of(captions_.begin(), captions_.end(),
                           [](const QString& line) { return looks_like_caption(line) || !ends_a_sentence(line); })) {
            return false;
        }
        const QStringView header = cells[columns.text].text;
        const QString folded = grades::fold(header);
        return is_bare_header(header) || folded.startsWith(grades::fold(table_->topic)) || folded.contains(u"continued")
               || folded.contains(u"continua");
    }

    void start_table(const Columns& columns, const std::vector<Cell>& cells, const TextLine& line)
    {
        const QStringView header = cells[columns.text].text;
        QString topic;
        if (!is_bare_header(header)) {
            topic = header.toString();
        } else if (!captions_.empty() && looks_like_caption(captions_.back())) {
            topic = captions_.back();
        } else if (captions_.size() == 2 && looks_like_caption(captions_.front())) {
            topic = captions_.front() + u' ' + captions_.back();
        } else if (captions_.empty() && table_) {
            // The header repeated right under the rows, where the table goes on in the next column.
            topic = table_->topic;
        } else if (line.kind == Kind::table_row || captions_.empty()) {
            topic = line.heading;
        } else if (captions_.back().size() < 150 && opens_with_a_capital(captions_.back())
                   && !ends_a_sentence(captions_.back())) {
            // A title line of its own: "Tilt testing".
            topic = captions_.back();
        } else {
            // Only the end of a paragraph stands before it: better no topic than another's.
            topic = line.heading;
        }
        close();
        table_ = Table{columns, topic, line.word_table, 0};
    }

    void read_row(const std::vector<Cell>& cells, const TextLine& line)
    {
        const Columns& columns = table_->columns;
        const Cell& text_cell = cells[columns.text];
        const QStringView class_cell = cells[columns.recommendation_class].text;
        const QStringView level_cell = cells[columns.level].text;
        const qsizetype line_end = line.line_end;
        if (class_cell.isEmpty() && level_cell.isEmpty()) {
            if (text_cell.text.isEmpty()) {
                return;
            }
            // The rest of the row before, which a page or column break cut.
            if (last_ && prose_since_row_ <= 4
                && (starts_lower(text_cell.text) || (pages_since_row_ > 0 && !row_finished(out_.found[*last_].text)))) {
                Recommendation& previous = out_.found[*last_];
                join(previous.text, text_cell.text);
                previous.end = line_end;
                return;
            }
            pending_ = Pending{text_cell.text.toString(), text_cell.begin, line.page, place_of(line)};
            return;
        }
        const QString row_text = text_cell.text.toString();
        const auto grade = grades::read_class(class_cell,
                                              opposes(pending_ ? pending_->text + u' ' + row_text : row_text));
        if (!grade || !grades::is_level(level_cell, grade->scheme)) {
            pending_.reset();
            if (++table_->invalid_rows >= 2) {
                close();
            }
            return;
        }
        table_->invalid_rows = 0;
        if (!pending_ && last_ && starts_lower(row_text)) {
            // The rest of the row before, which the layout set as a row of its own with the same class and
            // level beside it: one recommendation, not a second that opens in the middle of a sentence.
            Recommendation& previous = out_.found[*last_];
            if (!row_finished(previous.text) && previous.recommendation_class == class_cell
                && previous.level == level_cell) {
                join(previous.text, row_text);
                previous.end = line_end;
                return;
            }
        }
        Recommendation recommendation;
        recommendation.text = row_text;
        recommendation.begin = text_cell.text.isEmpty() ? line.begin : text_cell.begin;
        recommendation.page = line.page;
        recommendation.place = place_of(line);
        if (pending_) {
            const bool broken_by_page = pages_since_row_ > 0 && !row_finished(pending_->text);
            if (row_text.isEmpty() || starts_lower(row_text) || broken_by_page) {
                QString whole = pending_->text;
                join(whole, row_text);
                recommendation.text = whole;
                recommendation.begin = pending_->begin;
                recommendation.page = pending_->page;
                recommendation.place = pending_->place;
            }
            pending_.reset();
        }
        if (recommendation.text.isEmpty()) {
            return;
        }
        recommendation.end = line_end;
        recommendation.topic = table_->topic;
        recommendation.recommendation_class = class_cell.toString();
        recommendation.level = level_cell.toString();
        recommendation.scheme = grade->scheme;
        recommendation.strength = grade->strength;
        out_.add(std::move(recommendation));
        last_ = out_.found.size() - 1;
    }

    Finder& out_;
    const std::set<QStringView>& furniture_;
    std::optional<Table> table_;
    std::optional<Pending> pending_;
    std::optional<std::size_t> last_;  // the table's last recommendation, which a broken row continues
    std::vector<QString> captions_;    // the last lines of text before a row, a caption perhaps
    int prose_since_row_ = 0;
    int pages_since_row_ = 0;  // page starts since the last row
};

// A line that opens a numbered paragraph: "1.2.3 Offer ...", "2.1 Treating ...", "2.2b Point-of-care ...".
const QRegularExpression& numbered_line()
{
    static const QRegularExpression numbered(QStringLiteral("^(\\d{1,2}(?:\\.\\d{1,3}){1,3}[a-z]?)\\.?\\s+(\\S.*)$"));
    return numbered;
}

// A paragraph's number standing in a cell of its own: "1.2.3", "2.2b".
bool is_number(QStringView cell)
{
    static const QRegularExpression number(QStringLiteral("^\\d{1,2}(?:\\.\\d{1,3}){1,3}[a-z]?\\.?$"));
    return number.match(cell).hasMatch();
}

// The evidence grade printed after a recommendation's last sentence: "... to diagnose diabetes. B".
qsizetype trailing_grade_at(QStringView text)
{
    static const QRegularExpression grade(QStringLiteral("[.)\\]]\\s+[ABCE]$"));
    const auto match = grade.match(text);
    return match.hasMatch() ? match.capturedEnd() - 1 : -1;
}

// Whether a recommendation's last sentence is finished: "... death.", "... death. [2018, amended 2023]"
// as NICE dates its recommendations, or "... death. B" with its grade after it.
bool finished(QStringView text)
{
    if (trailing_grade_at(text) >= 0) {
        return true;
    }
    if (text.endsWith(u']')) {
        const qsizetype open = text.lastIndexOf(u'[');
        // The date closes the recommendation, though the sentence before it lack its full stop
        // ("See also recommendation 1.5.3 [2025]").
        static const QRegularExpression dated(QStringLiteral("^\\[(?:19|20)\\d\\d\\b"));
        if (open >= 0 && dated.match(text.mid(open)).hasMatch()) {
            return true;
        }
        if (open > 0) {
            text = text.left(open).trimmed();
        }
    }
    return ends_a_sentence(text);
}

// Where a numbered row's own words start when the layout set the end of the recommendation before
// (its last list items, the rest of its sentence) in front of them: "• risk of adverse events. [2010]
// Offer information ...". 0 when the row opens with its own words, -1 when all of it is the end of
// the one before.
qsizetype own_words_at(QStringView text)
{
    if (text.isEmpty() || !(text.front() == u'\u2022' || text.front().isLower())) {
        return 0;
    }
    const auto skip_blanks = [&](qsizetype j) {
        while (j < text.size() && text[j].isSpace()) {
            ++j;
        }
        return j;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'.') {
            continue;
        }
        qsizetype j = skip_blanks(i + 1);
        if (j < text.size() && text[j] == u'[') {
            const qsizetype close = text.indexOf(u']', j);
            if (close < 0) {
                return -1;
            }
            j = skip_blanks(close + 1);
        }
        if (j > i + 1 && j < text.size() && text[j].isUpper()) {
            return j;
        }
    }
    return -1;
}

// Whether the first line of text after `from`, past blank lines, page breaks and running heads, is
// an item of a list: "• presentation is within 12 hours".
bool list_item_follows(const std::vector<TextLine>& lines, std::size_t from, const std::set<QStringView>& furniture)
{
    for (std::size_t i = from; i < lines.size(); ++i) {
        const TextLine& line = lines[i];
        if (line.kind == Kind::page_start || line.kind == Kind::page_end || line.content.isEmpty()
            || is_page_furniture(line.content, furniture)) {
            continue;
        }
        return line.kind == Kind::text && line.content.startsWith(u'\u2022');
    }
    return false;
}

// Numbered recommendations whose strength is in their wording: "1.2.3 Offer ...", "Consider ...",
// "Do not offer ..."; and those of two levels with their evidence grade after them, "2.3 Evaluate
// ... results. B". The recommendation runs to the next numbered paragraph, a blank line or a table,
// over a page break when its sentence is not finished; read as rows, over the rows of its list items.
void read_numbered(const std::vector<TextLine>& lines, Finder& out)
{
    const std::set<QStringView> furniture = repeated_page_edges(lines);
    QString topic;
    // The last numbered recommendation read, whose end the layout may set before the next one's words.
    std::optional<std::size_t> last;
    const auto continue_last = [&](QStringView more, qsizetype end) {
        if (!last || more.isEmpty()) {
            return;
        }
        Recommendation& previous = out.found[*last];
        join(previous.text, more);
        previous.end = end;
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const TextLine& line = lines[i];
        if (line.kind == Kind::heading) {
            topic = line.heading;
            last.reset();
            continue;
        }
        if (line.kind != Kind::text && line.kind != Kind::paragraph) {
            continue;
        }
        // "1.2.3 Offer ...", or as a table of two columns, "1.2.3 | Offer ...".
        QString number;
        QStringView rest;
        qsizetype begin = line.begin;
        const std::vector<Cell> cells = cells_of(line);
        const bool as_row = cells.size() == 2 && is_number(cells[0].text);
        if (as_row) {
            number = cells[0].text.toString();
            if (number.endsWith(u'.')) {
                number.chop(1);
            }
            rest = cells[1].text;
        } else if (const auto match = numbered_line().match(line.content); match.hasMatch()) {
            number = match.captured(1);
            rest = line.content.mid(match.capturedStart(2));
        } else {
            // A heading of its own block, "Treatment combinations": the topic of what follows.
            const bool alone = (i == 0 || lines[i - 1].content.isEmpty() || lines[i - 1].kind == Kind::page_start)
                               && (i + 1 == lines.size() || lines[i + 1].content.isEmpty());
            if (line.kind == Kind::text && alone && line.content.size() < 70 && !line.content.isEmpty()
                && line.content.front().isUpper() && !finished(line.content) && cells.size() < 2
                && !is_page_furniture(line.content, furniture)) {
                topic = line.content.toString();
                last.reset();
            }
            continue;
        }
        // A section's heading is short and opens no sentence of its own: "5.2.1 Use of imaging", not
        // the first line of a narrow column's recommendation, whose sentence the next line goes on with,
        // nor a line that opens with what to do.
        const bool goes_on = !as_row
                             && (line.content.endsWith(u'-') || line.content.endsWith(QChar(0x00AD))
                                 || (i + 1 < lines.size() && lines[i + 1].kind == Kind::text
                                     && starts_lower(lines[i + 1].content)));
        // A long heading ends unpunctuated, a sentence opening on the next line: "5.2.1.5 Uncomplicated
        // malaria caused by P. vivax" over "Blood stage infection".
        const bool sentence_follows = i + 1 < lines.size() && lines[i + 1].kind == Kind::text
                                      && lines[i + 1].content.size() > 1 && lines[i + 1].content[0].isUpper()
                                      && lines[i + 1].content[1].isLower();
        const bool heading_like = !finished(line.content) && !goes_on
                                  && (line.content.size() < 45
                                      || (!as_row && !grades::read_wording(rest)
                                          && (line.content.size() < 70 || sentence_follows)));
        if (heading_like) {
            if (cells.size() < 2) {
                topic = rest.toString();
            }
            last.reset();
            continue;
        }
        if (as_row) {
            const qsizetype own = own_words_at(rest);
            if (own < 0) {
                continue_last(rest, line.line_end);
                continue;
            }
            if (own > 0) {
                continue_last(rest.left(own).trimmed(), cells[1].begin + own);
                rest = rest.mid(own);
                begin = cells[1].begin + own;
            }
        }
        QString text = number + u' ' + rest.toString();
        qsizetype end = line.line_end;
        std::size_t next = i + 1;
        bool heading_break = false;
        while (line.kind == Kind::text && next < lines.size()) {
            const TextLine& following = lines[next];
            const bool blank = following.kind == Kind::text && following.content.isEmpty();
            if (following.kind == Kind::page_end || following.kind == Kind::page_start || blank) {
                // A sentence not finished goes on past a blank line, or over the page; so does one that
                // opens a list ("... if:"), to its items.
                if (finished(text) && !(text.endsWith(u':') && list_item_follows(lines, next, furniture))) {
                    break;
                }
                ++next;
                continue;
            }
            // The next numbered paragraph opens with its number and a capital; "1.5.5. [2025]" on a line
            // of its own is the end of a pointer to it.
            const auto numbered = numbered_line().match(following.content);
            if (following.kind != Kind::text || (numbered.hasMatch() && numbered.captured(2).front().isUpper())) {
                break;
            }
            if (is_page_furniture(following.content, furniture)) {
                ++next;
                continue;
            }
            const std::vector<Cell> following_cells = cells_of(following);
            if (as_row) {
                // The list items of a recommendation read as rows: nothing in the number's column.
                if (following_cells.size() != 2 || !following_cells[0].text.isEmpty()
                    || following_cells[1].text.isEmpty()) {
                    break;
                }
                join(text, following_cells[1].text);
            } else {
                // A heading after the last sentence: short, unpunctuated, capitalised.
                if (following_cells.size() >= 2
                    || (finished(text) && following.content.size() < 60 && !finished(following.content)
                        && following.content.front().isUpper())) {
                    break;
                }
                // A line that ends unpunctuated before one opening with a capital ends a heading, not a
                // sentence: "4.1.2 Management of syncope in the emergency / department based on risk /
                // The management ... should ...".
                heading_break = heading_break || (!ends_a_sentence(text) && following.content.front().isUpper());
                join(text, following.content);
            }
            end = following.line_end;
            ++next;
        }
        const qsizetype grade_at = trailing_grade_at(text);
        const QString grade = grade_at >= 0 ? text.mid(grade_at) : QString();
        if (grade_at >= 0) {
            text = text.left(grade_at).trimmed();
        }
        // What the paragraph's first line says: a heading over prose ("4.1.2 Management of syncope ...
        // The management of ... should ...") tells no strength, whatever its prose's modals say; only an
        // opening clause ("For people on ..., consider") or a graded one may give its wording later.
        static const QRegularExpression clause(
            QStringLiteral("^(for|if|when|in|at|during|after|before|once|unless|as|using|while|where|per|nei|se|"
                           "quando)\\b"),
            QRegularExpression::CaseInsensitiveOption);
        // A first line whose sentence goes on in lower case on the next is no heading: its sentence grades it.
        const bool reads_on = !grade.isEmpty() || grades::read_wording(rest) || clause.match(rest).hasMatch()
                              || (goes_on && !heading_break);
        const auto wording = reads_on ? grades::read_wording(QStringView(text).mid(number.size() + 1)) : std::nullopt;
        if (!wording || (number.count(u'.') < 2 && grade.isEmpty())) {
            // "1.2 Treating hypertension": the heading of the recommendations that follow.
            if (!finished(line.content) && line.content.size() < 120 && cells.size() < 2) {
                topic = rest.toString();
            }
            last.reset();
            continue;
        }
        if (!finished(text) && line.kind == Kind::text && !as_row) {
            continue;
        }
        out.add(worded(line, text, begin, end, topic.isEmpty() ? line.heading : topic, *wording, grade));
        last = out.found.size() - 1;
        i = next - 1;
    }
}

// The letter under a marked recommendation's "R", where the layout set it among the statement's words
// (at the end of its first line): " C ", " E ", not a letter a word takes ("vitamin C", "hepatitis E").
qsizetype basis_letter_at(QStringView text)
{
    static const QRegularExpression letter(QStringLiteral("(?<=\\s)[CE](?=\\s|$)"));
    static const QRegularExpression takes_a_letter(
        QStringLiteral("(\\b(vitamin|hepatitis|type|class|grade|group|stage|factor|protein)|\\b[A-E],? (and|or))\\s+$"),
        QRegularExpression::CaseInsensitiveOption);
    for (auto it = letter.globalMatch(text); it.hasNext();) {
        const auto match = it.next();
        if (match.capturedStart() >= 20 && !takes_a_letter.match(text.left(match.capturedStart())).hasMatch()) {
            return match.capturedStart();
        }
    }
    return -1;
}

// Recommendations marked by a letter in the margin, as SIGN prints them: "R" before the statement,
// under it the letter of what it rests on ("E" the evidence reviewed, "C" the group's consensus). The
// strength is in the statement's wording. The layout sets the margin's letters in cells of their own
// ("R | ..." over "C | ..."), both before the statement ("R C | ..."), or among its words.
void read_marked(const std::vector<TextLine>& lines, Finder& out)
{
    static const QRegularExpression marks(QStringLiteral("^R(?:\\s+([CE]))?$"));
    static const QRegularExpression opening(QStringLiteral("^R\\s+(?=\\p{Lu})"));
    static const QRegularExpression basis(QStringLiteral("^[CE]$"));
    static const QRegularExpression section(QStringLiteral("^\\d{1,2}(?:\\.\\d{1,2}){0,2}$"));
    QString topic;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const TextLine& line = lines[i];
        if (line.kind != Kind::text || line.content.isEmpty()) {
            continue;
        }
        const std::vector<Cell> cells = cells_of(line);
        // "2.1 | Anticipatory care plans |": the section the statements are under.
        if (cells.size() >= 2 && section.match(cells[0].text).hasMatch() && cells[1].text.size() < 80
            && !finished(cells[1].text)) {
            topic = cells[1].text.toString();
            continue;
        }
        QString level;
        QStringView statement;
        qsizetype begin = 0;
        bool marks_in_a_cell = false;
        if (cells.size() >= 2 && !cells[1].text.isEmpty()) {
            if (const auto match = marks.match(cells[0].text); match.hasMatch()) {
                level = match.captured(1);
                statement = cells[1].text;
                begin = cells[1].begin;
                marks_in_a_cell = true;
            }
        }
        if (statement.isEmpty()) {
            const auto first = std::find_if(cells.begin(), cells.end(),
                                            [](const Cell& c) { return !c.text.isEmpty(); });
            const QStringView piece = cells.empty() ? line.content : first == cells.end() ? QStringView() : first->text;
            const qsizetype piece_begin = cells.empty() ? line.begin : first == cells.end() ? 0 : first->begin;
            if (const auto match = opening.match(piece); match.hasMatch()) {
                statement = piece.mid(match.capturedEnd());
                begin = piece_begin + match.capturedEnd();
            }
        }
        if (statement.isEmpty()) {
            continue;
        }
        QString text = statement.toString();
        qsizetype end = line.line_end;
        std::size_t next = i + 1;
        for (; next < lines.size() && lines[next].kind == Kind::text && !lines[next].content.isEmpty(); ++next) {
            const std::vector<Cell> following = cells_of(lines[next]);
            if (following.size() == 2 && basis.match(following[0].text).hasMatch()) {
                if (level.isEmpty()) {
                    level = following[0].text.toString();
                }
                join(text, following[1].text);
            } else if (following.empty() && !finished(text) && !opening.match(lines[next].content).hasMatch()) {
                join(text, lines[next].content);
            } else {
                break;
            }
            end = lines[next].line_end;
        }
        // A column of letters without the basis under the R is another's: "N" new, "R" revised in a
        // table of what changed.
        if (marks_in_a_cell && level.isEmpty()) {
            continue;
        }
        if (level.isEmpty()) {
            if (const qsizetype at = basis_letter_at(text); at >= 0) {
                level = text.mid(at, 1);
                text = (text.left(at).trimmed() + u' ' + text.mid(at + 1).trimmed()).trimmed();
            }
        }
        // The key to the marks quotes the words that grade ("For 'strong' recommendations ... 'should'"):
        // it explains the statements, it is none.
        static const QRegularExpression quoted_grading(
            QStringLiteral("[\u2018'\u201C\"](strong|conditional|should|considered|must)[\u2019'\u201D\"]"),
            QRegularExpression::CaseInsensitiveOption);
        const auto wording = grades::read_wording(text);
        if (!wording || quoted_grading.match(text).hasMatch()) {
            continue;
        }
        out.add(worded(line, text, begin, end, topic, *wording, level));
        i = next - 1;
    }
}

// GRADE statements printed under their rating, as guideline platforms export them:
// "Strong recommendation for , High certainty evidence", the statement's title, then the statement.
void read_rated_statements(const std::vector<TextLine>& lines, Finder& out)
{
    static const QRegularExpression rating(
        QStringLiteral("^((?:strong|conditional|weak) recommendation (?:for|against))\\s*,\\s*"
                       "((?:very low|high|moderate|low) certainty evidence)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    const std::set<QStringView> furniture = repeated_page_edges(lines);
    const auto next_block = [&](std::size_t from) {
        while (from < lines.size()
               && (lines[from].content.isEmpty() || lines[from].kind == Kind::page_start
                   || lines[from].kind == Kind::page_end || is_page_furniture(lines[from].content, furniture))) {
            ++from;
        }
        return from;
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const TextLine& line = lines[i];
        if (line.kind != Kind::text) {
            continue;
        }
        const auto match = rating.match(line.content);
        if (!match.hasMatch()) {
            continue;
        }
        std::size_t at = next_block(i + 1);
        if (at >= lines.size() || lines[at].kind != Kind::text) {
            continue;
        }
        QString topic;
        // A short, unpunctuated first line is the statement's title.
        if (lines[at].content.size() < 120 && !finished(lines[at].content) && at + 1 < lines.size()
            && lines[at + 1].content.isEmpty()) {
            topic = lines[at].content.toString();
            at = next_block(at + 1);
        }
        if (at >= lines.size() || lines[at].kind != Kind::text || rating.match(lines[at].content).hasMatch()) {
            continue;
        }
        const TextLine& first = lines[at];
        QString text = first.content.toString();
        qsizetype end = first.line_end;
        std::size_t next = at + 1;
        while (next < lines.size() && lines[next].kind == Kind::text && !lines[next].content.isEmpty()
               && !lines[next].content.startsWith(u'\u2022') && cells_of(lines[next]).size() < 2) {
            join(text, lines[next].content);
            end = lines[next].line_end;
            ++next;
        }
        const QString strength = match.captured(1);
        const auto grade = grades::read_class(strength, opposes(text));
        if (!grade) {
            continue;
        }
        Recommendation recommendation;
        recommendation.text = text;
        recommendation.begin = first.begin;
        recommendation.end = end;
        recommendation.page = first.page;
        recommendation.place = place_of(first);
        recommendation.topic = topic.isEmpty() ? first.heading : topic;
        recommendation.recommendation_class = strength;
        recommendation.level = match.captured(2);
        recommendation.scheme = Scheme::grade;
        recommendation.strength = grade->strength;
        out.add(std::move(recommendation));
        i = next - 1;
    }
}

}  // namespace

const char* scheme_name(Scheme scheme)
{
    switch (scheme) {
    case Scheme::esc:
        return "esc";
    case Scheme::acc_aha:
        return "acc_aha";
    case Scheme::grade:
        return "grade";
    case Scheme::wording:
        return "wording";
    }
    return "";
}

QString strength_name(Strength strength)
{
    switch (strength) {
    case Strength::i:
        return QStringLiteral("I");
    case Strength::iia:
        return QStringLiteral("IIa");
    case Strength::iib:
        return QStringLiteral("IIb");
    case Strength::iii:
        return QStringLiteral("III");
    }
    return {};
}

namespace {

std::vector<Recommendation> find_undescribed(const QString& text, const QString& filename, std::size_t document)
{
    const std::vector<TextLine> lines = split_lines(text, filename);
    const std::set<QStringView> furniture = repeated_page_edges(lines);
    // The readers share nothing but the lines: the tables, the longest read of a guideline made of
    // them, are read beside the others, so that one long guideline keeps no single core busy alone.
    Finder tables{filename, document, {}};
    std::future<void> table_reading = std::async(std::launch::async,
                                                 [&] { TableReader(tables, furniture).read(lines); });
    Finder others{filename, document, {}};
    read_numbered(lines, others);
    read_marked(lines, others);
    read_rated_statements(lines, others);
    table_reading.get();
    std::vector<Recommendation> found = std::move(tables.found);
    found.insert(found.end(), std::make_move_iterator(others.found.begin()),
                 std::make_move_iterator(others.found.end()));
    std::stable_sort(found.begin(), found.end(),
                     [](const Recommendation& a, const Recommendation& b) { return a.begin < b.begin; });
    return found;
}

// Runs work(0) ... work(count - 1) on as many threads as the machine has cores, each index once.
template <typename Work>
void side_by_side(std::size_t count, Work work)
{
    const std::size_t workers = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1,
                                                        std::max<std::size_t>(count, 1));
    std::vector<std::thread> threads;
    for (std::size_t w = 0; w < workers; ++w) {
        threads.emplace_back([&work, w, workers, count] {
            for (std::size_t i = w; i < count; i += workers) {
                work(i);
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
}

}  // namespace

std::vector<Recommendation> find(const QString& text, const QString& filename, std::size_t document)
{
    std::vector<Recommendation> found = find_undescribed(text, filename, document);
    for (Recommendation& recommendation : found) {
        describe(recommendation);
    }
    return found;
}

std::vector<Recommendation> find_all(const std::vector<document_processor::DocumentStats>& documents)
{
    // The documents are read side by side, as their extraction was, and then the recommendations
    // described side by side, so that one long guideline does not keep the others' cores idle:
    // finding stays a small part of the reading's time on any number of cores.
    std::vector<std::vector<Recommendation>> found(documents.size());
    side_by_side(documents.size(), [&](std::size_t i) {
        found[i] = find_undescribed(QString::fromStdString(documents[i].text),
                                    QString::fromStdString(documents[i].filename), i);
    });
    std::vector<Recommendation> all;
    for (std::vector<Recommendation>& part : found) {
        all.insert(all.end(), std::make_move_iterator(part.begin()), std::make_move_iterator(part.end()));
    }
    side_by_side(all.size(), [&](std::size_t i) { describe(all[i]); });
    return all;
}

}  // namespace recommendations
