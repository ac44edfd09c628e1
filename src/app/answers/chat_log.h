#pragma once

#include <vector>

#include <QString>

#include "app/answers/answer_document.h"

// The text of the chat, kept as the pieces it was written in. A question's waiting line, then its
// answer so far, are pieces of their own, so that the answer takes exactly their place however the
// chat has grown since, and even when other, identical waiting lines stand beside them.
class ChatLog final {
public:
    using PendingId = int;

    explicit ChatLog(QString header);

    // Back to the header alone; the waiting lines go with the rest.
    void clear();
    void append(const QString& text);
    // Appends a piece that `settle` will replace.
    PendingId append_pending(const QString& text);
    // Shows a model answer so far, between two texts of the program, where the pending piece stands;
    // it stays pending. Nothing when a clearing took the piece away.
    void update_pending_answer(PendingId id, const QString& before, const QString& answer, const QString& after);
    // Puts `text` where the pending piece stands, or at the end when a clearing took it away.
    void settle(PendingId id, const QString& text);
    // The same with a model answer between two texts of the program.
    void settle_answer(PendingId id, const QString& before, const QString& answer, const QString& after);

    QString text() const;
    // The text as the program's words and the model's answers, in order.
    std::vector<TextPiece> pieces() const;

private:
    struct Piece {
        QString text;
        PendingId pending = no_pending;
        bool answer = false;
    };
    static constexpr PendingId no_pending = -1;

    // Puts the pieces with their text where the pieces of `id` stand, or at the end when there are none.
    void replace_pending(PendingId id, const std::vector<Piece>& replacement);

    QString header_;
    std::vector<Piece> pieces_;
    // Never reused, so an answer whose line was cleared away cannot land on a later question's line.
    PendingId next_pending_ = 0;
};
