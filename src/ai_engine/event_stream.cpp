/*
 * Gathers bytes into lines and lines into events, calling the handler at each blank line that ends
 * some data. The unfinished line, the data and the carriage-return flag persist between calls, so
 * a slice may end anywhere.
 */
#include "ai_engine/event_stream.h"

#include <utility>

namespace ai_engine {

EventStreamParser::EventStreamParser(EventHandler on_event) : on_event_(std::move(on_event)) {}

void EventStreamParser::feed(std::string_view bytes)
{
    for (const char ch : bytes) {
        // A CR LF split between two slices is still one line end.
        if (after_carriage_return_ && ch == '\n') {
            after_carriage_return_ = false;
            continue;
        }
        after_carriage_return_ = ch == '\r';
        if (ch == '\r' || ch == '\n') {
            take_line(line_);
            line_.clear();
        } else {
            line_.push_back(ch);
        }
    }
}

void EventStreamParser::take_line(std::string_view line)
{
    if (line.empty()) {
        if (!data_.empty()) {
            // Drops the line feed after the last data line: "a\nb\n" is delivered as "a\nb".
            data_.pop_back();
            const std::string data = std::move(data_);
            data_.clear();
            on_event_(data);
        }
        return;
    }
    if (line.front() == ':') {
        return;  // a comment, such as a keep-alive
    }
    const std::size_t colon = line.find(':');
    const std::string_view field = line.substr(0, colon);
    std::string_view value = colon == std::string_view::npos ? std::string_view() : line.substr(colon + 1);
    // Only one space goes: "data:  x" keeps the second.
    if (!value.empty() && value.front() == ' ') {
        value.remove_prefix(1);
    }
    if (field == "data") {
        data_.append(value).push_back('\n');
    }
}

}  // namespace ai_engine
