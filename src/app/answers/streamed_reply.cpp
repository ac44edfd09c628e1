#include "app/answers/streamed_reply.h"

ai_engine::AnswerStream StreamedReply::stream()
{
    ai_engine::AnswerStream stream;
    stream.on_piece = [this](std::string_view piece) { append(piece); };
    stream.stop = &stop_;
    return stream;
}

void StreamedReply::append(std::string_view piece)
{
    const std::lock_guard lock(mutex_);
    text_.append(piece);
    grown_ = true;
}

std::optional<std::string> StreamedReply::take_growth()
{
    const std::lock_guard lock(mutex_);
    if (!grown_) {
        return std::nullopt;
    }
    grown_ = false;
    return text_;
}
