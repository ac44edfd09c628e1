#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include <QColor>
#include <QString>
#include <QWidget>

#include "app/answers/answer_document.h"
#include "citation_check/citations.h"
#include "citation_check/claims.h"

class PostingGate;
class QAbstractScrollArea;
class QLabel;
class QPlainTextEdit;
class QScrollBar;
class QStackedWidget;
class QTextBrowser;
class QTextDocument;
class QTimer;

// A read-only text view that remembers the exact text the program last gave it (the views
// normalise some characters, such as line separators and no-break spaces, and exports must not),
// and that highlights the occurrences of a search: every occurrence as a search match, one of them
// as the active match, which wins where the two overlap.
//
// The program's own texts are shown plain. Model answers are shown rendered from their Markdown,
// with each citation of a loaded document's page, section or row as a link, unless the raw view
// is chosen; a line under the view then sums up the citations marked. Once the text has settled,
// the claim beside each citation is checked in the background against the cited place, and the
// citation of a claim to check is marked as such.
class TextPane final : public QWidget {
public:
    enum class Tag { none, search_match, active_match };

    using Piece = TextPiece;

    explicit TextPane(QWidget* parent = nullptr);
    ~TextPane() override;
    TextPane(const TextPane&) = delete;
    TextPane& operator=(const TextPane&) = delete;

    // The name a screen reader gives the pane, and both of its views.
    void set_accessible_name(const QString& name);

    // Replaces the whole text with the program's own, and with it every highlight.
    void set_text(const QString& text);
    // Replaces the whole text with one model answer, exactly as the model sent it.
    void set_answer(const QString& answer);
    // Replaces the whole text with pieces of both kinds, e.g. a conversation.
    void set_pieces(std::vector<Piece> pieces);
    // The exact text: the pieces joined.
    const QString& text() const { return text_; }

    // Shows the answers as sent instead of rendered; the highlights go, as the text shown changes.
    void set_raw_view(bool raw);
    bool raw_view() const { return raw_view_; }
    // Beyond this many characters the pane shows its answers raw: Qt's layout of a rich document of
    // several megabytes can hold the window for minutes once it must reach the end.
    void set_render_limit(qsizetype characters) { render_limit_ = characters; }
    // Whether the pane shows rendered answers now.
    bool shows_rendered() const;
    // Whether the pane holds a model answer, shown rendered or raw.
    bool holds_answer() const;
    const std::vector<Piece>& pieces() const { return pieces_; }

    // The loaded documents the citations are checked against; the pane is told again whenever
    // they change. Null when there are none.
    void set_sources(std::shared_ptr<const citations::Sources> sources);
    // The citations linked in the rendered view, in text order; positions are document positions.
    const std::vector<citations::Citation>& linked_citations() const { return linked_; }
    // The claim of each linked citation, once checked; empty until then.
    const std::vector<citations::Claim>& checked_claims() const { return claims_; }
    // Called with a verified citation whose link was clicked, and its claim when checked.
    std::function<void(const citations::Citation&, const citations::Claim*)> on_citation;
    QLabel* citation_summary() const { return summary_; }

    // Ranges (document positions) shown as confirmed items, under the search highlights.
    void set_marks(std::vector<std::pair<int, int>> ranges);

    // The document and the scroll area shown now (the plain or the rendered view).
    QTextDocument* document() const;
    QAbstractScrollArea* view() const;
    QTextBrowser* rendered_view() const { return rendered_; }
    QScrollBar* verticalScrollBar() const;
    bool isReadOnly() const;

    // Highlights `length` characters at each start (document positions, in text order);
    // `active` indexes the active one, -1 for none.
    void set_highlights(std::vector<int> starts, int length, int active);
    void clear_highlights();

    // The tag that colours the character at a document position.
    Tag tag_at(int position) const;

    // Scrolls so that the character at the position is visible.
    void show_position(int position);
    void scroll_to_end();
    // Selects the range and scrolls so that its start stands at the top of the view.
    void show_range(int begin, int end);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void show_content();
    void render_answers();
    void show_plain();
    bool shows_plain() const;
    // Links the citations found in `document` from a position on, where the text has no links yet.
    void mark_citations(QTextDocument* document, int from = 0);
    // Takes the links off the citations linked in the view's document.
    void unlink_citations();
    void forget_claims();
    void check_claims();
    void show_claims(std::vector<citations::Claim> claims);
    void update_summary();
    // Only the highlights on screen become selections of the view, so thousands of matches cost
    // nothing until they are scrolled to.
    void refresh_visible_highlights();

    QString text_;
    std::vector<Piece> pieces_;
    // How the rendered view shows the pieces, while it does; the text the plain view shows.
    std::unique_ptr<PieceRendering> rendering_;
    QString plain_shown_;
    bool raw_view_ = false;
    qsizetype render_limit_ = 2'500'000;
    std::shared_ptr<const citations::Sources> sources_;
    std::vector<citations::Citation> linked_;
    std::vector<citations::Claim> claims_;  // one per linked citation, once checked
    bool claims_stopped_ = false;           // the check reached its limit before the last claim
    int claims_generation_ = 0;             // which marking a background check belongs to
    QTimer* claim_timer_ = nullptr;
    std::shared_ptr<PostingGate> posts_;

    QStackedWidget* stack_ = nullptr;
    QPlainTextEdit* plain_ = nullptr;
    QTextBrowser* rendered_ = nullptr;
    QLabel* summary_ = nullptr;

    std::vector<std::pair<int, int>> marks_;
    std::vector<int> highlight_starts_;
    int highlight_length_ = 0;
    int active_highlight_ = -1;
};
