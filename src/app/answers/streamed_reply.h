#pragma once

#include <atomic>
#include <mutex>
#include <optional>
#include <string>

#include "ai_engine/answer_stream.h"

// What one streamed request shares between its worker and the UI thread: the answer's text as it
// grows, and the user's wish to stop it. The worker appends; the UI thread looks at the text when
// it redraws, so a burst of pieces costs one redraw, not one each.
class StreamedReply final {
public:
    StreamedReply() = default;
    StreamedReply(const StreamedReply&) = delete;
    StreamedReply& operator=(const StreamedReply&) = delete;

    // For the worker's request. The reply must outlive the request.
    ai_engine::AnswerStream stream();

    // The whole text so far, when it grew since the last call.
    std::optional<std::string> take_growth();

    void request_stop() { stop_ = true; }

private:
    void append(std::string_view piece);

    std::mutex mutex_;
    std::string text_;
    bool grown_ = false;
    std::atomic<bool> stop_{false};
};
