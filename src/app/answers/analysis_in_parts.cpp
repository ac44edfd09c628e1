#include <algorithm>
#include <cmath>
#include <utility>

#include <QStringList>
#include <QTimer>

#include "app/frame/texts.h"
#include "app/frame/veltaris_app.h"
#include "app/monitor/request_pacing.h"
#include "app/widgets/text_pane.h"
#include "config_manager/config_manager.h"
#include "passages/corpus_parts.h"
#include "passages/page_index.h"
#include "passages/token_estimate.h"

namespace {

QString text(const char* utf8_text) { return QString::fromUtf8(utf8_text); }

// The instructions and prompt of one request, with room to spare.
constexpr long long prompt_tokens = 2'000;

}  // namespace

// One analysis going through the parts of a corpus; kept after a stop or a refusal, to resume.
struct VeltarisApp::PartedRun {
    ai_engine::PartedAnalysis analysis;
    TextPane* pane;
    std::string api_key;
    std::string model;
    bool only_drugs;
    std::size_t corpus_bytes;
    std::vector<passages::CorpusPart> parts;
    std::size_t pages = 0;
    std::vector<std::string> answers;  // of the parts answered so far, in order
    const char* running_status;
    const char* done_status;
};

bool VeltarisApp::run_in_parts_if_over_budget(ai_engine::PartedAnalysis analysis, TextPane* pane,
                                              const ApiAccess& access, const char* running_status,
                                              const char* done_status)
{
    const CorpusTokens tokens = tokens_of(corpus_text, lg_tokens_);
    const long long allowance = request_token_budget(access.model) - prompt_tokens;
    if (tokens.count <= allowance) {
        parted_runs_.erase(pane);
        return false;
    }
    // A corpus without the records of its documents cannot be cut; it goes, or is refused, whole.
    if (pages_of(true).pages().empty()) {
        return false;
    }
    const std::string api_key = access.api_key.toStdString();
    const std::string model = access.model.toStdString();
    std::shared_ptr<PartedRun> run;
    const auto kept = parted_runs_.find(pane);
    if (kept != parted_runs_.end() && kept->second->corpus_bytes == corpus_text.size() && kept->second->model == model
        && kept->second->only_drugs == only_drugs_var) {
        run = kept->second;
        run->api_key = api_key;
    } else {
        // Parts are measured by the estimate; where the service counted more, they shrink in proportion.
        const long long estimate = passages::estimated_tokens(corpus_text);
        const long long part_allowance = !tokens.estimated && tokens.count > estimate
                                             ? allowance * estimate / tokens.count
                                             : allowance;
        const passages::PageIndex& index = pages_of(true);
        run = std::make_shared<PartedRun>(PartedRun{analysis,
                                                    pane,
                                                    api_key,
                                                    model,
                                                    only_drugs_var,
                                                    corpus_text.size(),
                                                    passages::split_into_parts(index.pages(), part_allowance),
                                                    index.pages().size(),
                                                    {},
                                                    running_status,
                                                    done_status});
        parted_runs_[pane] = run;
    }
    set_status(text(running_status), true);
    disable_all_controls();
    run_next_part(run);
    return true;
}

double VeltarisApp::seconds_until_next_part_fits(const PartedRun& run) const
{
    long long tokens = prompt_tokens;
    if (run.answers.size() == run.parts.size()) {
        for (const std::string& answer : run.answers) {
            tokens += passages::estimated_tokens(answer);
        }
    } else {
        tokens += passages::estimated_tokens(run.parts[run.answers.size()].corpus);
    }
    const request_pacing::ModelLimits limits = request_pacing::limits_of(run.model);
    // What the service said the key may send in a minute is surer than the estimate.
    const long long tpm = std::min(limits.tpm, config_->per_minute_token_limit(run.model).value_or(limits.tpm));
    return request_pacing::seconds_until_fits(api_call_timestamps, api_token_usage, wall_clock(), tokens,
                                              limits.max_rpm, tpm);
}

void VeltarisApp::run_next_part(const std::shared_ptr<PartedRun>& run)
{
    const bool merging = run->answers.size() == run->parts.size();
    const QString progress = merging ? text(texts::parts_merging)
                                     : text(texts::parts_progress).arg(run->answers.size() + 1).arg(run->parts.size());
    // Waiting here instead of sending spares a quota error and the minute of cooldown after it.
    const double wait = seconds_until_next_part_fits(*run);
    if (wait > 0) {
        update_textbox(run->pane, text(texts::parts_pacing).arg(progress).arg(static_cast<int>(std::ceil(wait))));
        if (!pacing_timer_) {
            pacing_timer_ = new QTimer(this);
            pacing_timer_->setSingleShot(true);
            connect(pacing_timer_, &QTimer::timeout, this, [this] {
                if (auto waiting = std::exchange(paced_run_, nullptr)) {
                    run_next_part(waiting);
                }
            });
        }
        set_stoppable_operation([this] {
            pacing_timer_->stop();
            clear_stoppable_operation();
            if (auto waiting = std::exchange(paced_run_, nullptr)) {
                end_parted_run(waiting, {});
            }
        });
        paced_run_ = run;
        // The limits of the last minute are read again each second: other requests may have ended meanwhile.
        pacing_timer_->start(static_cast<int>(std::ceil(std::min(wait, 1.0) * 1000)));
        return;
    }
    clear_stoppable_operation();
    update_textbox(run->pane, progress);
    register_api_call();
    StreamedRequest request;
    if (merging) {
        request = [run, answers = run->answers](const ai_engine::AnswerStream& stream) {
            return ai_engine::merge_partial_answers(run->api_key, run->model, run->analysis, answers, run->only_drugs,
                                                    stream);
        };
    } else {
        request = [run, corpus = run->parts[run->answers.size()].corpus](const ai_engine::AnswerStream& stream) {
            return ai_engine::analyse_part(run->api_key, run->model, run->analysis, corpus, run->only_drugs, stream);
        };
    }
    start_streamed_request(
        std::move(request),
        [this, pane = run->pane, heading = progress + QStringLiteral("\n\n")](const QString& so_far) {
            show_text_so_far(pane, {TextPiece{heading, false}, TextPiece{so_far, true}});
        },
        [this, run, merging](const ai_engine::TextOutcome& outcome) {
            const QString result = QString::fromStdString(outcome.text);
            handle_api_response_check(outcome.kind);
            learn_per_minute_limit(outcome, QString::fromStdString(run->model), {});
            // A part cut short is no part's answer: the run waits to be resumed from it.
            if (outcome.kind != ai_engine::ResultKind::answer) {
                end_parted_run(run, result);
                return;
            }
            if (!merging) {
                run->answers.push_back(outcome.text);
                run_next_part(run);
                return;
            }
            parted_runs_.erase(run->pane);
            const QString done_line = text(texts::parts_done_line).arg(run->parts.size()).arg(run->pages);
            show_answer(run->pane, done_line + result, true);
            remember_answer(run->pane, outcome, done_line);
            enable_all_controls();
            set_status(text(run->done_status));
        });
}

void VeltarisApp::end_parted_run(const std::shared_ptr<PartedRun>& run, const QString& failure)
{
    QStringList shown;
    for (const std::string& answer : run->answers) {
        shown.push_back(QString::fromStdString(answer));
    }
    if (!failure.isEmpty()) {
        shown.push_back(failure);
    }
    update_textbox(run->pane, text(texts::parts_partial_line)
                                      .arg(run->answers.size())
                                      .arg(run->parts.size())
                                      .arg(std::min(run->answers.size() + 1, run->parts.size()))
                                  + shown.join(QStringLiteral("\n\n")));
    forget_pane_answer(run->pane);
    enable_all_controls();
    set_status(text(texts::status_request_stopped));
}
