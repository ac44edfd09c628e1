// A streamed answer as the service's bytes, cut into slices as the network might deliver them. The
// first byte chooses the slice lengths. The events found must be the same whatever the slices, and
// each event's data goes through the reading of answer pieces and the making of the result text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ai_engine/event_stream.h"
#include "ai_engine/gemini_response.h"
#include "ai_engine/streamed_text.h"

namespace {

std::vector<std::string> events_of(std::string_view stream, std::size_t slice_seed)
{
    std::vector<std::string> events;
    ai_engine::EventStreamParser parser([&events](std::string_view data) { events.emplace_back(data); });
    std::size_t slice = 1;
    while (!stream.empty()) {
        slice = slice_seed == 0 ? stream.size() : 1 + (slice * 31 + slice_seed) % 17;
        const std::size_t length = std::min(slice, stream.size());
        parser.feed(stream.substr(0, length));
        stream.remove_prefix(length);
    }
    return events;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1) {
        return 0;
    }
    const std::string_view stream(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::vector<std::string> events = events_of(stream, 0);
    if (events_of(stream, data[0]) != events) {
        __builtin_trap();
    }
    ai_engine::StreamResult result;
    for (const std::string& event : events) {
        ai_engine::GenerateResult piece = ai_engine::interpret_stream_event(event);
        if (auto* answer = std::get_if<ai_engine::Answer>(&piece)) {
            if (answer->text) {
                result.answer.text = result.answer.text.value_or("") + *answer->text;
            }
            result.answer.reason = answer->reason;
        } else if (auto* failure = std::get_if<ai_engine::ServiceError>(&piece)) {
            result.failure = *failure;
            break;
        }
    }
    ai_engine::streamed_result_text(result, "Errore durante la generazione: ", "gemini-2.5-flash");
    return 0;
}
