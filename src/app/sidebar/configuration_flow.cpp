#include <QLineEdit>

#include "config_manager/config_manager.h"
#include "ai_engine/ai_engine.h"
#include "app/frame/background.h"
#include "app/frame/desktop.h"
#include "app/widgets/option_menu.h"
#include "app/frame/texts.h"
#include "app/frame/veltaris_app.h"

namespace {

QString text(const char* utf8_text) { return QString::fromUtf8(utf8_text); }

}  // namespace

void VeltarisApp::save_configuration()
{
    // Refused like the button while another operation runs: two checks would race to store.
    if (controls_locked()) {
        return;
    }
    if (cooldown_active) {
        desktop_.show_warning(this, text(texts::cooldown_title), text(texts::cooldown_text).arg(cooldown_remaining));
        return;
    }
    // What is checked is what gets stored, whatever the fields hold by the time the check ends.
    const std::string api_key = api_key_entry->text().trimmed().toStdString();
    const std::string model = model_menu->value().toStdString();
    const bool only_drugs = only_drugs_var;
    const bool ocr = ocr_var;
    if (api_key.empty()) {
        desktop_.show_warning(this, text(texts::configuration_title), text(texts::empty_key_text));
        return;
    }
    register_api_call();
    set_status(text(texts::status_validating), true);
    disable_all_controls();

    run_in_background(
        this, background_posts_,
        [api_key, served = served_models_] { return ai_engine::check_api_key(api_key, served); },
        [this, api_key, model, only_drugs, ocr](const ai_engine::KeyCheckOutcome& outcome) {
            enable_all_controls();
            // A second probe, after the first one's model turned out retired, is a request of its own.
            for (int probe = 1; probe < outcome.probes_sent; ++probe) {
                register_api_call();
            }
            report_key_check(outcome.result, api_key, model, only_drugs, ocr);
            // The models the key can use, once the outcome is told: the check may have learnt them already.
            if (outcome.served_models) {
                apply_served_models(*outcome.served_models);
            } else if (outcome.result.is_valid) {
                fetch_served_models(api_key);
            }
        });
}

void VeltarisApp::report_key_check(const ai_engine::KeyCheckResult& check, const std::string& api_key,
                                   const std::string& model, bool only_drugs, bool ocr)
{
    if (!check.is_valid) {
        const QString message = QString::fromStdString(check.message);
        handle_api_response_check(check.kind);
        desktop_.show_error(this, text(texts::key_refused_title), text(texts::key_refused_text).arg(message));
        set_status(text(texts::status_key_refused));
        return;
    }
    // Only the sidebar's own settings change: the budget, the limits learnt and the members of the file
    // this program does not know stay as they were.
    config_->api_key = api_key;
    config_->model = model;
    config_->only_drugs = only_drugs;
    config_->ocr = ocr;
    const bool saved = config_manager::save_config(credentials_, *config_);
    // The next processing asks the service for the topic and overviews again, with the new key,
    // and answers still on their way, asked with the old one, are dropped.
    documents_.configuration_saved();
    if (!saved) {
        desktop_.show_error(this, text(texts::save_failed_title), text(texts::save_failed_text));
        set_status(text(texts::status_save_failed));
        return;
    }
    desktop_.show_information(this, text(texts::configuration_title), text(texts::configuration_saved_text));
    set_status(text(texts::status_configuration_saved));
}
