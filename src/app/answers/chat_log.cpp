#include "app/answers/chat_log.h"

#include <algorithm>
#include <utility>

ChatLog::ChatLog(QString header) : header_(std::move(header)) { clear(); }

void ChatLog::clear() { pieces_.assign(1, Piece{header_}); }

void ChatLog::append(const QString& text) { pieces_.push_back(Piece{text}); }

ChatLog::PendingId ChatLog::append_pending(const QString& text)
{
    const PendingId id = next_pending_++;
    pieces_.push_back(Piece{text, id});
    return id;
}

void ChatLog::update_pending_answer(PendingId id, const QString& before, const QString& answer, const QString& after)
{
    const auto waiting = std::find_if(pieces_.begin(), pieces_.end(),
                                      [id](const Piece& piece) { return piece.pending == id; });
    if (waiting != pieces_.end()) {
        replace_pending(id, {Piece{before, id}, Piece{answer, id, true}, Piece{after, id}});
    }
}

void ChatLog::settle(PendingId id, const QString& text) { replace_pending(id, {Piece{text}}); }

void ChatLog::settle_answer(PendingId id, const QString& before, const QString& answer, const QString& after)
{
    replace_pending(id, {Piece{before}, Piece{answer, no_pending, true}, Piece{after}});
}

void ChatLog::replace_pending(PendingId id, const std::vector<Piece>& replacement)
{
    const auto is_pending = [id](const Piece& piece) { return piece.pending == id; };
    auto at = std::find_if(pieces_.begin(), pieces_.end(), is_pending);
    if (at != pieces_.end()) {
        at = pieces_.erase(at, std::find_if_not(at, pieces_.end(), is_pending));
    }
    for (const Piece& piece : replacement) {
        if (!piece.text.isEmpty()) {
            at = std::next(pieces_.insert(at, piece));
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
