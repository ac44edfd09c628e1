#include <QLabel>

#include "ai_engine/ai_engine.h"
#include "ai_engine/overviews.h"
#include "app/frame/background.h"
#include "app/frame/texts.h"
#include "app/frame/veltaris_app.h"

namespace {

// A member of the service's answer as the text to show: texts as they are, other values as compact
// JSON; null or missing counts as not given.
std::optional<QString> shown_member(const nlohmann::ordered_json& object, const char* name)
{
    const auto member = object.find(name);
    if (member == object.end() || member->is_null()) {
        return std::nullopt;
    }
    if (member->is_string()) {
        return QString::fromStdString(member->get<std::string>());
    }
    return QString::fromStdString(member->dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

bool is_object_with(const std::optional<nlohmann::ordered_json>& answer, const char* key)
{
    return answer && answer->is_object() && answer->contains(key);
}

}  // namespace

bool VeltarisApp::is_placeholder_title(const QString& title)
{
    return title == QString::fromUtf8(texts::no_documents_title) || title == QString::fromUtf8(texts::analysing_title)
           || title == QString::fromUtf8(texts::no_guidelines_title);
}

void VeltarisApp::start_topic_detection(const std::string& api_key, const std::string& model, bool lg_changed,
                                        bool other_changed, const std::vector<std::string>& lg_files,
                                        const std::vector<std::string>& other_files_analysed)
{
    // Its answers describe the sets as they are now: once the sets move on (a processing, a reset,
    // a saved key), they are stale and change nothing.
    const DocumentState::Generation generation = documents_.generation();
    // The worker knows the window only as the receiver of its posts, through the gate.
    run_detached([this, posts = background_posts_, generation, api_key, model, lg_changed, other_changed, lg_files,
                  other_files_analysed, lg_stats = doc_stats, other_records = other_stats]() {
        if (lg_changed) {
            if (lg_stats.empty()) {
                posts->post(this, [this, generation] {
                    if (!documents_.take_no_guidelines(generation)) {
                        return;
                    }
                    update_topic_banner(QString::fromUtf8(texts::other_documents_title),
                                        QString::fromUtf8(texts::no_guidelines_loaded), std::nullopt);
                });
            } else if (const auto answer = ai_engine::generate_guidelines_summary_and_title(api_key, model, lg_stats);
                       is_object_with(answer, "topic_title")) {
                const std::optional<QString> title = shown_member(*answer, "topic_title");
                const std::optional<QString> details = answer->contains("lg_details")
                                                           ? shown_member(*answer, "lg_details")
                                                           : QString::fromUtf8(texts::not_detected);
                posts->post(this, [this, generation, title, details, lg_files] {
                    // A member not given leaves what is shown, and that is what the list returns to.
                    if (!documents_.take_guideline_topic(generation, lg_files,
                                                         {title.value_or(topic_title_label->text()).toStdString(),
                                                          details.value_or(doc_summaries_text).toStdString()})) {
                        return;
                    }
                    update_topic_banner(title, details, std::nullopt);
                });
            }
        }
        if (other_changed) {
            if (other_records.empty()) {
                posts->post(this, [this, generation] {
                    if (!documents_.take_no_other_documents(generation)) {
                        return;
                    }
                    update_topic_banner(std::nullopt, std::nullopt, QString::fromUtf8(texts::no_other_loaded));
                });
            } else if (const auto answer = ai_engine::generate_other_docs_summary(api_key, model, other_records);
                       is_object_with(answer, "other_details")) {
                const std::optional<QString> details = shown_member(*answer, "other_details");
                posts->post(this, [this, generation, details, other_files_analysed] {
                    if (!documents_.take_other_topic(generation, other_files_analysed,
                                                     {details.value_or(other_summaries_text).toStdString()})) {
                        return;
                    }
                    std::optional<QString> title;
                    if (is_placeholder_title(topic_title_label->text())) {
                        title = QString::fromUtf8(texts::other_documents_title);
                    }
                    update_topic_banner(title, std::nullopt, details);
                });
            }
        }
    });
}
