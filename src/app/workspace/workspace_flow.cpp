#include <algorithm>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include <QCryptographicHash>
#include <QDateTime>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "app/frame/desktop.h"
#include "app/frame/texts.h"
#include "app/frame/theme.h"
#include "app/frame/veltaris_app.h"
#include "app/widgets/option_menu.h"
#include "app/widgets/scrollable_frame.h"
#include "app/widgets/shown_name.h"
#include "app/widgets/text_pane.h"
#include "app/workspace/workspace_session.h"
#include "app/workspace/workspace_texts.h"
#include "workspace_store/storage_paths.h"

namespace {

QString text(const char* utf8_text) { return QString::fromUtf8(utf8_text); }
QString qstring(const std::string& text) { return QString::fromStdString(text); }

// Saves that follow each other closely are written once.
constexpr int save_delay_ms = 400;

std::string text_hash(const std::string& text)
{
    return QCryptographicHash::hash(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())),
                                    QCryptographicHash::Sha256)
        .toHex()
        .toStdString();
}

std::vector<workspace_store::DocumentMark> marks_of(const std::vector<document_processor::DocumentStats>& records)
{
    std::vector<workspace_store::DocumentMark> marks;
    for (const auto& record : records) {
        marks.push_back({record.filepath, text_hash(record.text)});
    }
    return marks;
}

std::int64_t now_seconds() { return QDateTime::currentSecsSinceEpoch(); }

std::optional<DocumentState::GuidelineTopic> guideline_topic_of(const workspace_store::Workspace& workspace)
{
    if (workspace.topic_title.empty()) {
        return std::nullopt;
    }
    return DocumentState::GuidelineTopic{workspace.topic_title, workspace.guidelines_overview};
}

std::optional<DocumentState::OtherTopic> other_topic_of(const workspace_store::Workspace& workspace)
{
    if (workspace.other_overview.empty()) {
        return std::nullopt;
    }
    return DocumentState::OtherTopic{workspace.other_overview};
}

// The paths of `listed` and then those of `unread` not among them.
std::vector<std::string> saved_list(const std::vector<std::string>& listed, const std::vector<std::string>& unread)
{
    std::vector<std::string> paths = listed;
    for (const std::string& path : unread) {
        if (std::find(listed.begin(), listed.end(), path) == listed.end()) {
            paths.push_back(path);
        }
    }
    return paths;
}

}  // namespace

std::string VeltarisApp::pane_key(const TextPane* pane) const
{
    if (pane == trials_textbox) {
        return "trials";
    }
    if (pane == recs_textbox) {
        return "recommendations";
    }
    if (pane == cross_textbox) {
        return "cross";
    }
    return "references";
}

void VeltarisApp::start_workspaces()
{
    // Told once the window is up, not from inside its construction; the window runs without workspaces.
    const auto tell_unavailable_store = [this](const QString& reason) {
        QTimer::singleShot(0, this, [this, reason] {
            desktop_.show_warning(this, text(workspace_texts::damaged_title),
                                  text(workspace_texts::unavailable_text).arg(reason));
        });
    };
    workspace_ = std::make_unique<WorkspaceSession>();
    workspace_->save_timer = new QTimer(this);
    workspace_->save_timer->setSingleShot(true);
    workspace_->save_timer->setInterval(save_delay_ms);
    connect(workspace_->save_timer, &QTimer::timeout, this, &VeltarisApp::save_workspace_now);
    setup_workspace_menu();

    const std::filesystem::path file = workspace_store::workspace_database_file();
    try {
        workspace_store::OpenedStore opened = workspace_store::open_workspace_store(file);
        workspace_->store = std::move(opened.store);
        if (opened.set_aside) {
            // Told once the window is up, not from inside its construction.
            QTimer::singleShot(0, this, [this, aside = shown_name(qstring(opened.set_aside->string()))] {
                desktop_.show_warning(this, text(workspace_texts::damaged_title),
                                      text(workspace_texts::damaged_text).arg(aside));
            });
        }
    } catch (const workspace_store::StorageError& failure) {
        tell_unavailable_store(QString::fromStdString(failure.reason()));
    } catch (const std::filesystem::filesystem_error& failure) {
        tell_unavailable_store(QString::fromUtf8(failure.code().message()) + QStringLiteral(" (")
                               + QString::fromStdString(failure.path1().string()) + u')');
    }
    workspace_->store_read_only = workspace_->store && workspace_->store->read_only();
    std::optional<std::int64_t> last;
    if (workspace_->store) {
        try {
            last = workspace_->store->last_opened();
        } catch (const workspace_store::StorageError&) {
            last.reset();
        }
    }
    if (!last || !open_workspace(*last)) {
        begin_new_workspace();
    }
}

bool VeltarisApp::open_workspace(std::int64_t id)
{
    std::optional<workspace_store::Workspace> loaded;
    try {
        loaded = workspace_->store->load(id);
    } catch (const workspace_store::StorageError&) {
        loaded.reset();
    }
    if (!loaded) {
        return false;
    }
    workspace_->lock.reset();
    // A store that takes no writes saves nothing: no claim, and no other window to speak of.
    if (!workspace_->store_read_only) {
        workspace_->lock = workspace_store::WorkspaceLock::try_take(workspace_store::workspace_lock_folder(), id);
    }
    workspace_->id = id;
    workspace_->name = loaded->name;
    if (workspace_->lock) {
        try {
            workspace_->store->set_last_opened(id);
        } catch (const workspace_store::StorageError&) {
            // Which workspace comes back at the next start is not worth a message.
        }
    }
    update_window_title();
    show_workspace(std::move(*loaded));
    if (!workspace_->lock && !workspace_->store_read_only) {
        QTimer::singleShot(0, this, [this, name = shown_name(qstring(workspace_->name))] {
            desktop_.show_information(this, text(workspace_texts::read_only_title),
                                      text(workspace_texts::read_only_text).arg(name));
        });
    }
    return true;
}

void VeltarisApp::begin_new_workspace()
{
    workspace_->lock.reset();
    const std::string name =
        text(workspace_texts::new_name).arg(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))).toStdString();
    workspace_->name = name;
    workspace_->id = 0;
    if (workspace_->store && !workspace_->store_read_only) {
        try {
            workspace_->id = workspace_->store->create(name, now_seconds()).id;
            workspace_->lock = workspace_store::WorkspaceLock::try_take(workspace_store::workspace_lock_folder(),
                                                                        workspace_->id);
            workspace_->store->set_last_opened(workspace_->id);
        } catch (const workspace_store::StorageError&) {
            workspace_->lock.reset();
        }
    }
    update_window_title();
    show_workspace(workspace_store::Workspace{});
}

void VeltarisApp::show_workspace(workspace_store::Workspace workspace)
{
    // Whatever the window showed belongs to the workspace left behind.
    chat_log_.clear();
    show_chat();
    for (const AnalysisPane& analysis : analysis_panes()) {
        update_textbox(analysis.pane, text(analysis.placeholder));
        analysis.export_button->setEnabled(false);
    }
    workspace_->panes.clear();
    workspace_->chat.clear();
    workspace_->unread_guidelines.clear();
    workspace_->unread_other.clear();

    std::vector<std::string> guidelines;
    std::vector<std::string> others;
    for (const auto& [saved, present, missing] :
         {std::tuple{&workspace.guideline_files, &guidelines, &workspace_->unread_guidelines},
          std::tuple{&workspace.other_files, &others, &workspace_->unread_other}}) {
        for (const std::string& path : *saved) {
            (QFileInfo::exists(qstring(path)) ? present : missing)->push_back(path);
        }
    }
    const bool had_documents = !documents_.empty() || !doc_stats.empty() || !other_stats.empty();
    documents_.reset();
    documents_.restore(guidelines, others, guideline_topic_of(workspace), other_topic_of(workspace));
    files_scroll_frame->clear_rows();
    other_scroll_frame->clear_rows();
    workspace_->opening = std::move(workspace);
    quiet_processing_ = true;
    // A window that shows no documents already shows what an empty workspace needs, status included.
    if (!documents_.empty() || had_documents) {
        process_loaded_documents();
    }
    if (!documents_.processing()) {
        settle_opening();
    }
}

bool VeltarisApp::keep_unread_documents(const DocumentState::Processing& processing,
                                        const std::optional<std::pair<std::size_t, std::string>>& failed_document)
{
    if (!workspace_ || !workspace_->opening) {
        return false;
    }
    std::vector<std::string> guidelines = processing.lg_files;
    std::vector<std::string> others = processing.other_files;
    std::vector<std::string>* failed_list = nullptr;
    if (failed_document) {
        failed_list = failed_document->first == 0 ? &guidelines : &others;
        if (std::find(failed_list->begin(), failed_list->end(), failed_document->second) == failed_list->end()) {
            failed_list = nullptr;
        }
    }
    if (failed_list != nullptr) {
        std::erase(*failed_list, failed_document->second);
        (failed_list == &guidelines ? workspace_->unread_guidelines : workspace_->unread_other)
            .push_back(failed_document->second);
    } else {
        // Without a document to blame, reading the same lists again would fail again.
        workspace_->unread_guidelines.insert(workspace_->unread_guidelines.end(), guidelines.begin(), guidelines.end());
        workspace_->unread_other.insert(workspace_->unread_other.end(), others.begin(), others.end());
        guidelines.clear();
        others.clear();
    }
    const workspace_store::Workspace& saved = *workspace_->opening;
    if (guidelines.empty() && others.empty()) {
        // Nothing is left to read: the window shows no documents, and the banner what was saved.
        reset_documents();
        if (const auto topic = guideline_topic_of(saved)) {
            update_topic_banner(qstring(topic->title), qstring(topic->details), qstring(saved.other_overview));
        }
        return true;
    }
    // The saved overviews still describe the lists, which keep the unread documents.
    documents_.restore(guidelines, others, guideline_topic_of(saved), other_topic_of(saved));
    return true;
}

void VeltarisApp::forget_read_documents()
{
    if (!workspace_) {
        return;
    }
    for (const auto& [listed, unread] : {std::pair{&loaded_files, &workspace_->unread_guidelines},
                                         std::pair{&other_files, &workspace_->unread_other}}) {
        std::erase_if(*unread, [listed](const std::string& path) {
            return std::find(listed->begin(), listed->end(), path) != listed->end();
        });
    }
}

void VeltarisApp::settle_opening()
{
    // A processing started again for the documents left to read settles it when it ends.
    if (!workspace_ || !workspace_->opening || documents_.processing()) {
        return;
    }
    quiet_processing_ = false;
    const workspace_store::Workspace workspace = std::move(*workspace_->opening);
    workspace_->opening.reset();
    update_sidebar_file_list();
    update_sidebar_other_list();

    for (const AnalysisPane& analysis : analysis_panes()) {
        const auto saved = workspace.panes.find(pane_key(analysis.pane));
        if (saved == workspace.panes.end()) {
            continue;
        }
        analysis.pane->set_pieces({TextPiece{kept_answer_heading(saved->second) + qstring(saved->second.note), false},
                                   TextPiece{qstring(saved->second.text), true}});
        reset_search_bar(analysis.pane);
        analysis.export_button->setEnabled(true);
        workspace_->panes.insert(*saved);
    }
    const QString block = text(texts::answer_block);
    const qsizetype at = block.indexOf(QStringLiteral("%1"));
    for (const workspace_store::ChatTurn& turn : workspace.chat) {
        chat_log_.append(text(texts::question_line).arg(qstring(turn.question)));
        if (!turn.answer.note.empty()) {
            chat_log_.append(qstring(turn.answer.note));
        }
        const ChatLog::PendingId id = chat_log_.append_pending(QString());
        chat_log_.settle_answer(id, block.left(at) + kept_answer_heading(turn.answer), qstring(turn.answer.text),
                                block.mid(at + 2));
        workspace_->chat.push_back(turn);
    }
    show_chat();
    if (workspace_->store_read_only) {
        set_status(text(workspace_texts::status_store_read_only));
    } else if (!workspace_->lock && workspace_->store) {
        set_status(text(workspace_texts::status_read_only));
    } else if (!workspace.guideline_files.empty() || !workspace.other_files.empty()) {
        set_status(text(workspace_texts::status_restored).arg(shown_name(qstring(workspace.name))));
    }
}

QString VeltarisApp::kept_answer_heading(const workspace_store::SavedAnswer& answer) const
{
    QString heading;
    for (const workspace_store::DocumentMark& mark : answer.documents) {
        const document_processor::DocumentStats* now = nullptr;
        for (const auto* records : {&doc_stats, &other_stats}) {
            for (const auto& record : *records) {
                if (record.filepath == mark.path) {
                    now = &record;
                }
            }
        }
        if (now == nullptr || text_hash(now->text) != mark.text_hash) {
            heading = text(workspace_texts::documents_changed);
            break;
        }
    }
    const QString made = QDateTime::fromSecsSinceEpoch(answer.made_at).toString(QStringLiteral("dd/MM/yyyy hh:mm"));
    return heading + text(workspace_texts::answer_heading).arg(made, qstring(answer.model));
}

void VeltarisApp::add_unread_document_rows(DocumentSet set)
{
    if (!workspace_) {
        return;
    }
    const bool guidelines = set == DocumentSet::guidelines;
    ScrollableFrame* list = guidelines ? files_scroll_frame : other_scroll_frame;
    for (const std::string& path : guidelines ? workspace_->unread_guidelines : workspace_->unread_other) {
        const QFileInfo file(qstring(path));
        const QString name = file.fileName();
        const bool present = file.exists();
        QFrame* row = list->add_row();
        auto* layout = new QGridLayout(row);
        layout->setContentsMargins(0, 3, 0, 3);
        layout->setColumnStretch(0, 1);
        auto* label = new QLabel(
            text(present ? workspace_texts::unread_document : workspace_texts::missing_document).arg(shown_name(name)),
            row);
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setFont(theme::font(11));
        theme::set_text_color(label, QColor(0xF8, 0x71, 0x71));
        layout->addWidget(label, 0, 0);
        auto* remove_button = new QPushButton(QStringLiteral("✕"), row);
        remove_button->setFixedSize(24, 24);
        remove_button->setObjectName(QStringLiteral("remove_button"));
        remove_button->setAccessibleName(
            text(present ? workspace_texts::remove_unread_name : workspace_texts::remove_missing_name).arg(name));
        remove_button->setEnabled(!controls_locked());
        layout->addWidget(remove_button, 0, 1);
        connect(remove_button, &QPushButton::clicked, this, [this, path, set] {
            if (controls_locked()) {
                return;
            }
            std::erase(set == DocumentSet::guidelines ? workspace_->unread_guidelines : workspace_->unread_other, path);
            rebuild_document_list(set);
            note_workspace_change();
        });
    }
}

void VeltarisApp::note_workspace_change()
{
    if (workspace_ && workspace_->saving()) {
        workspace_->save_timer->start();
    }
}

bool VeltarisApp::save_workspace_now()
{
    if (!workspace_) {
        return true;
    }
    workspace_->save_timer->stop();
    if (!workspace_->saving()) {
        return true;
    }
    workspace_store::Workspace workspace;
    workspace.id = workspace_->id;
    workspace.name = workspace_->name;
    workspace.changed_at = now_seconds();
    workspace.guideline_files = saved_list(loaded_files, workspace_->unread_guidelines);
    workspace.other_files = saved_list(other_files, workspace_->unread_other);
    workspace.panes = workspace_->panes;
    workspace.chat = workspace_->chat;
    // A title still waiting for the service describes nothing worth keeping.
    if (!is_placeholder_title(topic_title_label->text())) {
        workspace.topic_title = topic_title_label->text().toStdString();
        workspace.guidelines_overview = doc_summaries_text.toStdString();
    }
    workspace.other_overview = other_summaries_text.toStdString();
    try {
        workspace_->store->save(workspace);
    } catch (const workspace_store::StorageError& failure) {
        tell_save_failure(failure);
        return false;
    }
    if (workspace_->failure_told) {
        set_status(text(workspace_texts::status_saved_again));
    }
    workspace_->failure_told = false;
    return true;
}

void VeltarisApp::tell_save_failure(const workspace_store::StorageError& failure)
{
    const QString said = text(workspace_texts::save_failed_text).arg(QString::fromStdString(failure.reason()));
    set_status(said);
    if (!workspace_->failure_told) {
        workspace_->failure_told = true;
        desktop_.show_warning(this, text(workspace_texts::save_failed_title), said);
    }
}

bool VeltarisApp::close_workspace()
{
    if (!workspace_) {
        return true;
    }
    while (!save_workspace_now()) {
        const int choice = desktop_.ask_choice(
            this, text(workspace_texts::save_failed_title), text(workspace_texts::close_unsaved_question),
            {text(workspace_texts::close_retry), text(workspace_texts::close_discard),
             text(workspace_texts::close_cancel)});
        if (choice == 1) {
            // Closed as chosen: nothing more is tried for this window.
            workspace_->lock.reset();
            return true;
        }
        if (choice != 0) {
            return false;
        }
    }
    if (workspace_->store && !workspace_->store_read_only) {
        workspace_->store->checkpoint();
    }
    return true;
}

void VeltarisApp::remember_answer(TextPane* pane, const ai_engine::TextOutcome& outcome, const QString& note)
{
    if (!workspace_) {
        return;
    }
    if (!outcome.holds_answer()) {
        forget_pane_answer(pane);
        return;
    }
    workspace_->panes[pane_key(pane)] = {outcome.text, model_menu->value().toStdString(), now_seconds(),
                                         marks_of(pane == references_textbox ? other_stats : doc_stats),
                                         note.toStdString()};
    note_workspace_change();
}

void VeltarisApp::forget_pane_answer(TextPane* pane)
{
    if (workspace_) {
        workspace_->panes.erase(pane_key(pane));
        note_workspace_change();
    }
}

void VeltarisApp::remember_chat_answer(const QString& question, const ai_engine::TextOutcome& outcome,
                                       const QString& note)
{
    if (!workspace_ || !outcome.holds_answer()) {
        return;
    }
    workspace_->chat.push_back(
        {question.toStdString(),
         {outcome.text, model_menu->value().toStdString(), now_seconds(), marks_of(doc_stats), note.toStdString()}});
    note_workspace_change();
}

void VeltarisApp::forget_chat_answers()
{
    if (workspace_) {
        workspace_->chat.clear();
        note_workspace_change();
    }
}

void VeltarisApp::forget_pane_answers()
{
    if (workspace_) {
        workspace_->panes.clear();
        note_workspace_change();
    }
}

void VeltarisApp::update_window_title()
{
    setWindowTitle(
        text(workspace_texts::window_title).arg(text(texts::window_title), shown_name(qstring(workspace_->name))));
}
