#include <exception>
#include <memory>
#include <optional>
#include <string>

#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/documents/date_label.h"
#include "app/widgets/shown_name.h"
#include "app/frame/background.h"
#include "app/frame/desktop.h"
#include "app/widgets/option_menu.h"
#include "app/widgets/scrollable_frame.h"
#include "app/widgets/text_pane.h"
#include "app/frame/texts.h"
#include "app/frame/theme.h"
#include "app/frame/veltaris_app.h"
#include "common/utf8.h"
#include "document_processor/document_processor.h"
#include "passages/page_index.h"

struct VeltarisApp::ProcessingOutcome {
    DocumentState::Processing processing;  // what was extracted, and what had changed
    std::optional<QString> error;          // the failure's message
    // The document that failed, when the failure is one document's: its list (0 guidelines) and path.
    std::optional<std::pair<std::size_t, std::string>> failed_document;
    DocumentState::Extraction extraction;
    citations::Sources sources;  // of the extraction's documents
    std::shared_ptr<const passages::PageIndex> lg_pages;
    std::shared_ptr<const passages::PageIndex> other_pages;
    std::vector<recommendations::Recommendation> recommendations;  // of the guidelines
    bool stopped = false;
    LocalTopic before;  // banner and overviews as they were, for a stop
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
    if (utf8::length(filename) < 22) {
        return qstring(filename);
    }
    return qstring(std::string(utf8::prefix(filename, 19))) + QStringLiteral("...");
}

// Why the recogniser could not read scanned pages of the extraction, when it left any unread.
std::optional<std::string> unread_scans_reason(const DocumentState::Extraction& extraction)
{
    for (const auto* records : {&extraction.stats, &extraction.other_stats}) {
        for (const auto& record : *records) {
            if (record.ocr_unread_pages > 0) {
                return record.ocr_unread_reason;
            }
        }
    }
    return std::nullopt;
}

}  // namespace

void VeltarisApp::load_documents_dialog()
{
    add_documents(
        DocumentSet::guidelines,
        desktop_.choose_files_to_open(this, QString::fromUtf8(texts::open_guidelines_title), dialog_filters(false)));
}

void VeltarisApp::load_other_documents_dialog()
{
    add_documents(DocumentSet::other, desktop_.choose_files_to_open(this, QString::fromUtf8(texts::open_other_title),
                                                                    dialog_filters(true)));
}

void VeltarisApp::accept_dropped_documents(DocumentSet set, const QStringList& paths)
{
    // Dropping is adding: not while an operation holds the controls.
    if (!upload_btn->isEnabled()) {
        return;
    }
    add_documents(set, supported_paths(paths, set == DocumentSet::other));
}

void VeltarisApp::add_documents(DocumentSet set, const QStringList& paths)
{
    // The sets change only while no operation holds the controls, whatever the route.
    if (controls_locked()) {
        return;
    }
    std::vector<std::string> candidates;
    for (const QString& path : paths) {
        candidates.push_back(path.toStdString());
    }
    if (documents_.add(set, candidates)) {
        process_loaded_documents();
    }
}

void VeltarisApp::remove_file(const std::string& filepath) { remove_document(DocumentSet::guidelines, filepath); }

void VeltarisApp::remove_other_file(const std::string& filepath) { remove_document(DocumentSet::other, filepath); }

void VeltarisApp::remove_document(DocumentSet set, const std::string& filepath)
{
    if (!controls_locked() && documents_.remove(set, filepath)) {
        process_loaded_documents();
    }
}

void VeltarisApp::clear_guidelines() { clear_documents(DocumentSet::guidelines); }

void VeltarisApp::clear_other_documents() { clear_documents(DocumentSet::other); }

void VeltarisApp::clear_documents(DocumentSet set)
{
    const bool guidelines = set == DocumentSet::guidelines;
    if (controls_locked() || documents_.files(set).empty()) {
        return;
    }
    if (!desktop_.ask_yes_no(
            this, QString::fromUtf8(guidelines ? texts::clear_guidelines_title : texts::clear_other_title),
            QString::fromUtf8(guidelines ? texts::clear_guidelines_question : texts::clear_other_question))) {
        return;
    }
    documents_.clear(set);
    if (guidelines) {
        doc_summaries_text.clear();
        files_scroll_frame->clear_rows();
    } else {
        other_summaries_text.clear();
        other_scroll_frame->clear_rows();
    }
    process_loaded_documents();
}

void VeltarisApp::reset_documents()
{
    documents_.reset();
    doc_summaries_text.clear();
    other_summaries_text.clear();
    refresh_citation_sources();
    show_recommendations({});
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
    forget_pane_answers();
    count_corpus_tokens(!quiet_processing_);
}

void VeltarisApp::process_loaded_documents()
{
    // One processing at a time: a second one would race the first for the sets.
    if (documents_.processing()) {
        return;
    }
    if (documents_.empty()) {
        reset_documents();
        return;
    }
    DocumentState::Processing processing = documents_.start_processing();
    LocalTopic before{topic_title_label->text(), doc_summaries_text, other_summaries_text};
    if (processing.lg_changed) {
        topic_title_label->setText(QString::fromUtf8(texts::analysing_title));
        doc_summaries_text = QString::fromUtf8(texts::guidelines_summary_pending);
    } else if (processing.lg_restored) {
        topic_title_label->setText(qstring(processing.lg_restored->title));
        doc_summaries_text = qstring(processing.lg_restored->details);
    }
    if (processing.other_changed) {
        other_summaries_text = QString::fromUtf8(texts::other_summary_pending);
    } else if (processing.other_restored) {
        other_summaries_text = qstring(processing.other_restored->details);
    }
    refresh_preview_with_summaries();
    set_status(QString::fromUtf8(texts::status_extracting), true);
    disable_all_controls();
    const auto progress = std::make_shared<document_processor::ExtractionProgress>();
    start_loading_progress(progress);

    run_in_background(
        this, background_posts_,
        [processing = std::move(processing), read = read_document_sets, progress, ocr = ocr_var]() {
            ProcessingOutcome outcome;
            outcome.processing = processing;
            DocumentState::Extraction& extraction = outcome.extraction;
            document_processor::ExtractionOptions options;
            options.ocr = ocr;
            options.progress = progress.get();
            // Any failure of an extraction, not only a document's own error, must reach the user
            // as a message instead of ending the program.
            try {
                auto sets = read({processing.lg_files, processing.other_files}, options);
                std::tie(extraction.corpus, extraction.stats) = std::move(sets.at(0));
                std::tie(extraction.other_corpus, extraction.other_stats) = std::move(sets.at(1));
                outcome.sources = citation_sources_of(extraction.stats, extraction.other_stats);
                outcome.lg_pages = std::make_shared<const passages::PageIndex>(
                    passages::split_documents(extraction.stats));
                outcome.other_pages = std::make_shared<const passages::PageIndex>(
                    passages::split_documents(extraction.other_stats));
                // Read from the text itself, so that a text from the document cache gives them too.
                outcome.recommendations = recommendations::find_all(extraction.stats);
            } catch (const document_processor::ExtractionStopped&) {
                outcome.stopped = true;
            } catch (const document_processor::DocumentSetError& failure) {
                outcome.error = QString::fromUtf8(failure.what());
                outcome.failed_document = {failure.set_index, failure.path};
            } catch (const std::exception& failure) {
                outcome.error = QString::fromUtf8(failure.what());
            }
            return outcome;
        },
        [this, before = std::move(before)](ProcessingOutcome outcome) {
            outcome.before = before;
            on_processing_finished(std::move(outcome));
            settle_opening();
        });
}

void VeltarisApp::tell_of_unread_scans(const std::string& reason)
{
    if (ocr_notice_shown_) {
        return;
    }
    ocr_notice_shown_ = true;
    const QString message = qstring(document_processor::ocr_unavailable_message(reason));
    set_status(message);
    desktop_.show_warning(this, QString::fromUtf8(texts::ocr_unavailable_title), message);
}

void VeltarisApp::on_processing_finished(ProcessingOutcome outcome)
{
    const DocumentState::Processing& processing = outcome.processing;
    end_loading_progress();
    if (outcome.stopped) {
        // As for a failure, without the box and with the banner it had: nothing was read. A workspace
        // being opened keeps its lists instead.
        if (documents_.fail_processing(processing)) {
            if (!keep_unread_documents(processing, std::nullopt)) {
                update_topic_banner(outcome.before.title, outcome.before.lg_overview, outcome.before.other_overview);
            }
            set_status(QString::fromUtf8(texts::status_loading_stopped));
        }
        enable_all_controls();
        return;
    }
    if (outcome.error) {
        if (!documents_.fail_processing(processing)) {
            enable_all_controls();
            return;
        }
        if (keep_unread_documents(processing, outcome.failed_document)) {
            enable_all_controls();
            // The other documents of the workspace are still read; the failing one stays listed.
            if (outcome.failed_document && !documents_.empty()) {
                process_loaded_documents();
            } else {
                set_status(QString::fromUtf8(texts::status_loading_failed));
            }
            desktop_.show_error(this, QString::fromUtf8(texts::read_error_title), *outcome.error);
            return;
        }
        // Neither set has a usable overview now, whichever of them failed.
        update_topic_banner(QString::fromUtf8(texts::loading_error_title),
                            QString::fromUtf8(texts::guidelines_extraction_failed),
                            QString::fromUtf8(texts::other_extraction_failed));
        enable_all_controls();
        desktop_.show_error(this, QString::fromUtf8(texts::read_error_title), *outcome.error);
        set_status(QString::fromUtf8(texts::status_loading_failed));
        return;
    }

    const std::optional<std::string> unread_reason = unread_scans_reason(outcome.extraction);
    if (!documents_.finish_processing(processing, std::move(outcome.extraction))) {
        enable_all_controls();
        return;
    }
    forget_read_documents();
    use_citation_sources(std::move(outcome.sources));
    lg_pages_ = {std::move(outcome.lg_pages), corpus_text.size()};
    other_pages_ = {std::move(outcome.other_pages), other_corpus_text.size()};
    show_recommendations(std::move(outcome.recommendations));
    update_sidebar_file_list();
    update_sidebar_other_list();
    doc_info_label->setText(QString::fromUtf8(texts::doc_info_counts)
                                .arg(QString::number(loaded_files.size()), QString::number(other_files.size())));

    const LocalTopic local = get_local_fallback_topic();
    std::optional<QString> title;
    std::optional<QString> lg_overview;
    std::optional<QString> other_overview;
    if (processing.lg_changed) {
        title = local.title;
        lg_overview = local.lg_overview;
    }
    if (processing.other_changed) {
        other_overview = local.other_overview;
        if (loaded_files.empty() || last_analyzed_lg_files.empty()) {
            title = QString::fromUtf8(texts::other_documents_title);
        }
    }
    update_topic_banner(title, lg_overview, other_overview);
    enable_all_controls();
    set_status(QString::fromUtf8(texts::status_loaded).arg(loaded_files.size() + other_files.size()));
    if (unread_reason) {
        tell_of_unread_scans(*unread_reason);
    }
    count_corpus_tokens(!quiet_processing_);

    const QString api_key = api_key_entry->text().trimmed();
    if (!api_key.isEmpty() && !quiet_processing_) {
        start_topic_detection(api_key.toStdString(), model_menu->value().toStdString(), processing.lg_changed,
                              processing.other_changed, processing.lg_files, processing.other_files);
    }
}

void VeltarisApp::update_sidebar_file_list() { rebuild_document_list(DocumentSet::guidelines); }

void VeltarisApp::update_sidebar_other_list() { rebuild_document_list(DocumentSet::other); }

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
        auto* name = new QLabel(shown_name(short_name(record.filename)), names);
        name->setTextFormat(Qt::PlainText);
        name->setFont(theme::font(12, true));
        auto* info = new QLabel(
            QString::fromUtf8(texts::row_info)
                .arg(qstring(record.type), QString::number(record.char_count), qstring(shown_date(record))),
            names);
        names->setToolTip(
            plain_tooltip(QString::fromUtf8(texts::row_date_tooltip).arg(qstring(date_with_source(record)))));
        info->setTextFormat(Qt::PlainText);
        info->setFont(theme::font(10));
        theme::set_text_color(info, Qt::gray);
        names_layout->addWidget(name, 0, Qt::AlignLeft);
        names_layout->addWidget(info, 0, Qt::AlignLeft);
        layout->addWidget(names, 0, 0, Qt::AlignLeft);

        auto* open_button = new QPushButton(QStringLiteral("📂"), row);
        open_button->setFixedSize(24, 24);
        open_button->setObjectName(QStringLiteral("open_button"));
        open_button->setAccessibleName(QString::fromUtf8(texts::open_row_name).arg(qstring(record.filename)));
        layout->addItem(new QSpacerItem(5, 0, QSizePolicy::Fixed), 0, 1);
        layout->addWidget(open_button, 0, 2);
        auto* remove_button = new QPushButton(QStringLiteral("✕"), row);
        remove_button->setFixedSize(24, 24);
        remove_button->setObjectName(QStringLiteral("remove_button"));
        // A row built while another operation still holds the lock waits for it like the others.
        open_button->setEnabled(!controls_locked());
        remove_button->setEnabled(!controls_locked());
        remove_button->setAccessibleName(QString::fromUtf8(texts::remove_row_name).arg(qstring(record.filename)));
        layout->addItem(new QSpacerItem(5, 0, QSizePolicy::Fixed), 0, 3);
        layout->addWidget(remove_button, 0, 4);

        const std::string filepath = record.filepath;
        connect(open_button, &QPushButton::clicked, this, [this, filepath] { open_original_file(filepath); });
        connect(remove_button, &QPushButton::clicked, this,
                [this, filepath, guidelines] { guidelines ? remove_file(filepath) : remove_other_file(filepath); });
    }
    add_unread_document_rows(set);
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
