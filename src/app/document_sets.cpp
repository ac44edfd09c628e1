#include <algorithm>
#include <exception>

#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/background.h"
#include "app/desktop.h"
#include "app/option_menu.h"
#include "app/scrollable_frame.h"
#include "app/text_pane.h"
#include "app/texts.h"
#include "app/theme.h"
#include "app/veltaris_app.h"
#include "common/utf8.h"
#include "document_processor/document_processor.h"

struct VeltarisApp::ProcessingOutcome {
    std::vector<std::string> lg_files;     // the paths that were extracted
    std::vector<std::string> other_files;
    bool lg_changed = false;
    bool other_changed = false;
    std::optional<QString> error;          // the failure's message
    bool guidelines_failed = false;
    std::string corpus;
    std::vector<document_processor::DocumentStats> stats;
    std::string other_corpus;
    std::vector<document_processor::DocumentStats> other_stats;
};

namespace {

QString qstring(const std::string& text) { return QString::fromStdString(text); }

QList<FileFilter> dialog_filters(bool with_excel)
{
    QList<FileFilter> filters{
        {QString::fromUtf8(texts::filter_supported),
         with_excel ? QStringLiteral("*.pdf *.docx *.xlsx") : QStringLiteral("*.pdf *.docx")},
        {QString::fromUtf8(texts::filter_pdf), QStringLiteral("*.pdf")},
        {QString::fromUtf8(texts::filter_word), QStringLiteral("*.docx")},
    };
    if (with_excel) {
        filters.append({QString::fromUtf8(texts::filter_excel), QStringLiteral("*.xlsx")});
    }
    return filters;
}

// The dropped files that the set's open dialog would have offered.
QStringList supported_paths(const QStringList& paths, bool with_excel)
{
    QStringList supported;
    for (const QString& path : paths) {
        // Lower-casing lets REPORT.PDF through as well as report.pdf. Files of other types in the
        // same drop are left out without a message.
        const QString suffix = QFileInfo(path).suffix().toLower();
        if (suffix == QLatin1String("pdf") || suffix == QLatin1String("docx")
            || (with_excel && suffix == QLatin1String("xlsx"))) {
            supported << path;
        }
    }
    return supported;
}

// The name shown in a list row: at most 22 characters.
QString short_name(const std::string& filename)
{
    // A name of 21 characters stays whole; from 22 on it becomes 19 characters plus three dots, 22
    // in all. Characters are counted rather than bytes, so accented letters do not shorten a name
    // early.
    if (utf8::length(filename) < 22) {
        return qstring(filename);
    }
    return qstring(std::string(utf8::prefix(filename, 19))) + QStringLiteral("...");
}

}  // namespace

void VeltarisApp::load_documents_dialog()
{
    add_documents(DocumentSet::guidelines,
                  desktop_.choose_files_to_open(this, QString::fromUtf8(texts::open_guidelines_title),
                                                dialog_filters(false)));
}

void VeltarisApp::load_other_documents_dialog()
{
    add_documents(DocumentSet::other, desktop_.choose_files_to_open(
                                          this, QString::fromUtf8(texts::open_other_title), dialog_filters(true)));
}

void VeltarisApp::accept_dropped_documents(DocumentSet set, const QStringList& paths)
{
    // Dropping is adding: not while an operation holds the controls.
    if (!upload_btn->isEnabled()) {
        return;
    }
    // A drop passes no dialog filter, so the types are checked here: xlsx is accepted for the
    // other documents and refused for the guidelines.
    add_documents(set, supported_paths(paths, set == DocumentSet::other));
}

void VeltarisApp::add_documents(DocumentSet set, const QStringList& paths)
{
    std::vector<std::string>& files = set == DocumentSet::guidelines ? loaded_files : other_files;
    bool added = false;
    for (const QString& path : paths) {
        std::string candidate = path.toStdString();
        if (std::find(files.begin(), files.end(), candidate) == files.end()) {
            files.push_back(std::move(candidate));
            added = true;
        }
    }
    if (added) {
        process_loaded_documents();
    }
}

void VeltarisApp::remove_file(const std::string& filepath)
{
    remove_document(DocumentSet::guidelines, filepath);
}

void VeltarisApp::remove_other_file(const std::string& filepath)
{
    remove_document(DocumentSet::other, filepath);
}

void VeltarisApp::remove_document(DocumentSet set, const std::string& filepath)
{
    std::vector<std::string>& files = set == DocumentSet::guidelines ? loaded_files : other_files;
    const auto found = std::find(files.begin(), files.end(), filepath);
    if (found == files.end()) {
        return;
    }
    files.erase(found);
    process_loaded_documents();
}

void VeltarisApp::clear_all_files()
{
    clear_documents(DocumentSet::guidelines);
}

void VeltarisApp::clear_other_files()
{
    clear_documents(DocumentSet::other);
}

void VeltarisApp::clear_documents(DocumentSet set)
{
    const bool guidelines = set == DocumentSet::guidelines;
    if ((guidelines ? loaded_files : other_files).empty()) {
        return;
    }
    if (!desktop_.ask_yes_no(
            this, QString::fromUtf8(guidelines ? texts::clear_guidelines_title : texts::clear_other_title),
            QString::fromUtf8(guidelines ? texts::clear_guidelines_question : texts::clear_other_question))) {
        return;
    }
    if (guidelines) {
        loaded_files.clear();
        processed_lg_files_.clear();
        corpus_text.clear();
        doc_stats.clear();
        doc_summaries_text.clear();
        files_scroll_frame->clear_rows();
    } else {
        other_files.clear();
        processed_other_files_.clear();
        other_corpus_text.clear();
        other_stats.clear();
        other_summaries_text.clear();
        other_scroll_frame->clear_rows();
    }
    process_loaded_documents();
}

void VeltarisApp::reset_documents()
{
    doc_summaries_text.clear();
    other_summaries_text.clear();
    corpus_text.clear();
    other_corpus_text.clear();
    doc_stats.clear();
    other_stats.clear();
    refresh_citation_sources();
    processed_lg_files_.clear();
    processed_other_files_.clear();
    // Otherwise loading the same files again would count as no change and leave this empty banner.
    last_analyzed_lg_files.clear();
    last_analyzed_other_files.clear();
    topic_title_label->setText(QString::fromUtf8(texts::no_documents_title));
    doc_info_label->setText(QString::fromUtf8(texts::doc_info_reset));
    doc_preview_text->set_text(QString::fromUtf8(texts::preview_initial));
    for (const AnalysisPane& analysis : analysis_panes()) {
        update_textbox(analysis.pane, QString::fromUtf8(analysis.placeholder));
    }
    for (const AnalysisPane& analysis : analysis_panes()) {
        analysis.export_button->setEnabled(false);
    }
    files_scroll_frame->clear_rows();
    other_scroll_frame->clear_rows();
    set_status(QString::fromUtf8(texts::status_no_documents));
}

void VeltarisApp::process_loaded_documents()
{
    if (loaded_files.empty() && other_files.empty()) {
        reset_documents();
        return;
    }
    const bool lg_changed = loaded_files != last_analyzed_lg_files;
    const bool other_changed = other_files != last_analyzed_other_files;
    if (lg_changed) {
        topic_title_label->setText(QString::fromUtf8(texts::analysing_title));
        doc_summaries_text = QString::fromUtf8(texts::guidelines_summary_pending);
    }
    if (other_changed) {
        other_summaries_text = QString::fromUtf8(texts::other_summary_pending);
    }
    refresh_preview_with_summaries();
    set_status(QString::fromUtf8(texts::status_extracting), true);
    disable_all_controls();

    run_in_background(
        this,
        [lg_files = loaded_files, other = other_files, lg_changed, other_changed]() {
            ProcessingOutcome outcome;
            outcome.lg_files = lg_files;
            outcome.other_files = other;
            outcome.lg_changed = lg_changed;
            outcome.other_changed = other_changed;
            // Any failure of an extraction, not only a document's own error, must reach the user
            // as a message instead of ending the program.
            try {
                std::tie(outcome.corpus, outcome.stats) = document_processor::process_documents(lg_files);
            } catch (const std::exception& failure) {
                outcome.error = QString::fromUtf8(failure.what());
                outcome.guidelines_failed = true;
                return outcome;
            }
            try {
                std::tie(outcome.other_corpus, outcome.other_stats) = document_processor::process_documents(other);
            } catch (const std::exception& failure) {
                outcome.error = QString::fromUtf8(failure.what());
            }
            return outcome;
        },
        [this](ProcessingOutcome outcome) { on_processing_finished(std::move(outcome)); });
}

void VeltarisApp::on_processing_finished(ProcessingOutcome outcome)
{
    if (outcome.error) {
        // The sets go back to what the lists show, so an unreadable new file does not stay behind
        // invisibly and fail every later change.
        loaded_files = processed_lg_files_;
        other_files = processed_other_files_;
        update_topic_banner(
            QString::fromUtf8(texts::loading_error_title),
            outcome.guidelines_failed ? std::optional(QString::fromUtf8(texts::guidelines_extraction_failed))
                                      : std::nullopt,
            outcome.guidelines_failed ? std::nullopt
                                      : std::optional(QString::fromUtf8(texts::other_extraction_failed)));
        enable_all_controls();
        desktop_.show_error(this, QString::fromUtf8(texts::read_error_title), *outcome.error);
        set_status(QString::fromUtf8(texts::status_loading_failed));
        return;
    }

    corpus_text = std::move(outcome.corpus);
    doc_stats = std::move(outcome.stats);
    other_corpus_text = std::move(outcome.other_corpus);
    other_stats = std::move(outcome.other_stats);
    refresh_citation_sources();
    processed_lg_files_ = outcome.lg_files;
    processed_other_files_ = outcome.other_files;
    update_sidebar_file_list();
    update_sidebar_other_list();
    doc_info_label->setText(QString::fromUtf8(texts::doc_info_counts)
                                .arg(QString::number(loaded_files.size()), QString::number(other_files.size())));

    const LocalTopic local = get_local_fallback_topic();
    std::optional<QString> title;
    std::optional<QString> lg_overview;
    std::optional<QString> other_overview;
    if (outcome.lg_changed) {
        title = local.title;
        lg_overview = local.lg_overview;
    }
    if (outcome.other_changed) {
        other_overview = local.other_overview;
        if (loaded_files.empty() || last_analyzed_lg_files.empty()) {
            title = QString::fromUtf8(texts::other_documents_title);
        }
    }
    update_topic_banner(title, lg_overview, other_overview);
    enable_all_controls();
    set_status(QString::fromUtf8(texts::status_loaded).arg(loaded_files.size() + other_files.size()));

    const QString api_key = api_key_entry->text().trimmed();
    if (!api_key.isEmpty()) {
        start_topic_detection(api_key.toStdString(), model_menu->value().toStdString(), outcome.lg_changed,
                              outcome.other_changed, outcome.lg_files, outcome.other_files);
    }
}

void VeltarisApp::update_sidebar_file_list()
{
    rebuild_document_list(DocumentSet::guidelines);
}

void VeltarisApp::update_sidebar_other_list()
{
    rebuild_document_list(DocumentSet::other);
}

void VeltarisApp::rebuild_document_list(DocumentSet set)
{
    const bool guidelines = set == DocumentSet::guidelines;
    ScrollableFrame* list = guidelines ? files_scroll_frame : other_scroll_frame;
    // One repaint for the whole list instead of one per row.
    list->setUpdatesEnabled(false);
    list->clear_rows();
    for (const auto& record : guidelines ? doc_stats : other_stats) {
        QFrame* row = list->add_row();
        auto* layout = new QGridLayout(row);
        layout->setContentsMargins(0, 3, 0, 3);
        layout->setHorizontalSpacing(0);
        layout->setColumnStretch(0, 1);

        auto* names = new QFrame(row);
        auto* names_layout = new QVBoxLayout(names);
        names_layout->setContentsMargins(0, 0, 0, 0);
        names_layout->setSpacing(0);
        auto* name = new QLabel(short_name(record.filename), names);
        name->setFont(theme::font(12, true));
        const QString date =
            record.pub_date.empty() ? QString::fromUtf8(texts::date_not_detected) : qstring(record.pub_date);
        auto* info = new QLabel(QString::fromUtf8(texts::row_info)
                                    .arg(qstring(record.type), QString::number(record.char_count), date),
                                names);
        info->setFont(theme::font(10));
        theme::set_text_color(info, Qt::gray);
        names_layout->addWidget(name, 0, Qt::AlignLeft);
        names_layout->addWidget(info, 0, Qt::AlignLeft);
        layout->addWidget(names, 0, 0, Qt::AlignLeft);

        auto* open_button = new QPushButton(QStringLiteral("📂"), row);
        open_button->setFixedSize(24, 24);
        open_button->setObjectName(QStringLiteral("open_button"));
        layout->addItem(new QSpacerItem(5, 0, QSizePolicy::Fixed), 0, 1);
        layout->addWidget(open_button, 0, 2);
        auto* remove_button = new QPushButton(QStringLiteral("✕"), row);
        remove_button->setFixedSize(24, 24);
        remove_button->setObjectName(QStringLiteral("remove_button"));
        layout->addItem(new QSpacerItem(5, 0, QSizePolicy::Fixed), 0, 3);
        layout->addWidget(remove_button, 0, 4);

        const std::string filepath = record.filepath;
        connect(open_button, &QPushButton::clicked, this, [this, filepath] { open_original_file(filepath); });
        connect(remove_button, &QPushButton::clicked, this, [this, filepath, guidelines] {
            guidelines ? remove_file(filepath) : remove_other_file(filepath);
        });
    }
    list->setUpdatesEnabled(true);
}

void VeltarisApp::open_original_file(const std::string& filepath)
{
    const QString path = qstring(filepath);
    if (!QFileInfo::exists(path)) {
        desktop_.show_error(this, QString::fromUtf8(texts::file_missing_title),
                            QString::fromUtf8(texts::file_missing_text).arg(path));
        return;
    }
    if (const auto failure = desktop_.open_file(path)) {
        desktop_.show_error(this, QString::fromUtf8(texts::open_failed_title),
                            QString::fromUtf8(texts::open_failed_text).arg(*failure));
    }
}
