#include <QLabel>
#include <QLineEdit>

#include "ai_engine/ai_engine.h"
#include "app/frame/background.h"
#include "app/frame/desktop.h"
#include "app/widgets/grouped_number.h"
#include "app/widgets/option_menu.h"
#include "app/frame/texts.h"
#include "app/frame/veltaris_app.h"
#include "common/utf8.h"

namespace {

// What the service's limit is for both current models, when it cannot be asked.
constexpr long long fallback_token_limit = 1'048'576;

// About four characters make a token in the languages of the documents.
long long estimated_tokens(const std::string& corpus) { return static_cast<long long>((utf8::length(corpus) + 3) / 4); }

}  // namespace

VeltarisApp::CorpusTokens VeltarisApp::tokens_of(const std::string& corpus, const CorpusTokens& known)
{
    // A corpus changed since the count, by a processing still under way, is estimated afresh.
    if (known.corpus_bytes == corpus.size()) {
        return known;
    }
    return {corpus.size(), estimated_tokens(corpus), !corpus.empty()};
}

long long VeltarisApp::model_token_limit(const QString& model) const
{
    const auto known = model_token_limits_.find(model.toStdString());
    return known == model_token_limits_.end() ? fallback_token_limit : known->second;
}

void VeltarisApp::count_corpus_tokens(bool ask_service)
{
    const int sequence = ++token_count_sequence_;
    lg_tokens_ = tokens_of(corpus_text, {});
    other_tokens_ = tokens_of(other_corpus_text, {});
    show_corpus_tokens();

    const std::string api_key = api_key_entry->text().trimmed().toStdString();
    if (api_key.empty() || !ask_service) {
        return;
    }
    const std::string model = model_menu->value().toStdString();
    for (CorpusTokens* tokens : {&lg_tokens_, &other_tokens_}) {
        const std::string& corpus = tokens == &lg_tokens_ ? corpus_text : other_corpus_text;
        if (corpus.empty()) {
            continue;
        }
        ++token_requests_running_;
        run_in_background(
            this, background_posts_,
            [api_key, model, corpus] { return ai_engine::count_tokens(api_key, model, corpus); },
            [this, sequence, tokens](std::optional<long long> count) {
                --token_requests_running_;
                if (sequence != token_count_sequence_ || !count) {
                    return;
                }
                tokens->count = *count;
                tokens->estimated = false;
                show_corpus_tokens();
            });
    }
    if (!model_token_limits_.contains(model)) {
        ++token_requests_running_;
        run_in_background(
            this, background_posts_, [api_key, model] { return ai_engine::get_input_token_limit(api_key, model); },
            [this, model](std::optional<long long> limit) {
                --token_requests_running_;
                // A failed answer is asked again with the next corpus; until then the common limit stands.
                if (limit) {
                    model_token_limits_[model] = *limit;
                    show_corpus_tokens();
                }
            });
    }
}

void VeltarisApp::show_corpus_tokens()
{
    if (loaded_files.empty() && other_files.empty()) {
        corpus_tokens_lbl->clear();
        return;
    }
    const auto shown = [](const CorpusTokens& tokens) {
        return (tokens.estimated ? QString::fromUtf8(texts::estimated_mark) : QString()) + grouped_number(tokens.count);
    };
    corpus_tokens_lbl->setText(
        QString::fromUtf8(texts::corpus_tokens)
            .arg(shown(lg_tokens_), shown(other_tokens_), grouped_number(model_token_limit(model_menu->value()))));
}

bool VeltarisApp::corpus_fits_model(const std::string& corpus, const CorpusTokens& known, const QString& model)
{
    const long long count = tokens_of(corpus, known).count;
    const long long limit = model_token_limit(model);
    if (count <= limit) {
        return true;
    }
    desktop_.show_warning(
        this, QString::fromUtf8(texts::corpus_too_large_title),
        QString::fromUtf8(texts::corpus_too_large_text).arg(grouped_number(count), grouped_number(limit), model));
    return false;
}
