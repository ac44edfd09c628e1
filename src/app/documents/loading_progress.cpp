#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include "app/documents/loading_status.h"
#include "app/frame/veltaris_app.h"
#include "document_processor/document_processor.h"

namespace {

// The bar's steps for a measured amount.
constexpr int bar_steps = 1000;
// Ten updates a second at most: the workers count every page, the window looks at the counts.
constexpr int progress_interval_ms = 100;

}  // namespace

void VeltarisApp::set_stoppable_operation(std::function<void()> stop)
{
    stop_operation_ = std::move(stop);
    stop_btn->setEnabled(true);
    update_stop_button();
}

void VeltarisApp::clear_stoppable_operation()
{
    stop_operation_ = nullptr;
    update_stop_button();
}

void VeltarisApp::start_loading_progress(const std::shared_ptr<document_processor::ExtractionProgress>& progress)
{
    loading_progress_ = progress;
    if (!loading_progress_timer_) {
        loading_progress_timer_ = new QTimer(this);
        loading_progress_timer_->setInterval(progress_interval_ms);
        connect(loading_progress_timer_, &QTimer::timeout, this, &VeltarisApp::show_loading_progress);
    }
    loading_progress_timer_->start();
    set_stoppable_operation([progress] { progress->stop = true; });
}

void VeltarisApp::show_loading_progress()
{
    if (!loading_progress_ || loading_progress_->stop) {
        return;
    }
    const auto status = loading_status(loading_progress_->pages_total, loading_progress_->pages_done,
                                       loading_progress_->scanned_total, loading_progress_->scanned_done);
    if (!status) {
        return;
    }
    status_label->setText(status->text);
    if (progress_bar->maximum() != bar_steps) {
        progress_bar->setRange(0, bar_steps);
    }
    progress_bar->setValue(static_cast<int>(status->fraction * bar_steps));
}

void VeltarisApp::end_loading_progress()
{
    if (loading_progress_timer_) {
        loading_progress_timer_->stop();
    }
    loading_progress_.reset();
    clear_stoppable_operation();
}
