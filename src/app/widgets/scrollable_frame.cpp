#include "app/widgets/scrollable_frame.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QUrl>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/frame/theme.h"

ScrollableFrame::ScrollableFrame(const QString& caption, QWidget* parent)
    : QFrame(parent),
      caption_(new QLabel(caption, this)),
      content_(new QWidget),
      rows_layout_(new QVBoxLayout)
{
    theme::set_frame_background(this, theme::entry_background);
    caption_->setAlignment(Qt::AlignCenter);
    caption_->setFont(theme::font(13));

    auto* scroll_area = new QScrollArea(this);
    scroll_area->setWidgetResizable(true);
    scroll_area->setFrameShape(QFrame::NoFrame);
    scroll_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_area->setAccessibleName(caption);
    scroll_area->setWidget(content_);
    content_->setAutoFillBackground(false);
    scroll_area->viewport()->setAutoFillBackground(false);

    rows_layout_->setContentsMargins(4, 0, 4, 0);
    rows_layout_->setSpacing(0);
    rows_layout_->addStretch(1);
    content_->setLayout(rows_layout_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    layout->addWidget(caption_);
    layout->addWidget(scroll_area, 1);
}

QFrame* ScrollableFrame::add_row()
{
    auto* row = new QFrame(content_);
    rows_layout_->insertWidget(rows_layout_->count() - 1, row);
    rows_.push_back(row);
    return row;
}

void ScrollableFrame::clear_rows()
{
    for (QFrame* row : rows_) {
        rows_layout_->removeWidget(row);
        row->hide();
        row->deleteLater();
    }
    rows_.clear();
}

namespace {

QStringList local_files(const QMimeData* data)
{
    QStringList paths;
    if (data != nullptr && data->hasUrls()) {
        for (const QUrl& url : data->urls()) {
            if (url.isLocalFile()) {
                paths << url.toLocalFile();
            }
        }
    }
    return paths;
}

}  // namespace

void ScrollableFrame::accept_file_drops(std::function<void(const QStringList&)> handler)
{
    drop_handler_ = std::move(handler);
    setAcceptDrops(true);
}

void ScrollableFrame::dragEnterEvent(QDragEnterEvent* event)
{
    if (drop_handler_ && !local_files(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
    }
}

void ScrollableFrame::dropEvent(QDropEvent* event)
{
    const QStringList paths = local_files(event->mimeData());
    if (drop_handler_ && !paths.isEmpty()) {
        event->acceptProposedAction();
        drop_handler_(paths);
    }
}
