#include "document_processor/publication_date.h"

#include <charconv>
#include <cstdio>
#include <string>
#include <utility>

#include "common/utf8.h"
#include "document_processor/file_system.h"
#include "document_processor/pattern.h"

namespace document_processor {

namespace {

constexpr std::size_t sample_length = 4000;
// Code points of the line kept on either side of a date to say where it was found.
constexpr std::size_t context_reach = 40;

// The pieces the date patterns are built from.
struct Pieces {
    std::string months_it =
        "(?:gennaio|febbraio|marzo|aprile|maggio|giugno|luglio|agosto|settembre|ottobre|novembre|dicembre)";
    std::string months_en = "(?:january|february|march|april|may|june|july|august|september|october|november|december)";
    std::string months_all = "(?:" + months_it + "|" + months_en + ")";
    // "Prossimo aggiornamento: dicembre 2025" announces when the next one is due, not one made.
    std::string update_keywords =
        "(?<!prossimo\\s)(?<!prossima\\s)(?<!next\\s)"
        "(?:aggiornat[oa]|aggiornamento|updated|last update|last updated|latest update|revisione|revised|rev\\."
        "|reviewed|riesaminat[oa]|revisionat[oa])";
    std::string pub_keywords = "(?:pubblicat[oa]|pubblicazione|published|publication|edition|edizione)";
    std::string year = "(19[89]\\d|20[0-2]\\d|2030)";
    // "Last updated: 4 May 2021", "Aggiornamento – 15/06/2021": a colon or a dash may stand between
    // the word and its date.
    std::string separator = "\\s*(?:[:\\x{2013}\\x{2014}-]\\s*)?";
    std::string update_prepositions = separator + "(?:il|al|del|di|in|on|at|as of)?\\s*";
    std::string pub_prepositions = separator + "(?:il|al|del|di|in|on|at)?\\s*";
    std::string month_name_date = "\\b(?:(\\d{1,2})\\s+)?(" + months_all + ")\\s+" + year + "\\b";
    std::string numeric_date = "\\b(\\d{1,2})[-/.](\\d{1,2})[-/.]" + year + "\\b";
    // The document's own citation or copyright line; each alternative captures the year. A page
    // number may carry a letter: e895 of an online section, S27 of a supplement.
    std::string citation =
        // Eur Heart J (2021) 42, 3599
        "\\(" + year
        + "\\)\\s*\\d{1,4}\\s*[,:]\\s*[a-z]?\\d"
        // Lancet 2018; 392: 1736, J Am Coll Cardiol 2022;79(17):e263
        + "|\\b" + year
        + "\\s*;\\s*\\d{1,4}\\s*(?:\\([^)\\n]{1,12}\\))?\\s*:\\s*[a-z]?\\d"
        // Bollettino d'informazione sui farmaci 2017, n. 3
        + "|\\b" + year
        + "\\s*,\\s*n\\.\\s*\\d"
        // © Ministero della Salute 2020
        + "|(?:©|\\(c\\)|\\bcopyright\\b)[^©]{0,80}?\\b" + year
        + "\\b"
        // The European Society of Cardiology 2021. All rights reserved.
        + "|\\b" + year + "\\s*[.,;]?\\s*(?:all rights reserved|tutti i diritti riservati)";
    // Lines that stamp a copy (when it was downloaded, looked at or printed), not the document.
    std::string stamp =
        "(?:downloaded\\s+(?:from|on|by)|\\bby\\s+guest\\s+on|\\baccessed\\b|\\bprinted\\s+on"
        "|\\bretrieved\\s+(?:from|on)|\\bscaricato\\s+(?:da|il)|\\bstampato\\s+(?:il|da)|\\bconsultato\\s+il"
        "|\\bultimo\\s+accesso|\\bdata\\s+di\\s+(?:accesso|consultazione|stampa|download))";
};

struct DatePatterns {
    explicit DatePatterns(const Pieces& p = Pieces())
        : update_month_name(p.update_keywords + p.update_prepositions + p.month_name_date, Pattern::Case::ignored),
          update_numeric(p.update_keywords + p.update_prepositions + p.numeric_date, Pattern::Case::ignored),
          publication_month_name(p.pub_keywords + p.pub_prepositions + p.month_name_date, Pattern::Case::ignored),
          publication_numeric(p.pub_keywords + p.pub_prepositions + p.numeric_date, Pattern::Case::ignored),
          citation(p.citation, Pattern::Case::ignored),
          any_month_name(p.month_name_date, Pattern::Case::ignored),
          any_numeric(p.numeric_date, Pattern::Case::sensitive),
          any_month_year("\\b(\\d{1,2})[-/.]" + p.year + "\\b", Pattern::Case::sensitive),
          stamp(p.stamp, Pattern::Case::ignored),
          stamp_date(p.month_name_date + "|" + p.numeric_date + "|\\b" + p.months_all + "\\s+\\d{1,2},?\\s+" + p.year
                         + "\\b|(?<![-/\\w])" + p.year + "(?![-/\\w])",
                     Pattern::Case::ignored),
          file_name_month("\\b(" + p.months_all + ")[-_\\s]*" + p.year + "\\b", Pattern::Case::ignored),
          file_name_year("\\b" + p.year + "\\b", Pattern::Case::sensitive),
          pdf_day("^(\\d{4})(\\d{2})(\\d{2})", Pattern::Case::sensitive),
          pdf_month("^(\\d{4})(\\d{2})", Pattern::Case::sensitive)
    {}

    Pattern update_month_name;
    Pattern update_numeric;
    Pattern publication_month_name;
    Pattern publication_numeric;
    Pattern citation;
    Pattern any_month_name;
    Pattern any_numeric;
    Pattern any_month_year;
    Pattern stamp;
    // The date a stamp gives, in any form; a year inside a web address is none.
    Pattern stamp_date;
    // The separator may be missing: "marzo-2021", "marzo_2021" and "marzo2021" all match.
    Pattern file_name_month;
    Pattern file_name_year;
    Pattern pdf_day;
    Pattern pdf_month;
};

const DatePatterns& patterns()
{
    // Never destroyed: a reading still running on a worker while the process ends may use them.
    static const DatePatterns& compiled = *new DatePatterns;
    return compiled;
}

// Month names are ASCII, so only ASCII letters change case.
std::string capitalized(std::string_view word)
{
    // Both directions are handled, since the patterns ignore case: "MARZO" and "marzo" both become
    // "Marzo".
    std::string result(word);
    for (std::size_t i = 0; i < result.size(); ++i) {
        char& c = result[i];
        if (i == 0 && c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        } else if (i > 0 && c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return result;
}

std::string joined(std::initializer_list<std::string_view> parts, std::string_view separator)
{
    std::string result;
    for (const auto part : parts) {
        if (!result.empty()) {
            result += separator;
        }
        result += part;
    }
    return result;
}

// A date of the text and the match that gave it.
struct Hit {
    std::string date;
    std::string_view where;
};

// Groups: optional day, month name, year.
std::optional<Hit> month_name_result(const Pattern& pattern, std::string_view sample)
{
    const auto match = pattern.find(sample);
    if (!match) {
        return std::nullopt;
    }
    const auto& groups = match->groups;
    const std::string month = capitalized(*groups[1]);
    if (groups[0]) {
        return Hit{joined({*groups[0], month, *groups[2]}, " "), match->whole};
    }
    return Hit{joined({month, *groups[2]}, " "), match->whole};
}

// Every group is set; they are joined with "/".
std::optional<Hit> numeric_result(const Pattern& pattern, std::string_view sample)
{
    const auto match = pattern.find(sample);
    if (!match) {
        return std::nullopt;
    }
    std::string result;
    for (const auto& group : match->groups) {
        if (!result.empty()) {
            result += '/';
        }
        result += *group;
    }
    return Hit{std::move(result), match->whole};
}

// Exactly one group, the year of the alternative that matched, is set.
std::optional<Hit> citation_result(const Pattern& pattern, std::string_view sample)
{
    const auto match = pattern.find(sample);
    if (!match) {
        return std::nullopt;
    }
    for (const auto& group : match->groups) {
        if (group) {
            return Hit{std::string(*group), match->whole};
        }
    }
    return std::nullopt;
}

std::size_t line_end(std::string_view text, std::size_t from)
{
    const std::size_t end = text.find('\n', from);
    return end == std::string_view::npos ? text.size() : end;
}

// The sample with every stamp blanked from its opening words through its date, which may have
// wrapped onto the next line, or to the end of its line when no date follows. Blanks keep
// every other byte where it was.
std::string without_stamps(std::string_view sample)
{
    const DatePatterns& p = patterns();
    std::string masked(sample);
    std::size_t from = 0;
    while (const auto match = p.stamp.find(masked, from)) {
        const std::size_t start = static_cast<std::size_t>(match->whole.data() - masked.data());
        const std::size_t words_end = start + match->whole.size();
        std::size_t end = line_end(masked, words_end);
        const std::size_t reach = end < masked.size() ? line_end(masked, end + 1) : end;
        if (const auto date = p.stamp_date.find(std::string_view(masked).substr(0, reach), words_end)) {
            end = static_cast<std::size_t>(date->whole.data() - masked.data()) + date->whole.size();
        }
        for (std::size_t i = start; i < end; ++i) {
            masked[i] = ' ';
        }
        from = end;
    }
    return masked;
}

// The words of the line around the match, runs of white space and control characters made one
// blank; a word cut by the reach is left out.
std::string context_of(std::string_view text, std::string_view where)
{
    const std::size_t start = static_cast<std::size_t>(where.data() - text.data());
    const std::size_t end = start + where.size();
    std::size_t line_start = start == 0 ? 0 : text.rfind('\n', start - 1) + 1;  // npos + 1 is 0
    // A Word paragraph's line opens with its place, "[file - Sezione: '...', Paragrafo n]: ".
    if (text.substr(line_start, 1) == "[") {
        const std::size_t opened = text.substr(line_start, start - line_start).find("]: ");
        if (opened != std::string_view::npos) {
            line_start += opened + 3;
        }
    }
    const std::size_t line_stop = line_end(text, end);

    std::string_view before = text.substr(line_start, start - line_start);
    const std::size_t before_length = utf8::length(before);
    if (before_length > context_reach) {
        std::size_t skip = 0;
        for (std::size_t n = 0; n < before_length - context_reach; ++n) {
            utf8::decode(before, skip);
        }
        before.remove_prefix(skip);
        const std::size_t blank = before.find_first_of(" \t");
        before.remove_prefix(blank == std::string_view::npos ? before.size() : blank);
    }
    std::string_view after = text.substr(end, line_stop - end);
    if (utf8::length(after) > context_reach) {
        after = utf8::prefix(after, context_reach);
        const std::size_t blank = after.find_last_of(" \t");
        after = after.substr(0, blank == std::string_view::npos ? 0 : blank);
    }

    const std::string joined_text = std::string(before) + std::string(where) + std::string(after);
    std::string result;
    std::size_t pos = 0;
    bool blank = false;
    while (pos < joined_text.size()) {
        const char32_t c = utf8::decode(joined_text, pos);
        // Some PDFs map a glyph (a dash, often) to a control character.
        if (utf8::is_space(c) || c < 0x20 || c == 0x7f) {
            blank = !result.empty();
            continue;
        }
        if (blank) {
            result += ' ';
            blank = false;
        }
        utf8::append(result, c);
    }
    return result;
}

// The number of the PDF page whose start line comes last before the position; 0 when none does.
std::int64_t page_at(std::string_view text, std::size_t position)
{
    constexpr std::string_view start_line = "\n--- INIZIO PAGINA ";
    const std::size_t found = text.rfind(start_line, position);
    if (found == std::string_view::npos) {
        return 0;
    }
    const char* digits = text.data() + found + start_line.size();
    std::int64_t page = 0;
    std::from_chars(digits, text.data() + text.size(), page);
    return page;
}

// Whether the match lies inside the file name that a delimiter line carries.
bool inside_file_name(std::string_view text, std::string_view where, std::string_view name)
{
    if (name.empty()) {
        return false;
    }
    const std::size_t start = static_cast<std::size_t>(where.data() - text.data());
    for (std::size_t found = text.find(name); found != std::string_view::npos && found <= start;
         found = text.find(name, found + 1)) {
        if (start + where.size() <= found + name.size()) {
            return true;
        }
    }
    return false;
}

std::optional<std::string> pdf_information_date(const PdfInfo& info)
{
    // The creation date is used when the modification date is missing, empty or does not parse.
    if (info.mod_date && !info.mod_date->empty()) {
        if (auto date = parse_pdf_date(*info.mod_date)) {
            return date;
        }
    }
    if (info.creation_date && !info.creation_date->empty()) {
        return parse_pdf_date(*info.creation_date);
    }
    return std::nullopt;
}

std::optional<std::string> core_properties_date(const CoreProperties& properties)
{
    const auto& date = properties.modified ? properties.modified : properties.created;
    if (!date) {
        return std::nullopt;
    }
    // Three ints of any value, with two slashes and the terminator, need at most 36 characters.
    char text[64];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", date->day, date->month, date->year);
    return std::string(text);
}

std::optional<Hit> text_date(std::string_view sample)
{
    const DatePatterns& p = patterns();
    std::optional<Hit> hit = month_name_result(p.update_month_name, sample);
    if (!hit)
        hit = numeric_result(p.update_numeric, sample);
    if (!hit)
        hit = month_name_result(p.publication_month_name, sample);
    if (!hit)
        hit = numeric_result(p.publication_numeric, sample);
    if (!hit)
        hit = citation_result(p.citation, sample);
    if (!hit)
        hit = month_name_result(p.any_month_name, sample);
    if (!hit)
        hit = numeric_result(p.any_numeric, sample);
    if (!hit)
        hit = numeric_result(p.any_month_year, sample);
    return hit;
}

}  // namespace

std::string_view source_name(DateSource source)
{
    switch (source) {
    case DateSource::text:
        return "text";
    case DateSource::metadata:
        return "metadata";
    case DateSource::file_name:
        return "file_name";
    case DateSource::file_time:
        return "file_time";
    case DateSource::none:
        break;
    }
    return "";
}

PublicationDate detect_publication_date(const std::string& filepath, std::string_view text, const PdfInfo* reader,
                                        const CoreProperties* doc_obj)
{
    const DatePatterns& p = patterns();
    const std::string name = base_name(filepath);
    const std::string sample = without_stamps(utf8::prefix(text, sample_length));

    if (const auto hit = text_date(sample)) {
        if (inside_file_name(sample, hit->where, name)) {
            return {hit->date, DateSource::file_name, {}, 0};
        }
        const auto position = static_cast<std::size_t>(hit->where.data() - sample.data());
        return {hit->date, DateSource::text, context_of(sample, hit->where), page_at(sample, position)};
    }
    if (reader != nullptr) {
        if (auto date = pdf_information_date(*reader)) {
            return {std::move(*date), DateSource::metadata, {}, 0};
        }
    }
    if (doc_obj != nullptr) {
        if (auto date = core_properties_date(*doc_obj)) {
            return {std::move(*date), DateSource::metadata, {}, 0};
        }
    }
    if (const auto groups = p.file_name_month.search(name)) {
        return {joined({capitalized(*(*groups)[0]), *(*groups)[1]}, " "), DateSource::file_name, {}, 0};
    }
    if (const auto groups = p.file_name_year.search(name)) {
        return {std::string(*(*groups)[0]), DateSource::file_name, {}, 0};
    }
    if (auto date = modification_date(filepath)) {
        return {std::move(*date), DateSource::file_time, {}, 0};
    }
    return {"Non rilevata", DateSource::none, {}, 0};
}

std::string extract_publication_date(const std::string& filepath, std::string_view text, const PdfInfo* reader,
                                     const CoreProperties* doc_obj)
{
    return detect_publication_date(filepath, text, reader, doc_obj).date;
}

void set_publication_date(DocumentStats& stats, PublicationDate date)
{
    stats.pub_date = std::move(date.date);
    stats.pub_date_source = source_name(date.source);
    stats.pub_date_context = std::move(date.context);
    stats.pub_date_page = date.page;
}

std::optional<std::string> parse_pdf_date(std::string_view date_str)
{
    if (date_str.starts_with("D:")) {
        date_str.remove_prefix(2);
    }
    const DatePatterns& p = patterns();
    // The longer pattern goes first, because pdf_month also matches a full date and would lose the
    // day. "D:20220815143000" gives "15/08/2022", "D:202208" gives "08/2022", and "D:2022" gives
    // nothing.
    if (const auto groups = p.pdf_day.search(date_str)) {
        return joined({*(*groups)[2], *(*groups)[1], *(*groups)[0]}, "/");
    }
    if (const auto groups = p.pdf_month.search(date_str)) {
        return joined({*(*groups)[1], *(*groups)[0]}, "/");
    }
    return std::nullopt;
}

}  // namespace document_processor
