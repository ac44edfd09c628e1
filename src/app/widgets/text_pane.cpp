#include "app/widgets/text_pane.h"

#include <algorithm>
#include <memory>
#include <utility>

#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include "app/frame/background.h"
#include "app/frame/texts.h"
#include "app/frame/theme.h"
#include "app/widgets/shown_name.h"

namespace {

const QColor search_match_background(0xFF, 0xD5, 0x4F);
const QColor search_match_foreground(Qt::black);
const QColor active_match_background(0xFF, 0x8F, 0x00);
const QColor active_match_foreground(Qt::white);

const QString citation_scheme = QStringLiteral("veltaris-cite");

// How long an answer must stay unchanged before its claims are checked: a streamed answer
// changes many times a second.
constexpr int claim_check_delay_ms = 250;

QString place_named(const citations::Sources& sources, const citations::ItemCheck& item)
{
    return sources.documents()[static_cast<std::size_t>(item.document)].filename + QStringLiteral(", ") + item.place;
}

// "≥", "<", or in words the comparisons without a sign.
QString comparison_sign(int direction)
{
    switch (direction) {
    case -3:
        return QStringLiteral("entro");
    case -2:
        return QStringLiteral("<");
    case -1:
        return QStringLiteral("≤");
    case 1:
        return QStringLiteral("≥");
    case 2:
        return QStringLiteral(">");
    default:
        return QString::fromUtf8(texts::no_comparison);
    }
}

// How the cited place says otherwise than an item, or nothing when no kind of disagreement is known.
QString disagreement_of(const citations::ItemCheck& item)
{
    using Disagreement = citations::ItemCheck::Disagreement;
    switch (item.disagreement) {
    case Disagreement::negation:
        return QString::fromUtf8(texts::disagreement_negation);
    case Disagreement::comparison:
        return QString::fromUtf8(texts::disagreement_comparison)
            .arg(comparison_sign(item.item.direction), comparison_sign(item.page_direction));
    case Disagreement::other_drug:
        return QString::fromUtf8(texts::disagreement_other_drug);
    case Disagreement::other_recommendation:
        return QString::fromUtf8(texts::disagreement_other_recommendation);
    case Disagreement::absent_drug:
        return QString::fromUtf8(texts::disagreement_absent_drug);
    case Disagreement::none:
        break;
    }
    return {};
}

// The items of a claim that its cited place does not confirm, how the place says otherwise, and
// where each was found.
QString claim_tooltip(const citations::Sources& sources, const citations::Claim& claim)
{
    QStringList lines{QString::fromUtf8(texts::claim_to_check)};
    const bool pages = claim.citation.kind == citations::Citation::Kind::pages;
    for (const citations::ItemCheck& item : claim.items) {
        if (item.verdict == citations::ItemCheck::Verdict::confirmed) {
            continue;
        }
        const bool found = item.document >= 0 && static_cast<std::size_t>(item.document) < sources.documents().size();
        if (const QString kind = disagreement_of(item); !kind.isEmpty()) {
            lines << (found ? QString::fromUtf8(texts::item_disagrees_found_in)
                                  .arg(item.item.text, kind, place_named(sources, item))
                            : QString::fromUtf8(texts::item_disagrees).arg(item.item.text, kind));
        } else if (!found) {
            lines << QString::fromUtf8(texts::item_not_found).arg(item.item.text);
        } else {
            lines << QString::fromUtf8(pages ? texts::item_not_on_cited_page : texts::item_not_at_cited_place)
                         .arg(item.item.text, place_named(sources, item));
        }
    }
    return lines.join(u'\n');
}

// Whether two readings of one answer found the same citation: the raw Markdown and the view.
bool same_citation(const citations::Citation& a, const citations::Citation& b)
{
    return a.verified == b.verified && a.place() == b.place()
           && a.filename.trimmed().toCaseFolded() == b.filename.trimmed().toCaseFolded();
}

// The selections of the highlights between two document positions.
QList<QTextEdit::ExtraSelection> selections_between(QTextDocument* document, const std::vector<int>& starts, int length,
                                                    int active, int first_visible, int last_visible)
{
    QList<QTextEdit::ExtraSelection> selections;
    const int last_position = document->characterCount() - 1;
    auto begin = std::lower_bound(starts.begin(), starts.end(), first_visible - length + 1);
    const auto end = std::upper_bound(begin, starts.end(), last_visible);
    for (auto it = begin; it != end; ++it) {
        const bool is_active = std::distance(starts.begin(), it) == active;
        QTextEdit::ExtraSelection selection;
        selection.cursor = QTextCursor(document);
        selection.cursor.setPosition(std::min(*it, last_position));
        selection.cursor.setPosition(std::min(*it + length, last_position), QTextCursor::KeepAnchor);
        selection.format.setBackground(is_active ? active_match_background : search_match_background);
        selection.format.setForeground(is_active ? active_match_foreground : search_match_foreground);
        selections.append(selection);
    }
    return selections;
}

template <typename View>
void show_in(View* view, int position)
{
    QTextCursor cursor(view->document());
    cursor.setPosition(std::clamp(position, 0, view->document()->characterCount() - 1));
    view->setTextCursor(cursor);
    view->ensureCursorVisible();
}

template <typename View>
void select_in(View* view, int begin, int end)
{
    const int last = view->document()->characterCount() - 1;
    // From the end, making the start visible brings it to the top.
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
    QTextCursor cursor(view->document());
    cursor.setPosition(std::clamp(end, 0, last));
    cursor.setPosition(std::clamp(begin, 0, last), QTextCursor::KeepAnchor);
    view->setTextCursor(cursor);
    view->ensureCursorVisible();
}

template <typename View>
void scroll_to_end_of(View* view)
{
    view->moveCursor(QTextCursor::End);
    // Making the cursor visible can stop a line short of the end when the text ends with a line break.
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
}

}  // namespace

TextPane::TextPane(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);

    stack_ = new QStackedWidget(this);
    plain_ = new QPlainTextEdit(stack_);
    plain_->setReadOnly(true);
    plain_->setUndoRedoEnabled(false);
    plain_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    plain_->setAccessibleName(QString::fromUtf8(texts::pane_plain_name));
    rendered_ = new QTextBrowser(stack_);
    rendered_->setOpenLinks(false);
    rendered_->setOpenExternalLinks(false);
    rendered_->setUndoRedoEnabled(false);
    rendered_->setAccessibleName(QString::fromUtf8(texts::pane_rendered_name));
    stack_->addWidget(plain_);
    stack_->addWidget(rendered_);
    layout->addWidget(stack_, 1);
    setFocusProxy(plain_);

    summary_ = new QLabel(this);
    summary_->setFont(theme::font(12));
    summary_->setAccessibleDescription(QString::fromUtf8(texts::citation_summary_name));
    summary_->hide();
    layout->addWidget(summary_);

    posts_ = std::make_shared<PostingGate>();
    claim_timer_ = new QTimer(this);
    claim_timer_->setSingleShot(true);
    claim_timer_->setInterval(claim_check_delay_ms);
    connect(claim_timer_, &QTimer::timeout, this, [this] { check_claims(); });

    for (QAbstractScrollArea* view :
         {static_cast<QAbstractScrollArea*>(plain_), static_cast<QAbstractScrollArea*>(rendered_)}) {
        connect(view->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { refresh_visible_highlights(); });
    }
    connect(rendered_, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        bool ok = false;
        const auto index = static_cast<std::size_t>(url.path().toInt(&ok));
        if (url.scheme() == citation_scheme && ok && index < linked_.size() && linked_[index].verified && on_citation) {
            on_citation(linked_[index], index < claims_.size() ? &claims_[index] : nullptr);
        }
    });
}

TextPane::~TextPane() { posts_->close(); }

void TextPane::set_text(const QString& text) { set_pieces({{text, false}}); }

void TextPane::set_answer(const QString& answer) { set_pieces({{answer, true}}); }

void TextPane::set_pieces(std::vector<Piece> pieces)
{
    pieces_ = std::move(pieces);
    text_.clear();
    for (const Piece& piece : pieces_) {
        text_ += piece.text;
    }
    show_content();
}

void TextPane::set_raw_view(bool raw)
{
    if (raw == raw_view_) {
        return;
    }
    raw_view_ = raw;
    show_content();
}

bool TextPane::shows_rendered() const { return stack_->currentWidget() == rendered_; }

bool TextPane::shows_plain() const { return stack_->currentWidget() == plain_; }

void TextPane::set_sources(std::shared_ptr<const citations::Sources> sources)
{
    sources_ = std::move(sources);
    if (shows_rendered()) {
        // Found again in the same text: one edit, so that the view lays it out once.
        QTextCursor edit(rendered_->document());
        edit.beginEditBlock();
        unlink_citations();
        mark_citations(rendered_->document());
        edit.endEditBlock();
    }
    update_summary();
}

bool TextPane::holds_answer() const
{
    return std::any_of(pieces_.begin(), pieces_.end(), [](const Piece& piece) { return piece.answer; });
}

QTextDocument* TextPane::document() const { return shows_rendered() ? rendered_->document() : plain_->document(); }

QAbstractScrollArea* TextPane::view() const
{
    return shows_rendered() ? static_cast<QAbstractScrollArea*>(rendered_) : static_cast<QAbstractScrollArea*>(plain_);
}

QScrollBar* TextPane::verticalScrollBar() const { return view()->verticalScrollBar(); }

bool TextPane::isReadOnly() const { return plain_->isReadOnly() && rendered_->isReadOnly(); }

void TextPane::show_content()
{
    marks_.clear();
    clear_highlights();
    if (holds_answer() && !raw_view_ && text_.size() <= render_limit_) {
        render_answers();
        stack_->setCurrentWidget(rendered_);
        setFocusProxy(rendered_);
        plain_->clear();
        plain_shown_.clear();
    } else {
        rendering_.reset();
        linked_.clear();
        forget_claims();
        show_plain();
        stack_->setCurrentWidget(plain_);
        setFocusProxy(plain_);
        rendered_->clear();
    }
    update_summary();
}

void TextPane::show_plain()
{
    // A text that grew only gets its new end, so that what is laid out stays so.
    if (shows_plain() && text_.startsWith(plain_shown_) && !plain_shown_.isEmpty()) {
        QTextCursor cursor(plain_->document());
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(QStringView(text_).mid(plain_shown_.size()).toString());
    } else {
        plain_->setPlainText(text_);
    }
    plain_shown_ = text_;
}

void TextPane::render_answers()
{
    if (rendering_ != nullptr && shows_rendered()) {
        // The redraw and its links are one edit, so that the view lays out the new end once, not
        // once more for each citation.
        QTextCursor edit(rendered_->document());
        edit.beginEditBlock();
        mark_citations(rendered_->document(), rendering_->show(pieces_));
        edit.endEditBlock();
        return;
    }
    auto* document = new QTextDocument(rendered_);
    document->setUndoRedoEnabled(false);
    document->setDefaultFont(rendered_->font());
    rendering_ = std::make_unique<PieceRendering>(document);
    rendering_->show(pieces_);
    // The new document has no links and no marks: the positions of the old one's must not be
    // applied to it. Linked before the view shows it, which lays it out then.
    linked_.clear();
    forget_claims();
    mark_citations(document);
    // The view deletes the document it showed before, which it owns.
    rendered_->setDocument(document);
}

void TextPane::unlink_citations()
{
    // Back to plain text, so that a citation no longer found loses its link.
    QTextCharFormat plain;
    plain.setAnchor(false);
    plain.setAnchorHref(QString());
    plain.setFontUnderline(false);
    plain.setForeground(theme::text);
    plain.setToolTip(QString());
    QTextCursor cursor(rendered_->document());
    for (const citations::Citation& citation : linked_) {
        cursor.setPosition(static_cast<int>(citation.begin));
        cursor.setPosition(static_cast<int>(citation.end), QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(plain);
    }
    linked_.clear();
}

void TextPane::mark_citations(QTextDocument* document, int from)
{
    static const citations::Sources no_documents;
    forget_claims();
    // The citations before `from` keep their links; the text from there on is new.
    const auto first_changed = std::find_if(
        linked_.begin(), linked_.end(), [from](const citations::Citation& citation) { return citation.end > from; });
    linked_.erase(first_changed, linked_.end());
    const std::size_t first_new = linked_.size();
    const QString shown = document->toRawText();
    for (citations::Citation citation :
         (sources_ != nullptr ? *sources_ : no_documents).find(QStringView(shown).mid(from))) {
        citation.begin += from;
        citation.end += from;
        linked_.push_back(std::move(citation));
    }
    QTextCursor cursor(document);
    for (std::size_t index = first_new; index < linked_.size(); ++index) {
        const citations::Citation& citation = linked_[index];
        QTextCharFormat link;
        link.setAnchor(true);
        link.setAnchorHref(citation_scheme + u':' + QString::number(index));
        link.setFontUnderline(true);
        if (citation.verified) {
            link.setForeground(theme::link);
            link.setToolTip(QString());
        } else {
            link.setForeground(theme::warning);
            link.setUnderlineStyle(QTextCharFormat::DotLine);
            link.setToolTip(QString::fromUtf8(texts::citation_not_found));
        }
        cursor.setPosition(static_cast<int>(citation.begin));
        cursor.setPosition(static_cast<int>(citation.end), QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(link);
    }
    if (sources_ != nullptr && !linked_.empty()) {
        claim_timer_->start();
    }
}

void TextPane::forget_claims()
{
    claims_.clear();
    claims_stopped_ = false;
    ++claims_generation_;
    claim_timer_->stop();
}

void TextPane::check_claims()
{
    if (!shows_rendered() || linked_.empty() || sources_ == nullptr) {
        return;
    }
    std::vector<QString> answers;
    for (const Piece& piece : pieces_) {
        if (piece.answer) {
            answers.push_back(piece.text);
        }
    }
    // Read on the answers as sent: a table row is one line there, and one claim.
    run_in_background(
        this, posts_,
        [sources = sources_, answers = std::move(answers)] {
            // One limit for the whole pane: its answers together are checked within seconds.
            citations::CheckWork work;
            std::vector<citations::Claim> claims;
            for (const QString& answer : answers) {
                std::vector<citations::Claim> of_answer = citations::check_claims(*sources, answer,
                                                                                  sources->find(answer), work);
                std::move(of_answer.begin(), of_answer.end(), std::back_inserter(claims));
            }
            return std::pair(std::move(claims), work.stopped);
        },
        [this, generation = claims_generation_](std::pair<std::vector<citations::Claim>, bool> checked) {
            if (generation == claims_generation_) {
                claims_stopped_ = checked.second;
                show_claims(std::move(checked.first));
            }
        });
}

void TextPane::show_claims(std::vector<citations::Claim> checked)
{
    // The view and the Markdown find the same citations in the same order, except where the
    // rendering joins or drops some: each linked citation takes the next checked one that matches.
    std::vector<citations::Claim> claims;
    std::size_t next = 0;
    for (const citations::Citation& citation : linked_) {
        citations::Claim claim;
        claim.citation = citation;
        for (std::size_t k = next; k < checked.size() && k < next + 4; ++k) {
            if (same_citation(checked[k].citation, citation)) {
                claim = std::move(checked[k]);
                claim.citation = citation;
                next = k + 1;
                break;
            }
        }
        claims.push_back(std::move(claim));
    }
    claims_ = std::move(claims);
    QTextCursor cursor(rendered_->document());
    for (const citations::Claim& claim : claims_) {
        if (claim.verdict != citations::Claim::Verdict::to_check) {
            continue;
        }
        QTextCharFormat to_check;
        to_check.setForeground(theme::warning);
        to_check.setFontUnderline(true);
        to_check.setUnderlineStyle(QTextCharFormat::DotLine);
        to_check.setToolTip(plain_tooltip(claim_tooltip(*sources_, claim)));
        cursor.setPosition(static_cast<int>(claim.citation.begin));
        cursor.setPosition(static_cast<int>(claim.citation.end), QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(to_check);
    }
    update_summary();
}

void TextPane::update_summary()
{
    static const citations::Sources no_documents;
    const auto last_answer = std::find_if(pieces_.rbegin(), pieces_.rend(),
                                          [](const Piece& piece) { return piece.answer; });
    // Rendered, what is marked is counted; raw, what the last answer holds.
    const citations::Counts counts = shows_rendered() ? citations::count(linked_)
                                     : last_answer == pieces_.rend()
                                         ? citations::Counts{}
                                         : citations::count(
                                             (sources_ != nullptr ? *sources_ : no_documents).find(last_answer->text));
    if (counts.verified + counts.not_found == 0) {
        summary_->hide();
        summary_->clear();
        return;
    }
    QString summary = QString::fromUtf8(texts::citation_summary).arg(counts.verified).arg(counts.not_found);
    if (const citations::ClaimCounts claims = citations::count(claims_); claims.confirmed + claims.to_check > 0) {
        summary += QString::fromUtf8(texts::claim_summary).arg(claims.confirmed).arg(claims.to_check);
    }
    if (claims_stopped_) {
        summary += QString::fromUtf8(texts::claim_check_stopped);
    }
    summary_->setText(summary);
    summary_->show();
}

void TextPane::set_marks(std::vector<std::pair<int, int>> ranges)
{
    marks_ = std::move(ranges);
    refresh_visible_highlights();
}

void TextPane::set_highlights(std::vector<int> starts, int length, int active)
{
    highlight_starts_ = std::move(starts);
    highlight_length_ = length;
    active_highlight_ = active;
    refresh_visible_highlights();
}

void TextPane::clear_highlights() { set_highlights({}, 0, -1); }

TextPane::Tag TextPane::tag_at(int position) const
{
    const auto in_range = [this, position](int index) {
        const int start = highlight_starts_[static_cast<size_t>(index)];
        return position >= start && position < start + highlight_length_;
    };
    if (active_highlight_ >= 0 && active_highlight_ < static_cast<int>(highlight_starts_.size())
        && in_range(active_highlight_)) {
        return Tag::active_match;
    }
    // Occurrences never overlap: the last one starting at or before the position is the only candidate.
    const auto after = std::upper_bound(highlight_starts_.begin(), highlight_starts_.end(), position);
    if (after == highlight_starts_.begin()) {
        return Tag::none;
    }
    const int index = static_cast<int>(std::distance(highlight_starts_.begin(), after)) - 1;
    return in_range(index) ? Tag::search_match : Tag::none;
}

void TextPane::show_position(int position)
{
    // A scroll refreshes the highlights on screen through the scroll bar.
    if (shows_rendered()) {
        show_in(rendered_, position);
    } else {
        show_in(plain_, position);
    }
}

void TextPane::scroll_to_end()
{
    if (shows_rendered()) {
        scroll_to_end_of(rendered_);
    } else {
        scroll_to_end_of(plain_);
    }
}

void TextPane::show_range(int begin, int end)
{
    if (shows_rendered()) {
        select_in(rendered_, begin, end);
    } else {
        select_in(plain_, begin, end);
    }
    refresh_visible_highlights();
}

void TextPane::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    refresh_visible_highlights();
}

void TextPane::refresh_visible_highlights()
{
    const auto refresh = [this](auto* view, auto* other) {
        other->setExtraSelections({});
        QList<QTextEdit::ExtraSelection> selections;
        const int last_position = view->document()->characterCount() - 1;
        for (const auto& [begin, end] : marks_) {
            QTextEdit::ExtraSelection mark;
            mark.cursor = QTextCursor(view->document());
            mark.cursor.setPosition(std::clamp(begin, 0, last_position));
            mark.cursor.setPosition(std::clamp(end, 0, last_position), QTextCursor::KeepAnchor);
            mark.format.setBackground(theme::confirmed_item_background);
            mark.format.setForeground(Qt::white);
            selections.append(mark);
        }
        if (!highlight_starts_.empty()) {
            const int first_visible = view->cursorForPosition(QPoint(0, 0)).position();
            const int last_visible = view->cursorForPosition(
                                             QPoint(view->viewport()->width() - 1, view->viewport()->height() - 1))
                                         .position();
            // Later selections win: the search over the marks.
            selections += selections_between(view->document(), highlight_starts_, highlight_length_, active_highlight_,
                                             first_visible, last_visible);
        }
        view->setExtraSelections(selections);
    };
    if (shows_rendered()) {
        refresh(rendered_, plain_);
    } else {
        refresh(plain_, rendered_);
    }
}

void TextPane::set_accessible_name(const QString& name)
{
    setAccessibleName(name);
    plain_->setAccessibleName(name);
    rendered_->setAccessibleName(name);
}
