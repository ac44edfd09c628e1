#include "app/documents/date_label.h"

#include <string_view>

#include "app/frame/texts.h"

namespace {

// The text with each "%1", "%2", ... replaced by its argument, once.
std::string filled(std::string_view text, std::initializer_list<std::string_view> arguments)
{
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1'
            && static_cast<std::size_t>(text[i + 1] - '1') < arguments.size()) {
            result += *(arguments.begin() + (text[i + 1] - '1'));
            ++i;
        } else {
            result += text[i];
        }
    }
    return result;
}

}  // namespace

std::string shown_date(const document_processor::DocumentStats& record)
{
    if (record.pub_date.empty()) {
        return texts::date_not_detected;
    }
    if (record.pub_date_source == "file_time") {
        return filled(texts::date_of_the_file, {record.pub_date});
    }
    return record.pub_date;
}

std::string date_with_source(const document_processor::DocumentStats& record)
{
    const std::string date = shown_date(record);
    const std::string& source = record.pub_date_source;
    if (source == "text" && !record.pub_date_context.empty()) {
        if (record.pub_date_page > 0) {
            return filled(texts::date_from_page, {date, record.pub_date_context, std::to_string(record.pub_date_page)});
        }
        return filled(texts::date_from_words, {date, record.pub_date_context});
    }
    if (source == "metadata") {
        return filled(record.type == "PDF" ? texts::date_from_pdf_metadata : texts::date_from_word_metadata, {date});
    }
    if (source == "file_name") {
        return filled(texts::date_from_file_name, {date});
    }
    return date;
}
