#include <algorithm>

#include "ai_engine/ai_engine.h"
#include "ai_engine/model_catalog.h"
#include "app/frame/background.h"
#include "app/frame/desktop.h"
#include "app/widgets/option_menu.h"
#include "app/frame/texts.h"
#include "app/frame/veltaris_app.h"

void VeltarisApp::fetch_served_models(const std::string& api_key)
{
    // No lock and no status text: the user never waits for the list, and a failure changes nothing.
    const int sequence = ++model_list_sequence_;
    run_in_background(
        this, background_posts_, [api_key] { return ai_engine::list_models(api_key); },
        [this, sequence](const std::optional<std::vector<std::string>>& served) {
            if (served && sequence == model_list_sequence_) {
                apply_served_models(*served);
            }
        });
}

void VeltarisApp::apply_served_models(const std::vector<std::string>& served)
{
    ++model_list_sequence_;
    const std::vector<std::string> menu = ai_engine::menu_models(served);
    // A list without a model the program can use would leave nothing to choose: keep what is offered.
    if (menu.empty()) {
        return;
    }
    served_models_ = served;
    QStringList choices;
    for (const std::string& name : menu) {
        choices.append(QString::fromStdString(name));
    }
    model_menu->set_choices(choices);

    const QString selected = model_menu->value();
    if (std::find(served.begin(), served.end(), selected.toStdString()) != served.end()) {
        return;
    }
    const QString replacement = QString::fromStdString(ai_engine::replacement_model(served));
    model_menu->set_value(replacement);
    if (!model_notice_shown_) {
        model_notice_shown_ = true;
        desktop_.show_warning(this, QString::fromUtf8(texts::model_unavailable_title),
                              QString::fromUtf8(texts::model_unavailable_text).arg(selected, replacement));
    }
}
