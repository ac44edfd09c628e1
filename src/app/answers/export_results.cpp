#include <algorithm>

#include <QDateTime>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include "app/answers/export_formats.h"
#include "app/frame/background.h"
#include "app/frame/desktop.h"
#include "app/frame/texts.h"
#include "app/frame/veltaris_app.h"

namespace {

// The bar's steps, as the worker counts the rendering.
constexpr int bar_steps = 1000;
// Ten updates a second at most: the worker counts every part and page, the window looks at the counts.
constexpr int progress_interval_ms = 100;

}  // namespace

void VeltarisApp::export_results(const QString& content, const QString& default_name, const QString& title, bool answer)
{
    if (content.trimmed().isEmpty()) {
        return;
    }
    const std::optional<QString> path = desktop_.choose_file_to_save(
        this, QString::fromUtf8(texts::export_title), QString::fromUtf8(texts::export_suffix), default_name,
        {{QString::fromUtf8(texts::filter_markdown), QStringLiteral("*.md")},
         {QString::fromUtf8(texts::filter_text), QStringLiteral("*.txt")},
         {QString::fromUtf8(texts::filter_html), QStringLiteral("*.html")},
         {QString::fromUtf8(texts::filter_pdf_export), QStringLiteral("*.pdf")}});
    if (!path) {
        return;
    }
    // The format follows the extension, which the dialog takes from the chosen filter when none is typed.
    const QString suffix = QFileInfo(*path).suffix().toLower();
    // Rendering and printing a long answer take seconds: they run on a worker, in a document of its
    // own, while the window stays free.
    run_export([path = *path, suffix, content, title, answer,
                exported_at = QDateTime::currentDateTime()](ExportProgress& progress) {
        const std::vector<TextPiece> pieces{{content, answer}};
        if (suffix == QLatin1String("html") || suffix == QLatin1String("htm")) {
            return write_html_file(path, pieces, title, progress);
        }
        if (suffix == QLatin1String("pdf")) {
            return write_pdf_file(path, pieces, title, exported_at, progress);
        }
        return write_text_file(path, content, progress);
    });
}

void VeltarisApp::run_export(std::function<ExportOutcome(ExportProgress&)> write)
{
    auto progress = std::make_shared<ExportProgress>();
    running_exports_.push_back(progress);
    show_export_status(QString::fromUtf8(texts::status_exporting));
    if (export_progress_timer_ == nullptr) {
        export_progress_timer_ = new QTimer(this);
        export_progress_timer_->setInterval(progress_interval_ms);
        connect(export_progress_timer_, &QTimer::timeout, this, &VeltarisApp::show_export_progress);
    }
    export_progress_timer_->start();
    stop_btn->setEnabled(true);
    update_stop_button();
    run_in_qt_background(
        this, background_posts_, [write = std::move(write), progress] { return write(*progress); },
        [this, progress](const ExportOutcome& outcome) {
            end_export(progress);
            switch (outcome.end) {
            case ExportOutcome::End::written:
                show_export_status(QString::fromUtf8(texts::status_exported));
                desktop_.show_information(this, QString::fromUtf8(texts::export_done_title),
                                          QString::fromUtf8(texts::export_done_text));
                break;
            case ExportOutcome::End::stopped:
                show_export_status(QString::fromUtf8(texts::status_export_stopped));
                break;
            case ExportOutcome::End::failed:
                show_export_status(QString::fromUtf8(texts::status_export_failed));
                desktop_.show_error(this, QString::fromUtf8(texts::export_failed_title),
                                    QString::fromUtf8(texts::export_failed_text).arg(outcome.failure));
                break;
            }
        });
}

void VeltarisApp::stop_running_exports()
{
    for (const auto& progress : running_exports_) {
        progress->stop = true;
    }
}

bool VeltarisApp::another_operation_running() const
{
    return controls_locked() || stop_operation_ || !running_replies_.empty();
}

// An analysis, a question or a loading under way owns the status line, its bar and the stop button:
// an export beside it says nothing there, so that the window does not look idle while the other
// still runs.
void VeltarisApp::show_export_status(const QString& text)
{
    if (!another_operation_running()) {
        set_status(text);
    }
}

void VeltarisApp::show_export_progress()
{
    if (running_exports_.empty() || running_exports_.back()->stop || another_operation_running()) {
        return;
    }
    const ExportProgress& progress = *running_exports_.back();
    if (const int pages = progress.pages_printed; pages > 0) {
        // How many pages there will be is not known: the bar shows activity, the line the count.
        set_status(QString::fromUtf8(texts::status_exporting_pages).arg(pages), true);
        return;
    }
    status_label->setText(QString::fromUtf8(texts::status_exporting));
    if (progress_bar->maximum() != bar_steps) {
        progress_bar->setRange(0, bar_steps);
    }
    progress_bar->setValue(std::clamp(progress.rendered.load(), 0, bar_steps));
}

void VeltarisApp::end_export(const std::shared_ptr<ExportProgress>& progress)
{
    running_exports_.erase(std::remove(running_exports_.begin(), running_exports_.end(), progress),
                           running_exports_.end());
    if (running_exports_.empty()) {
        export_progress_timer_->stop();
    }
    update_stop_button();
}
