#include <QTabWidget>

#include "app/frame/veltaris_app.h"
#include "app/widgets/find_bar.h"
#include "app/widgets/text_pane.h"

FindBar* VeltarisApp::create_search_bar(QWidget* parent_frame, TextPane* textbox)
{
    // Named after the tab it searches; a bar outside the tabs after its pane.
    const int tab = tabview->indexOf(parent_frame);
    const QString searched = tab >= 0 ? tab_title(tab) : textbox->accessibleName();
    auto* bar = new FindBar(textbox, searched, parent_frame);
    find_bars_.insert_or_assign(textbox, bar);
    return bar;
}

FindBar* VeltarisApp::find_bar_of(const TextPane* pane) const
{
    const auto found = find_bars_.find(pane);
    return found == find_bars_.end() ? nullptr : found->second;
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
    if (FindBar* bar = find_bar_of(textbox)) {
        bar->reset();
    }
}
