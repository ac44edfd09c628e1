#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include "app/frame/desktop.h"
#include "app/frame/texts.h"
#include "app/frame/theme.h"
#include "app/frame/veltaris_app.h"

namespace {

QLabel* make_label(const char* text, const QFont& font, QWidget* parent, const QColor& color = QColor())
{
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setFont(font);
    if (color.isValid()) {
        theme::set_text_color(label, color);
    }
    return label;
}

QFrame* make_card(QWidget* parent)
{
    auto* card = new QFrame(parent);
    card->setObjectName(QStringLiteral("card"));
    card->setStyleSheet(QStringLiteral("#card { background-color: #2B2B2B; border-radius: 6px; }"));
    // The cards share the width equally, whatever their contents would like.
    card->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return card;
}

// A caption on the left and its value at the right edge.
void add_value_row(QVBoxLayout* card_layout, const char* caption, QLabel* value)
{
    auto* row = new QHBoxLayout;
    row->addWidget(make_label(caption, theme::font(12), value->parentWidget()));
    // The value is read as the label's name: the caption tells a screen reader what it counts.
    value->setAccessibleDescription(QString::fromUtf8(caption));
    row->addStretch(1);
    row->addWidget(value);
    card_layout->addLayout(row);
}

}  // namespace

void VeltarisApp::setup_limits_tab()
{
    QWidget* page = tab_page(7);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(15, 15, 15, 15);
    layout->setSpacing(10);

    auto* top = new QFrame(page);
    auto* top_layout = new QVBoxLayout(top);
    top_layout->setContentsMargins(0, 0, 0, 0);
    top_layout->addWidget(make_label(texts::limits_title, theme::font(16, true), top));
    auto* description = make_label(texts::limits_description, theme::font(12), top, Qt::gray);
    description->setWordWrap(true);
    top_layout->addWidget(description);
    layout->addWidget(top);

    auto* cards = new QFrame(page);
    auto* cards_layout = new QGridLayout(cards);
    cards_layout->setContentsMargins(0, 0, 0, 0);
    cards_layout->setHorizontalSpacing(20);
    cards_layout->setColumnStretch(0, 1);
    cards_layout->setColumnStretch(1, 1);
    layout->addWidget(cards, 1);

    QFrame* limits_card = make_card(cards);
    cards_layout->addWidget(limits_card, 0, 0);
    auto* limits_layout = new QVBoxLayout(limits_card);
    limits_layout->setContentsMargins(15, 15, 15, 15);
    limits_layout->addWidget(make_label(texts::limits_card_title, theme::font(14, true), limits_card));
    auto* values = new QFrame(limits_card);
    auto* values_layout = new QVBoxLayout(values);
    values_layout->setContentsMargins(0, 10, 0, 10);
    limit_model_lbl = make_label(texts::limit_model_initial, theme::font(13, true), values);
    limit_model_lbl->setObjectName(QStringLiteral("limit_model_lbl"));
    // It names the model as the service does: never markup.
    limit_model_lbl->setTextFormat(Qt::PlainText);
    limit_rpm_lbl = make_label(texts::limit_rpm_initial, theme::font(12), values);
    limit_rpm_lbl->setObjectName(QStringLiteral("limit_rpm_lbl"));
    limit_tpm_lbl = make_label(texts::limit_tpm_initial, theme::font(12), values);
    limit_tpm_lbl->setObjectName(QStringLiteral("limit_tpm_lbl"));
    limit_rpd_lbl = make_label(texts::limit_rpd_initial, theme::font(12), values);
    limit_rpd_lbl->setObjectName(QStringLiteral("limit_rpd_lbl"));
    for (QLabel* label : {limit_model_lbl, limit_rpm_lbl, limit_tpm_lbl, limit_rpd_lbl}) {
        values_layout->addWidget(label, 0, Qt::AlignLeft);
    }
    limits_layout->addWidget(values);
    limits_layout->addWidget(make_label(texts::reset_info_title, theme::font(11, true), limits_card, Qt::gray));
    auto* reset_info = make_label(texts::reset_info, theme::font(11), limits_card, Qt::gray);
    reset_info->setAlignment(Qt::AlignLeft);
    reset_info->setWordWrap(true);
    limits_layout->addWidget(reset_info);
    limits_layout->addStretch(1);

    QFrame* session_card = make_card(cards);
    cards_layout->addWidget(session_card, 0, 1);
    auto* session_layout = new QVBoxLayout(session_card);
    session_layout->setContentsMargins(15, 15, 15, 15);
    session_layout->addWidget(make_label(texts::session_card_title, theme::font(14, true), session_card));
    total_calls_val_lbl = make_label("0", theme::font(13, true), session_card, Qt::cyan);
    total_calls_val_lbl->setObjectName(QStringLiteral("total_calls_val_lbl"));
    add_value_row(session_layout, texts::total_calls_label, total_calls_val_lbl);
    rpm_val_lbl = make_label("0 / 15", theme::font(13, true), session_card);
    rpm_val_lbl->setObjectName(QStringLiteral("rpm_val_lbl"));
    add_value_row(session_layout, texts::rpm_label, rpm_val_lbl);
    rpm_progress = new QProgressBar(session_card);
    rpm_progress->setObjectName(QStringLiteral("rpm_progress"));
    rpm_progress->setOrientation(Qt::Horizontal);
    rpm_progress->setTextVisible(false);
    rpm_progress->setRange(0, rpm_progress_scale);
    rpm_progress->setValue(0);
    session_layout->addWidget(rpm_progress);
    tpm_val_lbl = make_label("0 / 1.000.000", theme::font(13, true), session_card);
    tpm_val_lbl->setObjectName(QStringLiteral("tpm_val_lbl"));
    add_value_row(session_layout, texts::tpm_label, tpm_val_lbl);
    tpm_progress = new QProgressBar(session_card);
    tpm_progress->setObjectName(QStringLiteral("tpm_progress"));
    tpm_progress->setOrientation(Qt::Horizontal);
    tpm_progress->setTextVisible(false);
    tpm_progress->setRange(0, rpm_progress_scale);
    tpm_progress->setValue(0);
    tpm_progress->setAccessibleName(QString::fromUtf8(texts::tpm_label));
    session_layout->addWidget(tpm_progress);
    status_limit_val = make_label(texts::rate_normal, theme::font(12, true), session_card, QColor(0x66, 0xBB, 0x6A));
    status_limit_val->setObjectName(QStringLiteral("status_limit_val"));
    add_value_row(session_layout, texts::rate_status_label, status_limit_val);
    session_layout->addSpacing(20);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    ai_studio_btn = new QPushButton(QString::fromUtf8(texts::ai_studio_button), session_card);
    ai_studio_btn->setObjectName(QStringLiteral("ai_studio_btn"));
    theme::set_button_colors(ai_studio_btn, QStringLiteral("#1E88E5"), QStringLiteral("#1565C0"));
    quotas_btn = new QPushButton(QString::fromUtf8(texts::quotas_button), session_card);
    quotas_btn->setObjectName(QStringLiteral("quotas_btn"));
    theme::set_button_colors(quotas_btn, QStringLiteral("#43A047"), QStringLiteral("#2E7D32"));
    for (QPushButton* button : {ai_studio_btn, quotas_btn}) {
        button->setFont(theme::font(11, true));
        buttons->addWidget(button, 1);
    }
    session_layout->addLayout(buttons);
    session_layout->addStretch(1);
    connect(ai_studio_btn, &QPushButton::clicked, this,
            [this] { desktop_.open_web_page(QUrl(QString::fromUtf8(texts::ai_studio_url))); });
    connect(quotas_btn, &QPushButton::clicked, this,
            [this] { desktop_.open_web_page(QUrl(QString::fromUtf8(texts::quotas_url))); });

    limits_timer_ = new QTimer(this);
    limits_timer_->setObjectName(QStringLiteral("limits_timer"));
    limits_timer_->setSingleShot(true);
    connect(limits_timer_, &QTimer::timeout, this, &VeltarisApp::tick_usage_monitor);
}
