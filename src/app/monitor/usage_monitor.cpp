#include <algorithm>

#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>

#include "app/widgets/grouped_number.h"
#include "app/widgets/option_menu.h"
#include "app/frame/texts.h"
#include "app/frame/theme.h"
#include "app/frame/veltaris_app.h"

namespace {

// The colour of a usage bar by how full it is.
QColor usage_color(double usage)
{
    return usage > 0.8 ? QColor(0xD3, 0x2F, 0x2F) : usage > 0.5 ? QColor(0xF5, 0x7C, 0x00) : QColor(0x38, 0x8E, 0x3C);
}

}  // namespace

void VeltarisApp::register_api_call()
{
    api_call_timestamps.push_back(wall_clock());
    ++total_api_calls;
}

void VeltarisApp::register_token_usage(long long tokens) { api_token_usage.push_back({wall_clock(), tokens}); }

void VeltarisApp::handle_api_response_check(ai_engine::ResultKind kind)
{
    // A model's answer may well cite page 429: only the service's refusal starts the cooldown, also
    // when it cut a streamed answer short.
    if (kind == ai_engine::ResultKind::quota_refusal) {
        cooldown_active = true;
        cooldown_remaining = 60;
    }
}

void VeltarisApp::tick_usage_monitor()
{
    const double now = wall_clock();
    std::erase_if(api_call_timestamps, [now](double started) { return now - started >= 60.0; });
    std::erase_if(api_token_usage, [now](const TokenUse& use) { return now - use.time >= 60.0; });
    const auto current_rpm = static_cast<int>(api_call_timestamps.size());

    const QString model = model_menu->value();
    const request_pacing::ModelLimits limits = request_pacing::limits_of(model.toStdString());

    rpm_val_lbl->setText(QStringLiteral("%1 / %2").arg(current_rpm).arg(limits.max_rpm));
    total_calls_val_lbl->setText(QString::number(total_api_calls));

    const double usage = std::min(1.0, static_cast<double>(current_rpm) / limits.max_rpm);
    rpm_progress->setValue(static_cast<int>(usage * rpm_progress_scale));
    theme::set_bar_color(rpm_progress, usage_color(usage));

    long long current_tpm = 0;
    for (const TokenUse& use : api_token_usage) {
        current_tpm += use.tokens;
    }
    tpm_val_lbl->setText(QStringLiteral("%1 / %2").arg(grouped_number(current_tpm), grouped_number(limits.tpm)));
    const double token_usage = std::min(1.0, static_cast<double>(current_tpm) / static_cast<double>(limits.tpm));
    tpm_progress->setValue(static_cast<int>(token_usage * rpm_progress_scale));
    theme::set_bar_color(tpm_progress, usage_color(token_usage));

    if (cooldown_active && cooldown_remaining > 0) {
        --cooldown_remaining;
        status_limit_val->setText(QString::fromUtf8(texts::rate_cooling).arg(cooldown_remaining));
        theme::set_text_color(status_limit_val, QColor(0xEF, 0x53, 0x50));
    } else if (cooldown_active) {
        cooldown_active = false;
        QTimer::singleShot(0, this, &VeltarisApp::run_retry_after_cooldown);
        status_limit_val->setText(QString::fromUtf8(texts::rate_normal));
        theme::set_text_color(status_limit_val, QColor(0x66, 0xBB, 0x6A));
    } else if (current_rpm >= limits.max_rpm) {
        status_limit_val->setText(QString::fromUtf8(texts::rate_limit_reached));
        theme::set_text_color(status_limit_val, QColor(0xFF, 0xB3, 0x00));
    } else {
        status_limit_val->setText(QString::fromUtf8(texts::rate_normal));
        theme::set_text_color(status_limit_val, QColor(0x66, 0xBB, 0x6A));
    }

    limit_model_lbl->setText(QString::fromUtf8(texts::limit_model).arg(model));
    limit_rpm_lbl->setText(QString::fromUtf8(texts::limit_rpm).arg(limits.max_rpm));
    limit_tpm_lbl->setText(
        QString::fromUtf8(texts::limit_tpm).arg(QString::fromUtf8(limits.max_tpm))
        + QString::fromUtf8(texts::limit_tpm_budget).arg(grouped_number(request_token_budget(model))));
    limit_rpd_lbl->setText(QString::fromUtf8(texts::limit_rpd).arg(QString::fromUtf8(limits.max_rpd)));

    limits_timer_->start(1000);
}
