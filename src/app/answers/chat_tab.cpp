#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ai_engine/ai_engine.h"
#include "app/frame/background.h"
#include "app/frame/desktop.h"
#include "app/widgets/text_pane.h"
#include "app/frame/texts.h"
#include "app/frame/theme.h"
#include "app/frame/veltaris_app.h"

namespace {

QString text(const char* utf8_text) { return QString::fromUtf8(utf8_text); }

}  // namespace

void VeltarisApp::setup_qa_tab()
{
    QWidget* page = tab_page(6);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(10);

    auto* introduction = new QLabel(text(texts::chat_intro), page);
    introduction->setFont(theme::font(12));
    layout->addWidget(introduction, 0, Qt::AlignLeft);

    chat_history = new TextPane(page);
    chat_history->setObjectName(QStringLiteral("chat_history"));
    chat_history->setFont(theme::font(13));
    chat_history->set_accessible_name(text(texts::chat_pane_name));
    // The chat always scrolls to its end, which makes Qt lay out all of it at once.
    chat_history->set_render_limit(1'000'000);
    layout->addWidget(chat_history, 1);

    auto* input = new QFrame(page);
    auto* input_layout = new QHBoxLayout(input);
    input_layout->setContentsMargins(0, 0, 0, 0);
    input_layout->setSpacing(0);
    question_entry = new QLineEdit(input);
    question_entry->setObjectName(QStringLiteral("question_entry"));
    question_entry->setPlaceholderText(text(texts::question_placeholder));
    question_entry->setAccessibleName(text(texts::question_entry_name));
    input_layout->addWidget(question_entry, 1);
    input_layout->addSpacing(10);
    send_btn = new QPushButton(text(texts::send_button), input);
    send_btn->setObjectName(QStringLiteral("send_btn"));
    send_btn->setFixedWidth(80);
    input_layout->addWidget(send_btn);
    input_layout->addSpacing(5);
    clear_chat_btn = new QPushButton(text(texts::clear_chat_button), input);
    clear_chat_btn->setObjectName(QStringLiteral("clear_chat_btn"));
    clear_chat_btn->setFixedWidth(60);
    theme::set_button_colors(clear_chat_btn, QStringLiteral("#D32F2F"), QStringLiteral("#B71C1C"));
    input_layout->addWidget(clear_chat_btn);
    input_layout->addSpacing(10);
    make_answer_pane(chat_history, input, input_layout, text(texts::tab_qa));
    layout->addWidget(input);

    show_chat();
    connect(send_btn, &QPushButton::clicked, this, &VeltarisApp::send_question);
    connect(question_entry, &QLineEdit::returnPressed, this, &VeltarisApp::send_question);
    connect(clear_chat_btn, &QPushButton::clicked, this, &VeltarisApp::clear_chat);
}

void VeltarisApp::send_question()
{
    const QString question = question_entry->text().trimmed();
    if (question.isEmpty()) {
        return;
    }
    const auto access = check_api_and_corpus();
    if (!access) {
        return;
    }
    auto sent = corpus_within_budget(true, question.toStdString(), question_request_tokens(question.toStdString()),
                                     access->model);
    if (!sent) {
        return;
    }
    chat_log_.append(text(texts::question_line).arg(question));
    if (!sent->pages_line.isEmpty()) {
        chat_log_.append(sent->pages_line);
    }
    const ChatLog::PendingId waiting_line = chat_log_.append_pending(text(texts::chat_waiting_line));
    show_chat();
    question_entry->clear();
    register_api_call();
    set_status(text(texts::status_question_running), true);
    disable_all_controls();

    start_streamed_request(
        [api_key = access->api_key.toStdString(), model = access->model.toStdString(), corpus = std::move(sent->corpus),
         question = question.toStdString(), only_drugs = only_drugs_var](const ai_engine::AnswerStream& stream) {
            return ai_engine::ask_custom_question(api_key, model, corpus, question, only_drugs, stream);
        },
        [this, waiting_line](const QString& so_far) {
            const QString line = text(texts::answer_so_far);
            const qsizetype at = line.indexOf(QStringLiteral("%1"));
            chat_log_.update_pending_answer(waiting_line, line.left(at), so_far, line.mid(at + 2));
            show_text_so_far(chat_history, chat_log_.pieces());
        },
        [this, waiting_line, question, model = access->model,
         pages_line = sent->pages_line](const ai_engine::TextOutcome& outcome) {
            const QString answer = QString::fromStdString(outcome.text);
            handle_api_response_check(outcome.kind);
            learn_per_minute_limit(outcome, model, [this, question] {
                question_entry->setText(question);
                send_question();
            });
            if (outcome.holds_answer()) {
                const QString block = text(texts::answer_block);
                const qsizetype at = block.indexOf(QStringLiteral("%1"));
                chat_log_.settle_answer(waiting_line, block.left(at), answer, block.mid(at + 2));
                remember_chat_answer(question, outcome, pages_line);
            } else {
                chat_log_.settle(waiting_line, text(texts::answer_block).arg(answer));
            }
            show_chat();
            enable_all_controls();
            set_status(text(outcome.kind == ai_engine::ResultKind::stopped ? texts::status_request_stopped
                                                                           : texts::status_question_done));
        });
}

void VeltarisApp::clear_chat()
{
    if (desktop_.ask_yes_no(this, text(texts::clear_chat_title), text(texts::clear_chat_question))) {
        chat_log_.clear();
        show_chat();
        forget_chat_answers();
    }
}

void VeltarisApp::show_chat()
{
    // Giving the pane the whole log is what keeps it equal to the log, wherever an answer landed;
    // the pane renders again only from where the log changed.
    chat_history->set_pieces(chat_log_.pieces());
    chat_history->scroll_to_end();
}
