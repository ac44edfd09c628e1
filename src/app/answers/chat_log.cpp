#include "app/answers/chat_log.h"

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
    settle_answer(id, text, QString(), QString());
}

void ChatLog::settle_answer(PendingId id, const QString& before, const QString& answer, const QString& after)
{
    const std::vector<Piece> settled{Piece{before}, Piece{answer, no_pending, true}, Piece{after}};
    auto waiting = std::find_if(pieces_.begin(), pieces_.end(), [id](const Piece& piece) {
        return piece.pending == id;
    });
    if (waiting != pieces_.end()) {
        waiting = pieces_.erase(waiting);
    }
    for (const Piece& piece : settled) {
        if (!piece.text.isEmpty()) {
            waiting = std::next(pieces_.insert(waiting, piece));
        }
    }
}

std::vector<TextPiece> ChatLog::pieces() const
{
    std::vector<TextPiece> result;
    for (const Piece& piece : pieces_) {
        if (!piece.answer && !result.empty() && !result.back().answer) {
            result.back().text += piece.text;
        } else {
            result.push_back({piece.text, piece.answer});
        }
    }
    return result;
}

QString ChatLog::text() const
{
    QString joined;
    for (const Piece& piece : pieces_) {
        joined += piece.text;
    }
    return joined;
}
