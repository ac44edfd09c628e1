#include "config_manager/config_manager.h"
#include "app/frame/veltaris_app.h"

#include <chrono>

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>

#include "app/frame/background.h"
#include "app/widgets/option_menu.h"
#include "app/widgets/find_bar.h"
#include "app/widgets/text_pane.h"
#include "app/frame/texts.h"
#include "app/frame/theme.h"
#include "app/workspace/workspace_session.h"
#include "document_processor/document_processor.h"
#include "workspace_store/document_cache.h"
#include "workspace_store/storage_paths.h"

namespace {

double seconds_since_epoch()
{
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace

VeltarisApp::VeltarisApp(Desktop& desktop, config_manager::CredentialStore& credentials, QWidget* parent)
    : QMainWindow(parent),
      config_(std::make_unique<config_manager::ConfigRecord>(config_manager::load_config(credentials))),
      wall_clock(&seconds_since_epoch),
      read_document_sets(
          [cache = workspace_store::CacheUse{workspace_store::document_cache_file()}](
              const std::vector<std::vector<std::string>>& sets, const document_processor::ExtractionOptions& options) {
              return workspace_store::read_document_sets(cache, sets, options);
          }),
      desktop_(desktop),
      credentials_(credentials),
      chat_log_(QString::fromUtf8(texts::chat_header)),
      background_posts_(std::make_shared<PostingGate>())
{
    setWindowTitle(QString::fromUtf8(texts::window_title));
    // Wide enough that the tabs' eight titles stand whole beside the sidebar, with room for a wider font.
    resize(1220, 750);
    setMinimumSize(950, 650);

    auto* central = new QWidget(this);
    auto* grid = new QGridLayout(central);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->setRowStretch(0, 1);
    grid->setColumnStretch(0, 0);
    grid->setColumnMinimumWidth(0, 300);
    grid->setColumnStretch(1, 1);
    setCentralWidget(central);

    only_drugs_var = config_->only_drugs;
    ocr_var = config_->ocr;

    create_sidebar();
    create_main_content();
    create_status_bar();

    const QString api_key = QString::fromStdString(config_->api_key);
    api_key_entry->setText(api_key);
    model_menu->set_value(QString::fromStdString(config_->model));
    set_status(QString::fromUtf8(api_key.isEmpty() ? texts::status_key_needed : texts::status_key_loaded));
    tick_usage_monitor();
    if (!api_key.isEmpty()) {
        fetch_served_models(api_key.toStdString());
    }
    start_workspaces();
}

VeltarisApp::~VeltarisApp()
{
    save_workspace_now();
    background_posts_->close();
    // Closing moves the focus, which would finish an edit of the budget after the members are gone.
    disconnect(request_budget_menu->lineEdit(), nullptr, this, nullptr);
}

void VeltarisApp::closeEvent(QCloseEvent* event)
{
    // The program ends without running destructors: what waits to be saved is written now.
    if (!close_workspace()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

void VeltarisApp::create_main_content()
{
    main_frame = new QFrame(centralWidget());
    main_frame->setObjectName(QStringLiteral("main_frame"));
    static_cast<QGridLayout*>(centralWidget()->layout())->addWidget(main_frame, 0, 1);
    auto* layout = new QGridLayout(main_frame);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setColumnStretch(0, 1);
    layout->setRowStretch(2, 1);

    banner_frame = new QFrame(main_frame);
    banner_frame->setObjectName(QStringLiteral("banner_frame"));
    banner_frame->setStyleSheet(
        QStringLiteral("#banner_frame { background-color: #1E293B; border: 1px solid #334155; border-radius: 10px; }"));
    layout->addWidget(banner_frame, 0, 0);
    auto* banner_layout = new QGridLayout(banner_frame);
    banner_layout->setContentsMargins(20, 15, 20, 15);
    topic_title_label = new QLabel(QString::fromUtf8(texts::no_documents_title), banner_frame);
    topic_title_label->setObjectName(QStringLiteral("topic_title_label"));
    topic_title_label->setFont(theme::font(18, true));
    // The title is the service's text: never markup.
    topic_title_label->setTextFormat(Qt::PlainText);
    topic_title_label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    theme::set_text_color(topic_title_label, QColor(0xF8, 0xFA, 0xFC));
    topic_title_label->setAccessibleDescription(QString::fromUtf8(texts::topic_description));
    banner_layout->addWidget(topic_title_label, 0, 0, Qt::AlignLeft);

    corpus_tokens_lbl = new QLabel(main_frame);
    corpus_tokens_lbl->setObjectName(QStringLiteral("corpus_tokens_lbl"));
    corpus_tokens_lbl->setFont(theme::font(11));
    corpus_tokens_lbl->setTextFormat(Qt::PlainText);
    corpus_tokens_lbl->setAccessibleDescription(QString::fromUtf8(texts::corpus_tokens_name));
    theme::set_text_color(corpus_tokens_lbl, Qt::gray);
    layout->addWidget(corpus_tokens_lbl, 1, 0, Qt::AlignLeft);
    connect(model_menu, &QComboBox::currentTextChanged, this, &VeltarisApp::show_corpus_tokens);

    tabview = new QTabWidget(main_frame);
    tabview->setObjectName(QStringLiteral("tabview"));
    tabview->tabBar()->setFont(theme::font(11));
    layout->addWidget(tabview, 2, 0);
    for (const char* title :
         {texts::tab_documents, texts::tab_references, texts::tab_trials, texts::tab_recommendations,
          texts::tab_recommendation_list, texts::tab_cross, texts::tab_qa, texts::tab_limits}) {
        // A single "&" would mark a keyboard shortcut instead of being shown.
        tabview->addTab(new QWidget, QString::fromUtf8(title).replace(u'&', QStringLiteral("&&")));
    }
    setup_documents_tab();
    setup_references_tab();
    setup_trials_tab();
    setup_recommendations_tab();
    setup_recommendation_list_tab();
    setup_cross_tab();
    setup_qa_tab();
    setup_limits_tab();
    tabview->setCurrentIndex(0);

    auto* find = new QShortcut(QKeySequence::Find, this);
    connect(find, &QShortcut::activated, this, &VeltarisApp::focus_current_find_bar);
}

void VeltarisApp::focus_current_find_bar()
{
    const QWidget* page = tabview->currentWidget();
    for (const auto& [pane, bar] : find_bars_) {
        if (page->isAncestorOf(pane)) {
            bar->focus_entry();
            return;
        }
    }
}

QWidget* VeltarisApp::tab_page(int index) const { return tabview->widget(index); }

QString VeltarisApp::tab_title(int index) const
{
    return tabview->tabText(index).replace(QStringLiteral("&&"), QStringLiteral("&"));
}

void VeltarisApp::create_status_bar()
{
    status_frame = new QFrame(centralWidget());
    status_frame->setObjectName(QStringLiteral("status_frame"));
    status_frame->setFixedHeight(25);
    theme::set_frame_background(status_frame, theme::frame_background);
    static_cast<QGridLayout*>(centralWidget()->layout())->addWidget(status_frame, 1, 0, 1, 2);
    auto* layout = new QGridLayout(status_frame);
    layout->setContentsMargins(10, 0, 10, 0);
    layout->setHorizontalSpacing(20);
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(1, 0);

    status_label = new QLabel(QString::fromUtf8(texts::status_waiting), status_frame);
    status_label->setObjectName(QStringLiteral("status_label"));
    status_label->setFont(theme::font(11));
    // The status names files and workspaces: never markup.
    status_label->setTextFormat(Qt::PlainText);
    status_label->setAccessibleDescription(QString::fromUtf8(texts::status_description));
    layout->addWidget(status_label, 0, 0, Qt::AlignLeft | Qt::AlignVCenter);

    progress_bar = new QProgressBar(status_frame);
    progress_bar->setObjectName(QStringLiteral("progress_bar"));
    progress_bar->setOrientation(Qt::Horizontal);
    progress_bar->setFixedWidth(150);
    progress_bar->setTextVisible(false);
    progress_bar->setRange(0, 1);
    progress_bar->setValue(0);
    theme::set_bar_color(progress_bar, theme::accent);
    layout->addWidget(progress_bar, 0, 1, Qt::AlignRight | Qt::AlignVCenter);

    stop_btn = new QPushButton(QString::fromUtf8(texts::stop_button), status_frame);
    stop_btn->setObjectName(QStringLiteral("stop_btn"));
    stop_btn->setAccessibleName(QString::fromUtf8(texts::stop_button_name));
    stop_btn->setFont(theme::font(11));
    stop_btn->setFixedHeight(22);
    theme::set_button_colors(stop_btn, QStringLiteral("#D32F2F"), QStringLiteral("#B71C1C"));
    stop_btn->setVisible(false);
    layout->addWidget(stop_btn, 0, 2, Qt::AlignRight | Qt::AlignVCenter);
    // One button ends the requests under way and the loading, or, when only exports run, the exports:
    // an export beside another operation is not what the status line shows, and ends on its own.
    connect(stop_btn, &QPushButton::clicked, this, [this] {
        const bool only_exports = !another_operation_running();
        // One press is enough; the button comes back with the next operation that can be stopped.
        stop_btn->setEnabled(false);
        stop_running_requests();
        if (only_exports) {
            stop_running_exports();
        }
        // A copy, since the operation may clear itself while it runs.
        if (const auto stop = stop_operation_) {
            stop();
        }
    });
}

void VeltarisApp::update_stop_button()
{
    stop_btn->setVisible(stop_operation_ || !running_replies_.empty() || !running_exports_.empty());
}

void VeltarisApp::set_status(const QString& text, bool show_progress)
{
    status_label->setText(text);
    if (show_progress) {
        // A range of 0..0 is the bar's busy animation: it shows activity, never an amount.
        if (progress_bar->maximum() != 0) {
            progress_bar->setRange(0, 0);
        }
    } else {
        progress_bar->setRange(0, 1);
        progress_bar->setValue(0);
    }
}
