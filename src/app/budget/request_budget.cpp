#include <algorithm>

#include <QAbstractItemView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include "app/frame/desktop.h"
#include "app/frame/texts.h"
#include "app/frame/theme.h"
#include "app/frame/veltaris_app.h"
#include "app/widgets/grouped_number.h"
#include "app/widgets/option_menu.h"
#include "config_manager/config_manager.h"
#include "passages/page_choice.h"
#include "passages/token_estimate.h"

namespace {

QString text(const char* utf8_text) { return QString::fromUtf8(utf8_text); }

}  // namespace

long long VeltarisApp::request_token_budget(const QString& model) const
{
    const long long input_limit = model_token_limit(model);
    const std::string name = model.toStdString();
    const auto budget = config_->request_token_budget.value_or(
        config_->per_minute_token_limit(name).value_or(input_limit));
    // No request may carry more than the model reads, whatever was typed.
    return std::min(budget, input_limit);
}

QWidget* VeltarisApp::create_request_budget_setting(QWidget* parent)
{
    auto* row = new QFrame(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto* label = new QLabel(text(texts::request_budget_label), row);
    label->setFont(theme::font(12));
    request_budget_menu = new QComboBox(row);
    request_budget_menu->setObjectName(QStringLiteral("request_budget_menu"));
    request_budget_menu->setEditable(true);
    request_budget_menu->setInsertPolicy(QComboBox::NoInsert);
    request_budget_menu->addItem(text(texts::request_budget_automatic));
    request_budget_menu->setAccessibleName(text(texts::request_budget_label));
    request_budget_menu->lineEdit()->setAccessibleName(text(texts::request_budget_label));
    request_budget_menu->view()->setAccessibleName(text(texts::request_budget_label));
    label->setBuddy(request_budget_menu);
    const auto& typed = config_->request_token_budget;
    request_budget_menu->setEditText(typed ? grouped_number(*typed) : text(texts::request_budget_automatic));
    layout->addWidget(label);
    layout->addWidget(request_budget_menu, 1);
    connect(request_budget_menu->lineEdit(), &QLineEdit::editingFinished, this,
            &VeltarisApp::apply_request_budget_text);
    connect(request_budget_menu, &QComboBox::activated, this, &VeltarisApp::apply_request_budget_text);
    return row;
}

void VeltarisApp::apply_request_budget_text()
{
    const auto parsed = config_manager::parse_request_token_budget(request_budget_menu->currentText().toStdString());
    const auto current = config_->request_token_budget;
    if (!parsed.valid) {
        request_budget_menu->setEditText(current ? grouped_number(*current) : text(texts::request_budget_automatic));
        desktop_.show_warning(this, text(texts::request_budget_label), text(texts::request_budget_invalid_text));
        return;
    }
    request_budget_menu->setEditText(parsed.tokens ? grouped_number(*parsed.tokens)
                                                   : text(texts::request_budget_automatic));
    if (parsed.tokens == current) {
        return;
    }
    config_->request_token_budget = parsed.tokens;
    config_manager::save_config_file(*config_);
}

void VeltarisApp::learn_per_minute_limit(const ai_engine::TextOutcome& outcome, const QString& model,
                                         std::function<void()> retry)
{
    if (!outcome.per_minute_input_limit) {
        return;
    }
    const std::string name = model.toStdString();
    const long long limit = *outcome.per_minute_input_limit;
    if (config_->per_minute_token_limit(name) == limit) {
        return;
    }
    config_->set_per_minute_token_limit(name, limit);
    config_manager::save_config_file(*config_);
    desktop_.show_information(this, text(texts::per_minute_limit_title), text(texts::per_minute_limit_text));
    if (retry
        && desktop_.ask_yes_no(
            this, text(texts::per_minute_limit_title),
            text(texts::per_minute_retry_question).arg(grouped_number(request_token_budget(model))))) {
        retry_after_cooldown_ = std::move(retry);
    }
}

void VeltarisApp::run_retry_after_cooldown()
{
    if (retry_after_cooldown_ && !cooldown_active) {
        auto retry = std::move(retry_after_cooldown_);
        retry_after_cooldown_ = nullptr;
        retry();
    }
}

const passages::PageIndex& VeltarisApp::pages_of(bool guidelines)
{
    IndexedPages& pages = guidelines ? lg_pages_ : other_pages_;
    const std::string& corpus = guidelines ? corpus_text : other_corpus_text;
    // A set read before the index was kept with it is indexed now.
    if (!pages.index || pages.corpus_bytes != corpus.size()) {
        pages = {std::make_shared<const passages::PageIndex>(
                     passages::split_documents(guidelines ? doc_stats : other_stats)),
                 corpus.size()};
    }
    return *pages.index;
}

std::optional<VeltarisApp::SentCorpus> VeltarisApp::corpus_within_budget(bool guidelines, const std::string& query,
                                                                         long long other_request_tokens,
                                                                         const QString& model)
{
    const std::string& corpus = guidelines ? corpus_text : other_corpus_text;
    const CorpusTokens tokens = tokens_of(corpus, guidelines ? lg_tokens_ : other_tokens_);
    const long long allowance = request_token_budget(model) - other_request_tokens;
    if (tokens.count <= allowance) {
        return SentCorpus{corpus, {}};
    }
    // Pages are measured by the estimate; where the service counted more tokens than estimated, the
    // allowance shrinks in the same proportion.
    const long long estimate = passages::estimated_tokens(corpus);
    const long long page_allowance = !tokens.estimated && tokens.count > estimate ? allowance * estimate / tokens.count
                                                                                  : allowance;
    const passages::PageIndex& index = pages_of(guidelines);
    // A corpus without the records of its documents cannot be cut; it goes, or is refused, whole.
    if (index.pages().empty()) {
        return corpus_fits_model(corpus, guidelines ? lg_tokens_ : other_tokens_, model)
                   ? std::optional<SentCorpus>(SentCorpus{corpus, {}})
                   : std::nullopt;
    }
    passages::PageChoice choice = passages::choose_pages(index, query, page_allowance);
    if (choice.pages.empty()) {
        desktop_.show_warning(
            this, text(texts::corpus_too_large_title),
            text(texts::corpus_too_large_text).arg(grouped_number(tokens.count), grouped_number(allowance), model));
        return std::nullopt;
    }
    std::vector<std::string> filenames;
    for (const auto& document : guidelines ? doc_stats : other_stats) {
        filenames.push_back(document.filename);
    }
    const QString pages_line =
        text(texts::chosen_pages_line)
            .arg(choice.pages.size())
            .arg(index.pages().size())
            .arg(QString::fromStdString(passages::chosen_pages_list(index.pages(), choice.pages, filenames)));
    return SentCorpus{std::move(choice.corpus), pages_line};
}

namespace {

// The instructions and prompt of one request are a few thousand characters; this leaves room to spare.
constexpr long long prompt_tokens = 2'000;

}  // namespace

long long VeltarisApp::question_request_tokens(const std::string& question)
{
    return prompt_tokens + passages::estimated_tokens(question);
}

long long VeltarisApp::references_request_tokens(const std::string& topic)
{
    // The prompt names the topic twice.
    return prompt_tokens + 2 * passages::estimated_tokens(topic);
}
