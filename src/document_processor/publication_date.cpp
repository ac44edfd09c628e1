#include "document_processor/publication_date.h"

#include <cstdio>
#include <string>

#include "common/utf8.h"
#include "document_processor/file_system.h"
#include "document_processor/pattern.h"

namespace document_processor {

namespace {

constexpr std::size_t sample_length = 4000;

// The pieces the date patterns are built from.
struct Pieces {
    std::string months_it =
        "(?:gennaio|febbraio|marzo|aprile|maggio|giugno|luglio|agosto|settembre|ottobre|novembre|dicembre)";
    std::string months_en =
        "(?:january|february|march|april|may|june|july|august|september|october|november|december)";
    std::string months_all = "(?:" + months_it + "|" + months_en + ")";
    std::string update_keywords =
        "(?:aggiornat[oa]|aggiornamento|updated|last update|last updated|latest update|revisione|revised|rev\\.)";
    std::string pub_keywords = "(?:pubblicat[oa]|pubblicazione|published|publication|edition|edizione)";
    std::string year = "(19[89]\\d|20[0-2]\\d|2030)";
    std::string update_prepositions = "\\s*(?:il|al|del|di|in|on|at|as of)?\\s*";
    std::string pub_prepositions = "\\s*(?:il|al|del|di|in|on|at)?\\s*";
    std::string month_name_date = "\\b(?:(\\d{1,2})\\s+)?(" + months_all + ")\\s+" + year + "\\b";
    std::string numeric_date = "\\b(\\d{1,2})[-/.](\\d{1,2})[-/.]" + year + "\\b";
};

struct DatePatterns {
    explicit DatePatterns(const Pieces& p = Pieces())
        : update_month_name(p.update_keywords + p.update_prepositions + p.month_name_date, Pattern::Case::ignored)
        , update_numeric(p.update_keywords + p.update_prepositions + p.numeric_date, Pattern::Case::ignored)
        , publication_month_name(p.pub_keywords + p.pub_prepositions + p.month_name_date, Pattern::Case::ignored)
        , publication_numeric(p.pub_keywords + p.pub_prepositions + p.numeric_date, Pattern::Case::ignored)
        , any_month_name(p.month_name_date, Pattern::Case::ignored)
        , any_numeric(p.numeric_date, Pattern::Case::sensitive)
        , any_month_year("\\b(\\d{1,2})[-/.]" + p.year + "\\b", Pattern::Case::sensitive)
        , file_name_month("\\b(" + p.months_all + ")[-_\\s]*" + p.year + "\\b", Pattern::Case::ignored)
        , file_name_year("\\b" + p.year + "\\b", Pattern::Case::sensitive)
        , pdf_day("^(\\d{4})(\\d{2})(\\d{2})", Pattern::Case::sensitive)
        , pdf_month("^(\\d{4})(\\d{2})", Pattern::Case::sensitive)
    {
    }

    Pattern update_month_name;
    Pattern update_numeric;
    Pattern publication_month_name;
    Pattern publication_numeric;
    Pattern any_month_name;
    Pattern any_numeric;
    Pattern any_month_year;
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

// Groups: optional day, month name, year.
std::optional<std::string> month_name_result(const Pattern& pattern, std::string_view sample)
{
    const auto groups = pattern.search(sample);
    if (!groups) {
        return std::nullopt;
    }
    const auto& day = (*groups)[0];
    const std::string month = capitalized(*(*groups)[1]);
    if (day) {
        return joined({*day, month, *(*groups)[2]}, " ");
    }
    return joined({month, *(*groups)[2]}, " ");
}

// Every group is set; they are joined with "/".
std::optional<std::string> numeric_result(const Pattern& pattern, std::string_view sample)
{
    const auto groups = pattern.search(sample);
    if (!groups) {
        return std::nullopt;
    }
    std::string result;
    for (const auto& group : *groups) {
        if (!result.empty()) {
            result += '/';
        }
        result += *group;
    }
    return result;
}

std::optional<std::string> pdf_information_date(const PdfInfo& info)
{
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
    char text[64];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", date->day, date->month, date->year);
    return std::string(text);
}

}  // namespace

std::string extract_publication_date(const std::string& filepath, std::string_view text, const PdfInfo* reader,
                                     const CoreProperties* doc_obj)
{
    const DatePatterns& p = patterns();
    const std::string_view sample = utf8::prefix(text, sample_length);

    std::optional<std::string> date = month_name_result(p.update_month_name, sample);
    if (!date) date = numeric_result(p.update_numeric, sample);
    if (!date) date = month_name_result(p.publication_month_name, sample);
    if (!date) date = numeric_result(p.publication_numeric, sample);
    if (!date) date = month_name_result(p.any_month_name, sample);
    if (!date) date = numeric_result(p.any_numeric, sample);
    if (!date) date = numeric_result(p.any_month_year, sample);
    if (!date && reader != nullptr) date = pdf_information_date(*reader);
    if (!date && doc_obj != nullptr) date = core_properties_date(*doc_obj);
    if (date) {
        return *date;
    }

    const std::string name = base_name(filepath);
    if (const auto groups = p.file_name_month.search(name)) {
        return joined({capitalized(*(*groups)[0]), *(*groups)[1]}, " ");
    }
    if (const auto groups = p.file_name_year.search(name)) {
        return std::string(*(*groups)[0]);
    }
    return modification_date(filepath).value_or("Non rilevata");
}

std::optional<std::string> parse_pdf_date(std::string_view date_str)
{
    if (date_str.starts_with("D:")) {
        date_str.remove_prefix(2);
    }
    const DatePatterns& p = patterns();
    if (const auto groups = p.pdf_day.search(date_str)) {
        return joined({*(*groups)[2], *(*groups)[1], *(*groups)[0]}, "/");
    }
    if (const auto groups = p.pdf_month.search(date_str)) {
        return joined({*(*groups)[1], *(*groups)[0]}, "/");
    }
    return std::nullopt;
}

}  // namespace document_processor
