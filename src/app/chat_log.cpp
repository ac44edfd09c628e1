#include "app/chat_log.h"

#include <algorithm>
#include <utility>

ChatLog::ChatLog(QString header) : header_(std::move(header))
{
    clear();
}

void ChatLog::clear()
{
    pieces_.assign(1, Piece{header_});
}

void ChatLog::append(const QString& text)
{
    pieces_.push_back(Piece{text});
}

ChatLog::PendingId ChatLog::append_pending(const QString& text)
{
    const PendingId id = next_pending_++;
    pieces_.push_back(Piece{text, id});
    return id;
}

void ChatLog::update_pending(PendingId id, const QString& text)
{
    const auto waiting = std::find_if(pieces_.begin(), pieces_.end(), [id](const Piece& piece) {
        return piece.pending == id;
    });
    if (waiting != pieces_.end()) {
        waiting->text = text;
    }
}

void ChatLog::settle(PendingId id, const QString& text)
{
    const auto waiting = std::find_if(pieces_.begin(), pieces_.end(), [id](const Piece& piece) {
        return piece.pending == id;
    });
    if (waiting == pieces_.end()) {
        append(text);
        return;
    }
    *waiting = Piece{text};
}

QString ChatLog::text() const
{
    QString joined;
    for (const Piece& piece : pieces_) {
        joined += piece.text;
    }
    return joined;
}
