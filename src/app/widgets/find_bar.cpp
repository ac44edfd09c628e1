#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/widgets/find_bar.h"
#include "app/widgets/text_pane.h"
#include "app/frame/texts.h"
#include "app/frame/theme.h"

namespace {

// Calls back on every key release in the watched widget, also for keys that change nothing.
class KeyReleaseWatcher final : public QObject {
public:
    KeyReleaseWatcher(QObject* watched, std::function<void()> on_release)
        : QObject(watched),
          on_release_(std::move(on_release))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyRelease) {
            on_release_();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> on_release_;
};

// Each character in its lower-case form, keeping the text's length so positions stay valid.
QString folded(const QString& text)
{
    QString result = text;
    for (qsizetype i = 0; i < result.size(); ++i) {
        const QChar unit = result[i];
        if (unit.isHighSurrogate() && i + 1 < result.size() && result[i + 1].isLowSurrogate()) {
            const char32_t lower = QChar::toLower(QChar::surrogateToUcs4(unit, result[i + 1]));
            if (QChar::requiresSurrogates(lower)) {
                result[i] = QChar(QChar::highSurrogate(lower));
                result[i + 1] = QChar(QChar::lowSurrogate(lower));
            }
            ++i;
        } else if (!unit.isSurrogate()) {
            result[i] = unit.toLower();
        }
    }
    return result;
}

}  // namespace

FindBar::FindBar(TextPane* pane, const QString& searched, QWidget* parent)
    : QFrame(parent),
      pane_(pane),
      entry_(new QLineEdit(this)),
      count_lbl_(new QLabel(this)),
      previous_btn_(new QPushButton(QStringLiteral("◀"), this)),
      next_btn_(new QPushButton(QStringLiteral("▶"), this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* label = new QLabel(QString::fromUtf8(texts::find_label), this);
    label->setFont(theme::font(12, true));
    layout->addWidget(label);
    layout->addSpacing(5);

    entry_->setObjectName(QStringLiteral("find_entry"));
    entry_->setFixedWidth(200);
    entry_->setPlaceholderText(QString::fromUtf8(texts::find_placeholder));
    entry_->setAccessibleName(QString::fromUtf8(texts::find_entry_name).arg(searched));
    layout->addSpacing(5);
    layout->addWidget(entry_);
    layout->addSpacing(5);

    count_lbl_->setObjectName(QStringLiteral("find_count"));
    count_lbl_->setFont(theme::font(11));
    count_lbl_->setAccessibleDescription(QString::fromUtf8(texts::find_count_description).arg(searched));
    layout->addSpacing(5);
    layout->addWidget(count_lbl_);
    layout->addSpacing(5);

    previous_btn_->setObjectName(QStringLiteral("find_previous"));
    next_btn_->setObjectName(QStringLiteral("find_next"));
    previous_btn_->setAccessibleName(QString::fromUtf8(texts::find_previous_name));
    next_btn_->setAccessibleName(QString::fromUtf8(texts::find_next_name));
    for (QPushButton* button : {previous_btn_, next_btn_}) {
        button->setFixedSize(30, 28);
        button->setEnabled(false);
        layout->addSpacing(2);
        layout->addWidget(button);
        layout->addSpacing(2);
    }
    layout->addStretch(1);

    new KeyReleaseWatcher(entry_, [this] { search(); });
    connect(previous_btn_, &QPushButton::clicked, this, [this] { step(-1); });
    connect(next_btn_, &QPushButton::clicked, this, [this] { step(+1); });
}

void FindBar::search()
{
    const QString query = entry_->text();
    pane_->clear_highlights();
    matches_.clear();
    current_index_ = -1;

    if (query.isEmpty()) {
        show_no_result(QString());
        return;
    }

    // The document's own text, so that positions are document positions.
    const QString haystack = folded(pane_->document()->toRawText());
    const QString needle = folded(query);
    for (qsizetype at = haystack.indexOf(needle); at >= 0; at = haystack.indexOf(needle, at + needle.size())) {
        matches_.push_back(static_cast<int>(at));
    }

    if (matches_.empty()) {
        show_no_result(QString::fromUtf8(texts::find_no_result));
        theme::set_text_color(count_lbl_, QColor(0xE5, 0x73, 0x73));
        return;
    }
    current_index_ = 0;
    pane_->set_highlights(matches_, static_cast<int>(query.size()), 0);
    pane_->show_position(matches_.front());
    count_lbl_->setText(QStringLiteral("1 di %1").arg(matches_.size()));
    theme::set_text_color(count_lbl_, QColor(Qt::cyan));
    previous_btn_->setEnabled(true);
    next_btn_->setEnabled(true);
}

void FindBar::step(int direction)
{
    if (matches_.empty()) {
        return;
    }
    const int total = static_cast<int>(matches_.size());
    const int index = ((current_index_ + direction) % total + total) % total;
    current_index_ = index;
    const auto length = static_cast<int>(entry_->text().size());
    pane_->set_highlights(matches_, length, index);
    pane_->show_position(matches_[static_cast<size_t>(index)]);
    count_lbl_->setText(QStringLiteral("%1 di %2").arg(index + 1).arg(total));
}

void FindBar::reset()
{
    entry_->clear();
    show_no_result(QString());
}

void FindBar::focus_entry()
{
    entry_->setFocus(Qt::ShortcutFocusReason);
    entry_->selectAll();
}

void FindBar::show_no_result(const QString& count)
{
    count_lbl_->setText(count);
    previous_btn_->setEnabled(false);
    next_btn_->setEnabled(false);
}
