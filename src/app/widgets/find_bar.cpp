#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/widgets/text_pane.h"
#include "app/frame/texts.h"
#include "app/frame/theme.h"
#include "app/frame/veltaris_app.h"

namespace {

// Calls back on every key release in the watched widget, also for keys that change nothing.
class KeyReleaseWatcher final : public QObject {
public:
    KeyReleaseWatcher(QObject* watched, std::function<void()> on_release)
        : QObject(watched), on_release_(std::move(on_release))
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

QFrame* VeltarisApp::create_search_bar(QWidget* parent_frame, TextPane* textbox)
{
    auto* bar = new QFrame(parent_frame);
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* label = new QLabel(QString::fromUtf8(texts::find_label), bar);
    label->setFont(theme::font(12, true));
    layout->addWidget(label);
    layout->addSpacing(5);

    SearchState state;
    state.textbox = textbox;
    state.entry = new QLineEdit(bar);
    state.entry->setFixedWidth(200);
    state.entry->setPlaceholderText(QString::fromUtf8(texts::find_placeholder));
    // Named after the tab it searches; a bar outside the tabs after its pane.
    const int tab = tabview->indexOf(parent_frame);
    const QString searched = tab >= 0 ? tab_title(tab) : textbox->accessibleName();
    state.entry->setAccessibleName(QString::fromUtf8(texts::find_entry_name).arg(searched));
    layout->addSpacing(5);
    layout->addWidget(state.entry);
    layout->addSpacing(5);

    state.count_lbl = new QLabel(bar);
    state.count_lbl->setFont(theme::font(11));
    state.count_lbl->setAccessibleDescription(QString::fromUtf8(texts::find_count_description).arg(searched));
    layout->addSpacing(5);
    layout->addWidget(state.count_lbl);
    layout->addSpacing(5);

    state.btn_prev = new QPushButton(QStringLiteral("◀"), bar);
    state.btn_next = new QPushButton(QStringLiteral("▶"), bar);
    state.btn_prev->setAccessibleName(QString::fromUtf8(texts::find_previous_name));
    state.btn_next->setAccessibleName(QString::fromUtf8(texts::find_next_name));
    for (QPushButton* button : {state.btn_prev, state.btn_next}) {
        button->setFixedSize(30, 28);
        button->setEnabled(false);
        layout->addSpacing(2);
        layout->addWidget(button);
        layout->addSpacing(2);
    }
    layout->addStretch(1);

    SearchState& stored = search_states.insert_or_assign(textbox, std::move(state)).first->second;
    new KeyReleaseWatcher(stored.entry, [this, &stored] { perform_search(stored); });
    connect(stored.btn_prev, &QPushButton::clicked, this, [this, &stored] { navigate_search(stored, -1); });
    connect(stored.btn_next, &QPushButton::clicked, this, [this, &stored] { navigate_search(stored, +1); });
    return bar;
}

void VeltarisApp::perform_search(SearchState& state)
{
    const QString query = state.entry->text();
    state.textbox->clear_highlights();
    state.matches.clear();
    state.current_index = -1;

    if (query.isEmpty()) {
        state.count_lbl->setText(QString());
        state.btn_prev->setEnabled(false);
        state.btn_next->setEnabled(false);
        return;
    }

    // The document's own text, so that positions are document positions.
    const QString haystack = folded(state.textbox->document()->toRawText());
    const QString needle = folded(query);
    for (qsizetype at = haystack.indexOf(needle); at >= 0; at = haystack.indexOf(needle, at + needle.size())) {
        state.matches.push_back(static_cast<int>(at));
    }

    if (state.matches.empty()) {
        state.count_lbl->setText(QString::fromUtf8(texts::find_no_result));
        theme::set_text_color(state.count_lbl, QColor(0xE5, 0x73, 0x73));
        state.btn_prev->setEnabled(false);
        state.btn_next->setEnabled(false);
        return;
    }
    state.current_index = 0;
    state.textbox->set_highlights(state.matches, static_cast<int>(query.size()), 0);
    state.textbox->show_position(state.matches.front());
    state.count_lbl->setText(QStringLiteral("1 di %1").arg(state.matches.size()));
    theme::set_text_color(state.count_lbl, QColor(Qt::cyan));
    state.btn_prev->setEnabled(true);
    state.btn_next->setEnabled(true);
}

void VeltarisApp::navigate_search(SearchState& state, int direction)
{
    if (state.matches.empty()) {
        return;
    }
    const int total = static_cast<int>(state.matches.size());
    const int index = ((state.current_index + direction) % total + total) % total;
    state.current_index = index;
    const auto length = static_cast<int>(state.entry->text().size());
    state.textbox->set_highlights(state.matches, length, index);
    state.textbox->show_position(state.matches[static_cast<size_t>(index)]);
    state.count_lbl->setText(QStringLiteral("%1 di %2").arg(index + 1).arg(total));
}

void VeltarisApp::update_textbox(TextPane* textbox, const QString& text)
{
    textbox->set_text(text);
    reset_search_bar(textbox);
}

void VeltarisApp::show_answer(TextPane* textbox, const QString& result, bool is_answer)
{
    if (is_answer) {
        textbox->set_answer(result);
    } else {
        textbox->set_text(result);
    }
    reset_search_bar(textbox);
}

void VeltarisApp::reset_search_bar(TextPane* textbox)
{
    const auto found = search_states.find(textbox);
    if (found == search_states.end()) {
        return;
    }
    SearchState& state = found->second;
    state.entry->clear();
    state.count_lbl->setText(QString());
    state.btn_prev->setEnabled(false);
    state.btn_next->setEnabled(false);
}
