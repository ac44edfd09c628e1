#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ai_engine/ai_engine.h"
#include "app/widgets/find_bar.h"
#include "app/frame/background.h"
#include "app/frame/desktop.h"
#include "app/widgets/option_menu.h"
#include "app/widgets/text_pane.h"
#include "app/frame/texts.h"
#include "app/frame/theme.h"
#include "app/frame/veltaris_app.h"
#include "common/utf8.h"

namespace {

QString text(const char* utf8_text) { return QString::fromUtf8(utf8_text); }

bool is_blank(const std::string& corpus) { return utf8::trim(corpus).empty(); }

using CorpusAnalysis = ai_engine::TextOutcome (*)(const std::string& api_key, const std::string& model_name,
                                                  const std::string& corpus, bool only_drugs,
                                                  const ai_engine::AnswerStream& stream);

// The request of a guideline analysis, with copies of its inputs as they are now.
VeltarisApp::StreamedRequest corpus_request(CorpusAnalysis analysis, const VeltarisApp::ApiAccess& access,
                                            const std::string& corpus, bool only_drugs)
{
    return [analysis, api_key = access.api_key.toStdString(), model = access.model.toStdString(), corpus, only_drugs](
               const ai_engine::AnswerStream& stream) { return analysis(api_key, model, corpus, only_drugs, stream); };
}

}  // namespace

void VeltarisApp::setup_references_tab()
{
    build_analysis_tab({1, "references", texts::references_intro, texts::references_button,
                        texts::references_placeholder, texts::references_file, gen_references_btn,
                        export_references_btn, references_textbox});
    connect(gen_references_btn, &QPushButton::clicked, this, &VeltarisApp::run_references_search);
}

void VeltarisApp::setup_trials_tab()
{
    build_analysis_tab({2, "trials", texts::trials_intro, texts::trials_button, texts::summary_placeholder,
                        texts::trials_file, gen_trials_btn, export_trials_btn, trials_textbox});
    connect(gen_trials_btn, &QPushButton::clicked, this, &VeltarisApp::run_trials_analysis);
}

void VeltarisApp::setup_recommendations_tab()
{
    build_analysis_tab({3, "recs", texts::recs_intro, texts::recs_button, texts::summary_placeholder, texts::recs_file,
                        gen_recs_btn, export_recs_btn, recs_textbox});
    connect(gen_recs_btn, &QPushButton::clicked, this, &VeltarisApp::run_recs_analysis);
}

void VeltarisApp::setup_cross_tab()
{
    build_analysis_tab({5, "cross", texts::cross_intro, texts::cross_button, texts::cross_placeholder,
                        texts::cross_file, gen_cross_btn, export_cross_btn, cross_textbox});
    connect(gen_cross_btn, &QPushButton::clicked, this, &VeltarisApp::run_cross_analysis);
}

void VeltarisApp::build_analysis_tab(const AnalysisTab& tab)
{
    QWidget* page = tab_page(tab.index);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(10);

    auto* introduction = new QLabel(text(tab.introduction), page);
    introduction->setFont(theme::font(12));
    introduction->setWordWrap(true);
    introduction->setMaximumWidth(600);
    introduction->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Aligned inside a layout, a wrapped label would get the height of an unwrapped one.
    auto* introduction_row = new QHBoxLayout;
    introduction_row->addWidget(introduction, 1);
    introduction_row->addStretch(0);
    layout->addLayout(introduction_row);

    auto* buttons = new QFrame(page);
    auto* buttons_layout = new QHBoxLayout(buttons);
    buttons_layout->setContentsMargins(0, 0, 0, 0);
    buttons_layout->setSpacing(10);
    tab.generate_button = new QPushButton(text(tab.generate_text), buttons);
    tab.export_button = new QPushButton(text(texts::export_button), buttons);
    theme::set_button_colors(tab.export_button, QStringLiteral("#455A64"), QStringLiteral("#37474F"));
    tab.export_button->setEnabled(false);
    const QString name = QString::fromLatin1(tab.name);
    tab.generate_button->setObjectName(QStringLiteral("gen_%1_btn").arg(name));
    tab.export_button->setObjectName(QStringLiteral("export_%1_btn").arg(name));
    buttons_layout->addWidget(tab.generate_button);
    buttons_layout->addWidget(tab.export_button);
    layout->addWidget(buttons);

    tab.pane = new TextPane(page);
    tab.pane->setObjectName(QStringLiteral("%1_textbox").arg(name));
    tab.pane->setFont(theme::font(13));
    const QString title = tab_title(tab.index);
    tab.pane->set_accessible_name(text(texts::result_pane_name).arg(title));
    tab.pane->set_text(text(tab.placeholder));
    layout->addWidget(create_search_bar(page, tab.pane));
    layout->addWidget(tab.pane, 1);
    make_answer_pane(tab.pane, buttons, buttons_layout, title);
    buttons_layout->addStretch(1);

    TextPane* pane = tab.pane;
    const char* export_name = tab.export_name;
    connect(tab.export_button, &QPushButton::clicked, this, [this, pane, export_name, title] {
        export_results(pane->text(), text(export_name), title, pane->holds_answer());
    });
}

std::optional<VeltarisApp::ApiAccess> VeltarisApp::check_api_and_corpus()
{
    if (cooldown_active) {
        desktop_.show_warning(this, text(texts::cooldown_title),
                              text(texts::cooldown_quota_text).arg(cooldown_remaining));
        return std::nullopt;
    }
    const QString api_key = api_key_entry->text().trimmed();
    if (api_key.isEmpty()) {
        desktop_.show_warning(this, text(texts::missing_key_title), text(texts::missing_key_text));
        return std::nullopt;
    }
    if (is_blank(corpus_text)) {
        desktop_.show_warning(this, text(texts::no_corpus_title), text(texts::no_corpus_text));
        return std::nullopt;
    }
    return ApiAccess{api_key, model_menu->value()};
}

void VeltarisApp::run_trials_analysis()
{
    const auto access = check_api_and_corpus();
    if (access
        && run_in_parts_if_over_budget(ai_engine::PartedAnalysis::trials, trials_textbox, *access,
                                       texts::trials_running, texts::trials_done)) {
        return;
    }
    if (access && corpus_fits_model(corpus_text, lg_tokens_, access->model)) {
        start_analysis({trials_textbox, text(texts::trials_waiting), texts::trials_running, texts::trials_done,
                        corpus_request(&ai_engine::generate_trials_summary, *access, corpus_text, only_drugs_var)});
    }
}

void VeltarisApp::run_recs_analysis()
{
    const auto access = check_api_and_corpus();
    if (access
        && run_in_parts_if_over_budget(ai_engine::PartedAnalysis::recommendations, recs_textbox, *access,
                                       texts::recs_running, texts::recs_done)) {
        return;
    }
    if (access && corpus_fits_model(corpus_text, lg_tokens_, access->model)) {
        start_analysis(
            {recs_textbox, text(texts::recs_waiting), texts::recs_running, texts::recs_done,
             corpus_request(&ai_engine::generate_recommendations_summary, *access, corpus_text, only_drugs_var)});
    }
}

void VeltarisApp::run_cross_analysis()
{
    const auto access = check_api_and_corpus();
    if (!access) {
        return;
    }
    // A comparison needs two guideline files, whatever the corpus made of them.
    if (loaded_files.size() < 2) {
        desktop_.show_warning(this, text(texts::cross_pair_title), text(texts::cross_pair_text));
        return;
    }
    if (run_in_parts_if_over_budget(ai_engine::PartedAnalysis::cross_document, cross_textbox, *access,
                                    texts::cross_running, texts::cross_done)) {
        return;
    }
    if (!corpus_fits_model(corpus_text, lg_tokens_, access->model)) {
        return;
    }
    start_analysis({cross_textbox, text(texts::cross_waiting), texts::cross_running, texts::cross_done,
                    corpus_request(&ai_engine::generate_cross_document_summary, *access, corpus_text, only_drugs_var)});
}

void VeltarisApp::run_references_search()
{
    // Searching the other documents needs no guideline corpus, only the topic found in it.
    const QString api_key = api_key_entry->text().trimmed();
    if (api_key.isEmpty()) {
        desktop_.show_warning(this, text(texts::missing_key_title), text(texts::missing_key_text));
        return;
    }
    if (is_blank(other_corpus_text)) {
        desktop_.show_warning(this, text(texts::no_other_corpus_title), text(texts::no_other_corpus_text));
        return;
    }
    const QString topic_title = topic_title_label->text();
    if (is_placeholder_title(topic_title)) {
        desktop_.show_warning(this, text(texts::no_topic_title), text(texts::no_topic_text));
        return;
    }
    const std::string topic = topic_title.toStdString();
    auto sent = corpus_within_budget(false, topic, references_request_tokens(topic), model_menu->value());
    if (!sent) {
        return;
    }
    start_analysis({references_textbox, text(texts::references_waiting).arg(topic_title), texts::references_running,
                    texts::references_done,
                    [api_key = api_key.toStdString(), model = model_menu->value().toStdString(),
                     other_corpus = std::move(sent->corpus), topic,
                     only_drugs = only_drugs_var](const ai_engine::AnswerStream& stream) {
                        return ai_engine::generate_other_docs_references(api_key, model, other_corpus, topic,
                                                                         only_drugs, stream);
                    }},
                   sent->pages_line, [this] { run_references_search(); });
}

void VeltarisApp::start_analysis(AnalysisRun run, const QString& pages_line, std::function<void()> retry)
{
    register_api_call();
    update_textbox(run.pane, run.waiting_text);
    set_status(text(run.running_status), true);
    disable_all_controls();
    TextPane* pane = run.pane;
    start_streamed_request(
        std::move(run.request),
        [this, pane](const QString& so_far) {
            show_text_so_far(pane, {TextPiece{so_far, true}});
        },
        [this, pane, done_status = run.done_status, pages_line, retry = std::move(retry),
         model = model_menu->value()](const ai_engine::TextOutcome& outcome) {
            const QString result = QString::fromStdString(outcome.text);
            handle_api_response_check(outcome.kind);
            learn_per_minute_limit(outcome, model, retry);
            show_answer(pane, outcome.holds_answer() ? pages_line + result : result, outcome.holds_answer());
            remember_answer(pane, outcome, pages_line);
            enable_all_controls();
            set_status(
                text(outcome.kind == ai_engine::ResultKind::stopped ? texts::status_request_stopped : done_status));
        });
}
