#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace ai_engine {

// Cuts a text/event-stream into the data of its events, whatever slices its bytes arrive in. Lines
// may end in CR LF, LF or CR; an event ends at a blank line, and an event the stream never ends is dropped.
class EventStreamParser final {
public:
    using EventHandler = std::function<void(std::string_view data)>;

    explicit EventStreamParser(EventHandler on_event);

    void feed(std::string_view bytes);

private:
    void take_line(std::string_view line);

    EventHandler on_event_;
    std::string line_;  // the line still unfinished
    std::string data_;  // the data lines of the event under way, each followed by a line feed
    bool after_carriage_return_ = false;
};

}  // namespace ai_engine
