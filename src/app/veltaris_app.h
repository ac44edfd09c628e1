#pragma once

#include <map>
#include <string>
#include <vector>

#include <QMainWindow>
#include <QString>

#include "app/search_state.h"
#include "config_manager/config_manager.h"
#include "document_processor/document_stats.h"

class Desktop;
class OptionMenu;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class ScrollableFrame;
class TextPane;

// The one window of the program. It owns every widget and all application state as plain members;
// its member functions are split across files by area (frame and lock, sidebar, tabs, flows).
class VeltarisApp final : public QMainWindow {
    Q_OBJECT

public:
    VeltarisApp(Desktop& desktop, config_manager::CredentialStore& credentials, QWidget* parent = nullptr);

    // Frame, status line and control lock.
    void create_sidebar();
    void create_main_content();
    void create_status_bar();
    void set_status(const QString& text, bool show_progress = false);
    void toggle_key_visibility();
    void disable_all_controls();
    void enable_all_controls();

    // Tab builders, run once by the constructor in display order.
    void setup_documents_tab();
    void setup_references_tab();
    void setup_trials_tab();
    void setup_recommendations_tab();
    void setup_cross_tab();
    void setup_qa_tab();
    void setup_limits_tab();

    // Application state.
    std::vector<std::string> loaded_files;
    std::string corpus_text;
    std::vector<document_processor::DocumentStats> doc_stats;
    std::map<TextPane*, SearchState> search_states;
    QString doc_summaries_text;
    std::vector<std::string> other_files;
    std::vector<document_processor::DocumentStats> other_stats;
    std::string other_corpus_text;
    QString other_summaries_text;
    std::vector<std::string> last_analyzed_lg_files;
    std::vector<std::string> last_analyzed_other_files;
    std::vector<double> api_call_timestamps;  // wall-clock seconds
    int total_api_calls = 0;
    int cooldown_remaining = 0;
    bool cooldown_active = false;
    config_manager::ConfigRecord config;
    bool only_drugs_var = false;

    // Sidebar.
    QFrame* sidebar = nullptr;
    QLineEdit* api_key_entry = nullptr;
    QPushButton* show_key_btn = nullptr;
    OptionMenu* model_menu = nullptr;
    QCheckBox* only_drugs_checkbox = nullptr;
    QPushButton* save_btn = nullptr;
    QTabWidget* sidebar_tabview = nullptr;
    QPushButton* upload_btn = nullptr;
    QPushButton* upload_other_btn = nullptr;
    ScrollableFrame* files_scroll_frame = nullptr;
    ScrollableFrame* other_scroll_frame = nullptr;
    QPushButton* clear_all_btn = nullptr;
    QPushButton* clear_other_btn = nullptr;

    // Main area and status bar.
    QFrame* main_frame = nullptr;
    QFrame* banner_frame = nullptr;
    QLabel* topic_title_label = nullptr;
    QTabWidget* tabview = nullptr;
    QFrame* status_frame = nullptr;
    QLabel* status_label = nullptr;
    QProgressBar* progress_bar = nullptr;

    // Analysis tabs.
    QPushButton* gen_references_btn = nullptr;
    QPushButton* gen_trials_btn = nullptr;
    QPushButton* gen_recs_btn = nullptr;
    QPushButton* gen_cross_btn = nullptr;
    QPushButton* export_references_btn = nullptr;
    QPushButton* export_trials_btn = nullptr;
    QPushButton* export_recs_btn = nullptr;
    QPushButton* export_cross_btn = nullptr;
    TextPane* references_textbox = nullptr;
    TextPane* trials_textbox = nullptr;
    TextPane* recs_textbox = nullptr;
    TextPane* cross_textbox = nullptr;

    // Chat.
    QPushButton* send_btn = nullptr;

private:
    struct AnalysisPane {
        TextPane* pane;
        QPushButton* export_button;
        const char* placeholder;
    };

    void set_controls_enabled(bool enabled);
    QWidget* tab_page(int index) const;
    // The four analysis panes in the order trials, recommendations, cross comparison, references.
    std::vector<AnalysisPane> analysis_panes() const;

    Desktop& desktop_;
    config_manager::CredentialStore& credentials_;
};
