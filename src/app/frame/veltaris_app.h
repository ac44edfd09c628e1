#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QMainWindow>
#include <QString>
#include <QStringList>

#include "ai_engine/ai_engine.h"
#include "ai_engine/answer_stream.h"
#include "app/answers/chat_log.h"
#include "app/documents/document_state.h"
#include "app/monitor/request_pacing.h"
#include "citation_check/citations.h"
#include "citation_check/claims.h"
#include "document_processor/document_stats.h"
#include "recommendations/recommendation.h"

namespace passages {
class PageIndex;
}

namespace recommendations {
struct Sheet;
}

namespace config_manager {
class ConfigRecord;
class CredentialStore;
}  // namespace config_manager

namespace document_processor {
struct ExtractionOptions;
struct ExtractionProgress;
}  // namespace document_processor

class Desktop;
class FindBar;
struct ExportOutcome;
struct ExportProgress;
class OptionMenu;
class QAction;
class QMenu;
class WorkspacesDialog;
struct WorkspaceSession;
namespace workspace_store {
struct SavedAnswer;
class StorageError;
struct Workspace;
}  // namespace workspace_store
class PostingGate;
class QBoxLayout;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QModelIndex;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTableView;
class QTableWidget;
class QTabWidget;
class QTimer;
class RecommendationFilter;
class RecommendationTable;
class ScrollableFrame;
class StreamedReply;
class TextPane;

// The one window of the program. It owns every widget and all application state as private members;
// its member functions are split across files by area (frame and lock, sidebar, tabs, flows). Each
// widget kept as a member carries the member's name as its object name, which tests and tools find
// it by.
class VeltarisApp final : public QMainWindow {
    Q_OBJECT

public:
    static constexpr int recommendation_list_tab = 4;

    VeltarisApp(Desktop& desktop, config_manager::CredentialStore& credentials, QWidget* parent = nullptr);
    ~VeltarisApp() override;

    // Frame, status line and control lock.
    void create_sidebar();
    void create_main_content();
    void create_status_bar();
    void set_status(const QString& text, bool show_progress = false);
    void toggle_key_visibility();
    // The lock is held by operations: the controls come back when the last holder lets go.
    void disable_all_controls();
    void enable_all_controls();
    bool controls_locked() const { return lock_holders_ > 0; }
    // What "⏹ Interrompi" does while an operation that can be stopped runs; the button shows only
    // then. Clearing it hides the button again.
    void set_stoppable_operation(std::function<void()> stop);
    void clear_stoppable_operation();
    // Shows "⏹ Interrompi" while a request or a loading can be stopped.
    void update_stop_button();

    // Find bars.
    FindBar* create_search_bar(QWidget* parent_frame, TextPane* textbox);
    // The find bar of the pane; none for a pane without one.
    FindBar* find_bar_of(const TextPane* pane) const;
    void update_textbox(TextPane* textbox, const QString& text);
    // The one way a model's result reaches an analysis pane: an answer is shown rendered with its
    // citations linked, an error sentence of the engine plain; the pane's find bar is reset.
    void show_answer(TextPane* textbox, const QString& result, bool is_answer);

    // Citations: the loaded documents they are checked against, and the source view. The index of
    // a large set takes long enough to build that a processing builds it off the UI thread.
    static citations::Sources citation_sources_of(const std::vector<document_processor::DocumentStats>& guidelines,
                                                  const std::vector<document_processor::DocumentStats>& others);
    void refresh_citation_sources();
    void use_citation_sources(citations::Sources sources);
    // Shows the cited place in the source view, with the items its claim has there marked.
    void open_citation(const citations::Citation& citation, const citations::Claim* claim = nullptr);
    // Shows where an item of a claim was found instead.
    void open_found_item(int document, citations::Range found, const QString& place);

    // Document sets and their loading.
    struct LocalTopic {
        QString title;
        QString lg_overview;
        QString other_overview;
    };
    void load_documents_dialog();
    void load_other_documents_dialog();
    void remove_file(const std::string& filepath);
    void remove_other_file(const std::string& filepath);
    void clear_guidelines();
    void clear_other_documents();
    void process_loaded_documents();
    void update_sidebar_file_list();
    void update_sidebar_other_list();
    void open_original_file(const std::string& filepath);
    LocalTopic get_local_fallback_topic() const;
    void update_topic_banner(const std::optional<QString>& title, const std::optional<QString>& lg_details,
                             const std::optional<QString>& other_details);
    void refresh_preview_with_summaries();

    // Analysis tabs and export.
    struct ApiAccess {
        QString api_key;
        QString model;
    };
    std::optional<ApiAccess> check_api_and_corpus();
    void run_references_search();
    void run_trials_analysis();
    void run_recs_analysis();
    void run_cross_analysis();
    // Markdown or text as it is; HTML and PDF rendered, the PDF headed by `title` and the time.
    // The file is written in the background, its progress in the status line; the stop button
    // ends it before the file is replaced.
    void export_results(const QString& content, const QString& default_name, const QString& title = QString(),
                        bool answer = false);
    // Runs `write` on a worker with the exports' progress in the status line, the stop button, and
    // the box that tells how it ended.
    void run_export(std::function<ExportOutcome(ExportProgress&)> write);
    void stop_running_exports();

    // The recommendations the guidelines print, read with them: listed, filtered, compared, exported.
    void show_recommendations(std::vector<recommendations::Recommendation> found);
    void show_recommendation_count();
    // Shows the row's recommendation in the source view, at its place and marked.
    void open_recommendation(const QModelIndex& index);
    void export_recommendations();
    // The rows shown for the drug that the filter names, guideline beside guideline.
    void compare_recommendations();
    // The rows shown, in their order, with the columns as shown.
    recommendations::Sheet shown_recommendations() const;

    // Streamed requests (analyses and questions).
    using StreamedRequest = std::function<ai_engine::TextOutcome(const ai_engine::AnswerStream&)>;
    // Runs `request` in the background: `on_growth` gets the answer so far at most ten times a
    // second, `done` the outcome; the stop button ends it early.
    void start_streamed_request(StreamedRequest request, std::function<void(const QString&)> on_growth,
                                std::function<void(const ai_engine::TextOutcome&)> done);
    // Every pane update of a growing answer goes through here.
    void show_text_so_far(TextPane* pane, std::vector<TextPiece> pieces);
    void stop_running_requests();

    // The corpora measured against the model's input limit.
    // Asks the service, in the background, for the tokens of each non-empty corpus and for the
    // selected model's limit; until they come, and when they fail, the label shows estimates.
    // Without `ask_service`, the label shows estimates and nothing is sent.
    void count_corpus_tokens(bool ask_service = true);
    void show_corpus_tokens();
    bool counting_corpus_tokens() const { return token_requests_running_ > 0; }

    // The tokens one request may carry: the number the user set, else what the service said the key
    // may send in a minute, else the model's input limit. A corpus over it is sent in its best pages.
    long long request_token_budget(const QString& model) const;
    QWidget* create_request_budget_setting(QWidget* parent);
    void apply_request_budget_text();
    // After a refusal for the input tokens per minute, the budget of the model drops to that quota.
    // Once told, the user may have `retry` run again when the cooldown ends.
    void learn_per_minute_limit(const ai_engine::TextOutcome& outcome, const QString& model,
                                std::function<void()> retry);
    // Runs the request waiting for the end of the cooldown, if any.
    void run_retry_after_cooldown();
    // The corpus a question or the references search sends, and the line that says which pages it
    // holds (empty when it is the whole corpus). Nothing, after a warning, when nothing can be sent.
    struct SentCorpus {
        std::string corpus;
        QString pages_line;
    };
    // The tokens of a request besides its corpus: instructions, prompt and the question or topic.
    static long long question_request_tokens(const std::string& question);
    static long long references_request_tokens(const std::string& topic);
    std::optional<SentCorpus> corpus_within_budget(bool guidelines, const std::string& query,
                                                   long long other_request_tokens, const QString& model);

    // An analysis of a guideline corpus over the request budget goes in parts, then one request joins
    // their answers; a run stopped or refused resumes from its first unanswered part. False when the
    // corpus fits one request.
    bool run_in_parts_if_over_budget(ai_engine::PartedAnalysis analysis, TextPane* pane, const ApiAccess& access,
                                     const char* running_status, const char* done_status);

    // Question chat.
    void send_question();
    void clear_chat();

    // Configuration save.
    void save_configuration();

    // The models the service serves to the key.
    void fetch_served_models(const std::string& api_key);
    void apply_served_models(const std::vector<std::string>& served);

    // Usage monitor and cooldown.
    void register_api_call();
    // The tokens an answer reported as used; they count in the tokens per minute for 60 seconds.
    void register_token_usage(long long tokens);
    // Starts the cooldown for a quota refusal of the service, whatever its text says.
    void handle_api_response_check(ai_engine::ResultKind kind);
    // Once a second: the calls and tokens older than a minute are dropped, the monitor shows the rest
    // and the cooldown counts down.
    void tick_usage_monitor();

    // Saved workspaces: the one open is saved as it changes and comes back at the next start.
    void setup_workspace_menu();
    void new_workspace();
    void open_workspaces_dialog();
    void rename_workspace();
    void delete_workspace(std::int64_t id);
    void clear_document_cache();
    // Writes the open workspace now instead of after the short delay that gathers changes. False
    // when the save failed: the change is kept, said once per run of failures, and tried again at
    // the next change and at close.
    bool save_workspace_now();

    // Tab builders, run once by the constructor in display order.
    void setup_documents_tab();
    void setup_references_tab();
    void setup_trials_tab();
    void setup_recommendations_tab();
    void setup_recommendation_list_tab();
    void setup_cross_tab();
    void setup_qa_tab();
    void setup_limits_tab();

private:
    // What the tests reach that no widget shows.
    friend class WindowProbe;

    DocumentState documents_;

    // Application state; the document sets live in documents_ and are reached here by their names.
    std::vector<std::string>& loaded_files = documents_.loaded_files;
    std::string& corpus_text = documents_.corpus_text;
    std::vector<document_processor::DocumentStats>& doc_stats = documents_.doc_stats;
    QString doc_summaries_text;
    std::vector<std::string>& other_files = documents_.other_files;
    std::vector<document_processor::DocumentStats>& other_stats = documents_.other_stats;
    std::string& other_corpus_text = documents_.other_corpus_text;
    QString other_summaries_text;
    std::vector<std::string>& last_analyzed_lg_files = documents_.last_analyzed_lg_files;
    std::vector<std::string>& last_analyzed_other_files = documents_.last_analyzed_other_files;
    std::vector<double> api_call_timestamps;  // wall-clock seconds
    using TokenUse = request_pacing::TokenUse;
    std::vector<TokenUse> api_token_usage;
    int total_api_calls = 0;
    int cooldown_remaining = 0;
    bool cooldown_active = false;
    // The settings as last read or saved; behind a pointer so that the window's users do not compile
    // the configuration file's JSON.
    std::unique_ptr<config_manager::ConfigRecord> config_;
    bool only_drugs_var = false;
    bool ocr_var = true;  // read scanned pages by OCR

    // Sidebar.
    QFrame* sidebar = nullptr;
    QLineEdit* api_key_entry = nullptr;
    QPushButton* show_key_btn = nullptr;
    OptionMenu* model_menu = nullptr;
    QCheckBox* only_drugs_checkbox = nullptr;
    QCheckBox* ocr_checkbox = nullptr;
    QComboBox* request_budget_menu = nullptr;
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
    QLabel* corpus_tokens_lbl = nullptr;
    QTabWidget* tabview = nullptr;
    QFrame* status_frame = nullptr;
    QLabel* status_label = nullptr;
    QProgressBar* progress_bar = nullptr;
    QPushButton* stop_btn = nullptr;  // shown while something can be stopped

    // Documents tab.
    QLabel* doc_info_label = nullptr;
    TextPane* doc_preview_text = nullptr;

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

    // Recommendations tab.
    QLineEdit* recommendation_filter_entry = nullptr;
    std::array<QCheckBox*, 4> recommendation_class_boxes{};  // I, IIa, IIb, III
    QPushButton* recommendation_compare_btn = nullptr;
    QPushButton* recommendation_export_btn = nullptr;
    QLabel* recommendation_count_lbl = nullptr;
    QStackedWidget* recommendation_stack = nullptr;  // the empty state or the table
    QLabel* recommendation_empty_lbl = nullptr;
    QTableView* recommendation_view = nullptr;
    RecommendationTable* recommendation_table = nullptr;
    RecommendationFilter* recommendation_filter = nullptr;
    QWidget* recommendation_compare_window = nullptr;
    QLabel* recommendation_differences_lbl = nullptr;
    QTableWidget* recommendation_compare_grid = nullptr;

    // Chat.
    TextPane* chat_history = nullptr;
    QLineEdit* question_entry = nullptr;
    QPushButton* send_btn = nullptr;
    QPushButton* clear_chat_btn = nullptr;

    // Rendered answers: each answer pane's "Testo originale" box, the documents citations are
    // checked against, and the source view window of a cited place.
    std::map<TextPane*, QCheckBox*> raw_view_checkboxes;
    // Shared with the claim checks running in the background.
    std::shared_ptr<const citations::Sources> citation_sources = std::make_shared<const citations::Sources>();
    QWidget* source_view_window = nullptr;
    QLabel* source_view_title_lbl = nullptr;
    // The items of the shown claim that its place does not confirm, each linked to where it is.
    QLabel* source_view_items_lbl = nullptr;
    TextPane* source_view_text = nullptr;

    // Usage monitor.
    QLabel* limit_model_lbl = nullptr;
    QLabel* limit_rpm_lbl = nullptr;
    QLabel* limit_tpm_lbl = nullptr;
    QLabel* limit_rpd_lbl = nullptr;
    QLabel* total_calls_val_lbl = nullptr;
    QLabel* rpm_val_lbl = nullptr;
    QProgressBar* rpm_progress = nullptr;  // 0 to rpm_progress_scale
    QLabel* tpm_val_lbl = nullptr;
    QProgressBar* tpm_progress = nullptr;  // 0 to rpm_progress_scale
    QLabel* status_limit_val = nullptr;
    QPushButton* ai_studio_btn = nullptr;
    QPushButton* quotas_btn = nullptr;
    static constexpr int rpm_progress_scale = 1000;

    // The "Lavoro" menu and its dialog of saved workspaces (made when first opened).
    QMenu* workspace_menu = nullptr;
    QAction* new_workspace_action = nullptr;
    QAction* open_workspace_action = nullptr;
    QAction* rename_workspace_action = nullptr;
    QAction* clear_cache_action = nullptr;
    WorkspacesDialog* workspaces_dialog = nullptr;

    // The wall clock in seconds; tests replace it to drive the monitor.
    std::function<double()> wall_clock;
    // Extracts the document sets on a processing's worker; tests replace it to hold a processing.
    std::function<std::vector<std::pair<std::string, std::vector<document_processor::DocumentStats>>>(
        const std::vector<std::vector<std::string>>&, const document_processor::ExtractionOptions&)>
        read_document_sets;

private:
    struct ProcessingOutcome;
    using DocumentSet = DocumentState::Set;

    void add_documents(DocumentSet set, const QStringList& paths);
    void accept_dropped_documents(DocumentSet set, const QStringList& paths);
    void remove_document(DocumentSet set, const std::string& filepath);
    void clear_documents(DocumentSet set);
    void reset_documents();
    void on_processing_finished(ProcessingOutcome outcome);
    // Once per run: the status line and a box say why scanned pages stay without text.
    void tell_of_unread_scans(const std::string& reason);
    void rebuild_document_list(DocumentSet set);
    // The work done by a processing, shown in the status line and the bar while it runs.
    void start_loading_progress(const std::shared_ptr<document_processor::ExtractionProgress>& progress);
    void show_loading_progress();
    void end_loading_progress();
    void focus_current_find_bar();
    void start_topic_detection(const std::string& api_key, const std::string& model, bool lg_changed,
                               bool other_changed, const std::vector<std::string>& lg_files,
                               const std::vector<std::string>& other_files_analysed);
    // "Nessun documento caricato", "Analisi in corso...", "Documenti Linee Guida": no topic known yet.
    static bool is_placeholder_title(const QString& title);

    struct AnalysisPane {
        TextPane* pane;
        QPushButton* export_button;
        const char* placeholder;
    };
    // What tells the four analysis tabs apart.
    struct AnalysisTab {
        int index;         // in tabview
        const char* name;  // of its widgets' object names
        const char* introduction;
        const char* generate_text;
        const char* placeholder;
        const char* export_name;
        QPushButton*& generate_button;
        QPushButton*& export_button;
        TextPane*& pane;
    };
    // The texts of one run, and its request with every input already captured.
    struct AnalysisRun {
        TextPane* pane;
        QString waiting_text;
        const char* running_status;
        const char* done_status;
        StreamedRequest request;
    };

    void report_key_check(const ai_engine::KeyCheckResult& check, const std::string& api_key, const std::string& model,
                          bool only_drugs, bool ocr);

    void build_analysis_tab(const AnalysisTab& tab);
    // Links the pane's citations to the source view and adds its "Testo originale" box to `row`.
    void make_answer_pane(TextPane* pane, QWidget* row_parent, QBoxLayout* row, const QString& pane_name);
    void reset_search_bar(TextPane* textbox);
    void build_source_view();
    // `pages_line` goes above the answer when only some pages were sent; `retry` runs the same
    // analysis again, within the budget.
    void start_analysis(AnalysisRun run, const QString& pages_line = {}, std::function<void()> retry = {});
    void show_chat();

    void set_controls_enabled(bool enabled);

    // Saved workspaces.
    void closeEvent(QCloseEvent* event) override;
    void start_workspaces();
    bool open_workspace(std::int64_t id);
    void begin_new_workspace();
    // Puts the workspace's lists, overviews, answers and chat in the window; its documents are read
    // (from the cache when unchanged) with no request to the service.
    void show_workspace(workspace_store::Workspace workspace);
    // Shows the kept answers once the documents they are checked against are read.
    void settle_opening();
    QString kept_answer_heading(const workspace_store::SavedAnswer& answer) const;
    void add_unread_document_rows(DocumentSet set);
    // After a processing that opens a workspace failed or was stopped: the documents it did not read
    // stay listed as unread, and the documents still to read are set for the next processing. False
    // when no workspace is being opened.
    bool keep_unread_documents(const DocumentState::Processing& processing,
                               const std::optional<std::pair<std::size_t, std::string>>& failed_document);
    // Unread documents that a processing has now read are unread no more.
    void forget_read_documents();
    bool workspace_switch_allowed();
    // Whether the window may close: the workspace is saved, or the user chose to close without it.
    bool close_workspace();
    void tell_save_failure(const workspace_store::StorageError& failure);
    void update_window_title();
    void note_workspace_change();
    // `note` is the line shown above the answer (the pages it is based on, the parts it was made in).
    void remember_answer(TextPane* pane, const ai_engine::TextOutcome& outcome, const QString& note = {});
    void remember_chat_answer(const QString& question, const ai_engine::TextOutcome& outcome, const QString& note = {});
    // The pane shows no whole answer any more: none is kept for it.
    void forget_pane_answer(TextPane* pane);
    void forget_chat_answers();
    void forget_pane_answers();
    std::string pane_key(const TextPane* pane) const;
    QWidget* tab_page(int index) const;
    // The title of a tab of tabview as it reads on screen.
    QString tab_title(int index) const;
    // The four analysis panes in the order trials, recommendations, cross comparison, references.
    std::vector<AnalysisPane> analysis_panes() const;

    Desktop& desktop_;
    config_manager::CredentialStore& credentials_;

    // How many running operations hold the control lock.
    int lock_holders_ = 0;
    QTimer* limits_timer_ = nullptr;
    std::function<void()> stop_operation_;
    std::shared_ptr<document_processor::ExtractionProgress> loading_progress_;
    QTimer* loading_progress_timer_ = nullptr;
    ChatLog chat_log_;
    // The models the key can use, once the service has told; the key probe avoids a model not among them.
    std::optional<std::vector<std::string>> served_models_;
    // Only the newest list asked for may change the menu.
    int model_list_sequence_ = 0;
    // The box about a model no longer served is shown once per run.
    bool model_notice_shown_ = false;
    // So is the box that says scanned pages stay without text because the recogniser cannot run.
    bool ocr_notice_shown_ = false;
    // The tokens of a corpus, counted by the service or estimated, and the corpus they belong to.
    struct CorpusTokens {
        std::size_t corpus_bytes = 0;
        long long count = 0;
        bool estimated = false;
    };
    static CorpusTokens tokens_of(const std::string& corpus, const CorpusTokens& known);
    long long model_token_limit(const QString& model) const;
    // False, after a warning, when the corpus is over the model's input limit.
    bool corpus_fits_model(const std::string& corpus, const CorpusTokens& known, const QString& model);
    CorpusTokens lg_tokens_;
    CorpusTokens other_tokens_;
    std::map<std::string, long long> model_token_limits_;
    // Counts the token counts started; only the newest one may write its results.
    int token_count_sequence_ = 0;
    int token_requests_running_ = 0;
    // Background reads (token counts, the served models) answer through it, so that they never reach
    // a closed window.
    std::shared_ptr<PostingGate> background_posts_;
    // The pages of each set with their full-text index, built by the processing that read the set,
    // and the size of the corpus they came from.
    struct IndexedPages {
        std::shared_ptr<const passages::PageIndex> index;
        std::size_t corpus_bytes = 0;
    };
    IndexedPages lg_pages_;
    IndexedPages other_pages_;
    const passages::PageIndex& pages_of(bool guidelines);
    std::function<void()> retry_after_cooldown_;
    struct PartedRun;
    void run_next_part(const std::shared_ptr<PartedRun>& run);
    void end_parted_run(const std::shared_ptr<PartedRun>& run, const QString& failure);
    // Seconds until the next request of the run fits the monitor's limits of the last minute.
    double seconds_until_next_part_fits(const PartedRun& run) const;
    std::map<TextPane*, std::shared_ptr<PartedRun>> parted_runs_;
    // A run waiting for the limits of the last minute; the timer looks again, at least once a second.
    std::shared_ptr<PartedRun> paced_run_;
    QTimer* pacing_timer_ = nullptr;
    // The streamed requests under way, which the stop button ends.
    std::vector<std::shared_ptr<StreamedReply>> running_replies_;
    // The exports under way, the newest last, whose progress the status line shows.
    std::vector<std::shared_ptr<ExportProgress>> running_exports_;
    QTimer* export_progress_timer_ = nullptr;
    bool another_operation_running() const;
    void show_export_status(const QString& text);
    void show_export_progress();
    void end_export(const std::shared_ptr<ExportProgress>& progress);
    std::unique_ptr<WorkspaceSession> workspace_;
    // A processing that opens a workspace: it sends nothing to the service.
    bool quiet_processing_ = false;
    std::map<const TextPane*, FindBar*> find_bars_;
};
