#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "app/widgets/masked_entry_style.h"
#include "app/widgets/option_menu.h"
#include "app/widgets/scrollable_frame.h"
#include "app/frame/texts.h"
#include "app/frame/theme.h"
#include "app/frame/veltaris_app.h"

namespace {

QLabel* sidebar_label(const char* text, const QFont& font, QWidget* parent)
{
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setFont(font);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

// One page of the sidebar's tab view: load button, list, clear button.
void build_document_page(QWidget* page, QPushButton* load_button, ScrollableFrame* list, QPushButton* clear_button)
{
    auto* layout = new QGridLayout(page);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->setColumnStretch(0, 1);
    layout->setRowStretch(1, 1);
    layout->addWidget(load_button, 0, 0);
    layout->addWidget(list, 1, 0);
    layout->addWidget(clear_button, 2, 0);
    theme::set_button_colors(clear_button, QStringLiteral("#C62828"), QStringLiteral("#B71C1C"));
}

}  // namespace

void VeltarisApp::create_sidebar()
{
    sidebar = new QFrame(centralWidget());
    sidebar->setObjectName(QStringLiteral("sidebar"));
    sidebar->setFixedWidth(300);
    theme::set_frame_background(sidebar, theme::frame_background);
    static_cast<QGridLayout*>(centralWidget()->layout())->addWidget(sidebar, 0, 0);

    auto* layout = new QGridLayout(sidebar);
    layout->setContentsMargins(0, 20, 0, 10);
    layout->setVerticalSpacing(8);
    layout->setColumnStretch(0, 1);
    layout->setRowStretch(10, 1);
    // Every item but the tab view keeps 20 pixels from the sides.
    const auto add_row = [layout](QWidget* widget, int row) {
        auto* cell = new QHBoxLayout;
        cell->setContentsMargins(20, 0, 20, 0);
        cell->addWidget(widget);
        layout->addLayout(cell, row, 0);
    };

    add_row(sidebar_label(texts::app_name, theme::font(20, true), sidebar), 0);
    auto* subtitle = sidebar_label(texts::app_subtitle, theme::font(12, false, true), sidebar);
    theme::set_text_color(subtitle, Qt::gray);
    add_row(subtitle, 1);
    add_row(sidebar_label(texts::key_label, theme::font(13, true), sidebar), 2);

    auto* key_row = new QFrame(sidebar);
    auto* key_layout = new QHBoxLayout(key_row);
    key_layout->setContentsMargins(0, 0, 0, 0);
    key_layout->setSpacing(5);
    api_key_entry = new QLineEdit(key_row);
    api_key_entry->setObjectName(QStringLiteral("api_key_entry"));
    api_key_entry->setPlaceholderText(QString::fromUtf8(texts::key_placeholder));
    auto* masking = new MaskedEntryStyle;
    masking->setParent(api_key_entry);
    api_key_entry->setStyle(masking);
    api_key_entry->setEchoMode(QLineEdit::Password);
    api_key_entry->setAccessibleName(QString::fromUtf8(texts::key_entry_name));
    show_key_btn = new QPushButton(QString::fromUtf8(texts::key_masked_button), key_row);
    show_key_btn->setObjectName(QStringLiteral("show_key_btn"));
    show_key_btn->setFixedWidth(30);
    show_key_btn->setAccessibleName(QString::fromUtf8(texts::show_key_name));
    connect(show_key_btn, &QPushButton::clicked, this, &VeltarisApp::toggle_key_visibility);
    key_layout->addWidget(api_key_entry, 1);
    key_layout->addWidget(show_key_btn);
    add_row(key_row, 3);

    auto* model_label = sidebar_label(texts::model_label, theme::font(13, true), sidebar);
    add_row(model_label, 4);
    model_menu = new OptionMenu({QString::fromUtf8(texts::model_flash), QString::fromUtf8(texts::model_pro)}, sidebar);
    model_menu->setObjectName(QStringLiteral("model_menu"));
    model_menu->setAccessibleName(QString::fromUtf8(texts::model_menu_name));
    // A screen reader names the menu after its label and reads the model chosen as its text.
    model_label->setBuddy(model_menu);
    add_row(model_menu, 5);

    only_drugs_checkbox = new QCheckBox(QString::fromUtf8(texts::only_drugs_checkbox), sidebar);
    only_drugs_checkbox->setObjectName(QStringLiteral("only_drugs_checkbox"));
    only_drugs_checkbox->setFont(theme::font(12));
    only_drugs_checkbox->setChecked(only_drugs_var);
    connect(only_drugs_checkbox, &QCheckBox::toggled, this, [this](bool checked) { only_drugs_var = checked; });
    add_row(only_drugs_checkbox, 6);

    ocr_checkbox = new QCheckBox(QString::fromUtf8(texts::ocr_checkbox), sidebar);
    ocr_checkbox->setObjectName(QStringLiteral("ocr_checkbox"));
    ocr_checkbox->setAccessibleName(QString::fromUtf8(texts::ocr_checkbox));
    ocr_checkbox->setFont(theme::font(12));
    ocr_checkbox->setChecked(ocr_var);
    connect(ocr_checkbox, &QCheckBox::toggled, this, [this](bool checked) { ocr_var = checked; });
    add_row(ocr_checkbox, 7);
    add_row(create_request_budget_setting(sidebar), 8);

    save_btn = new QPushButton(QString::fromUtf8(texts::save_button), sidebar);
    save_btn->setObjectName(QStringLiteral("save_btn"));
    theme::set_button_colors(save_btn, QStringLiteral("#2E7D32"), QStringLiteral("#1B5E20"));
    add_row(save_btn, 9);
    connect(save_btn, &QPushButton::clicked, this, &VeltarisApp::save_configuration);

    sidebar_tabview = new QTabWidget(sidebar);
    sidebar_tabview->setObjectName(QStringLiteral("sidebar_tabview"));
    auto* tab_cell = new QHBoxLayout;
    tab_cell->setContentsMargins(15, 0, 15, 0);
    tab_cell->addWidget(sidebar_tabview);
    layout->addLayout(tab_cell, 10, 0);

    auto* guidelines_page = new QWidget;
    upload_btn = new QPushButton(QString::fromUtf8(texts::upload_button), guidelines_page);
    upload_btn->setObjectName(QStringLiteral("upload_btn"));
    files_scroll_frame = new ScrollableFrame(QString::fromUtf8(texts::files_caption), guidelines_page);
    files_scroll_frame->setObjectName(QStringLiteral("files_scroll_frame"));
    clear_all_btn = new QPushButton(QString::fromUtf8(texts::clear_all_button), guidelines_page);
    clear_all_btn->setObjectName(QStringLiteral("clear_all_btn"));
    build_document_page(guidelines_page, upload_btn, files_scroll_frame, clear_all_btn);
    sidebar_tabview->addTab(guidelines_page, QString::fromUtf8(texts::guidelines_tab));

    auto* other_page = new QWidget;
    upload_other_btn = new QPushButton(QString::fromUtf8(texts::upload_other_button), other_page);
    upload_other_btn->setObjectName(QStringLiteral("upload_other_btn"));
    other_scroll_frame = new ScrollableFrame(QString::fromUtf8(texts::other_files_caption), other_page);
    other_scroll_frame->setObjectName(QStringLiteral("other_scroll_frame"));
    clear_other_btn = new QPushButton(QString::fromUtf8(texts::clear_other_button), other_page);
    clear_other_btn->setObjectName(QStringLiteral("clear_other_btn"));
    build_document_page(other_page, upload_other_btn, other_scroll_frame, clear_other_btn);
    sidebar_tabview->addTab(other_page, QString::fromUtf8(texts::other_docs_tab));

    connect(upload_btn, &QPushButton::clicked, this, &VeltarisApp::load_documents_dialog);
    connect(upload_other_btn, &QPushButton::clicked, this, &VeltarisApp::load_other_documents_dialog);
    connect(clear_all_btn, &QPushButton::clicked, this, &VeltarisApp::clear_guidelines);
    connect(clear_other_btn, &QPushButton::clicked, this, &VeltarisApp::clear_other_documents);
    // The rows' buttons take their colours from their list: one style sheet for any number of rows.
    for (ScrollableFrame* list : {files_scroll_frame, other_scroll_frame}) {
        list->setStyleSheet(QStringLiteral("QPushButton#open_button { background-color: #1976D2; padding: 0px; }"
                                           "QPushButton#open_button:hover { background-color: #1565C0; }"
                                           "QPushButton#remove_button { background-color: #D32F2F; padding: 0px; }"
                                           "QPushButton#remove_button:hover { background-color: #B71C1C; }"));
    }
    files_scroll_frame->accept_file_drops(
        [this](const QStringList& paths) { accept_dropped_documents(DocumentSet::guidelines, paths); });
    other_scroll_frame->accept_file_drops(
        [this](const QStringList& paths) { accept_dropped_documents(DocumentSet::other, paths); });
}

void VeltarisApp::toggle_key_visibility()
{
    const bool masked = api_key_entry->echoMode() == QLineEdit::Password;
    api_key_entry->setEchoMode(masked ? QLineEdit::Normal : QLineEdit::Password);
    show_key_btn->setText(QString::fromUtf8(masked ? texts::key_shown_button : texts::key_masked_button));
}
