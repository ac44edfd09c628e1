#include <algorithm>
#include <utility>

#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

#include "app/frame/background.h"
#include "app/answers/streamed_reply.h"
#include "app/widgets/text_pane.h"
#include "app/frame/veltaris_app.h"

namespace {

// Ten redraws a second keep the text moving without making the UI thread redraw per piece.
constexpr int growth_interval_ms = 100;

}  // namespace

void VeltarisApp::start_streamed_request(StreamedRequest request, std::function<void(const QString&)> on_growth,
                                         std::function<void(const ai_engine::TextOutcome&)> done)
{
    auto reply = std::make_shared<StreamedReply>();
    running_replies_.push_back(reply);
    stop_btn->setEnabled(true);
    update_stop_button();

    auto* redraw = new QTimer(this);
    redraw->setInterval(growth_interval_ms);
    connect(redraw, &QTimer::timeout, this, [reply, on_growth = std::move(on_growth)] {
        if (const auto text = reply->take_growth()) {
            on_growth(QString::fromStdString(*text));
        }
    });
    redraw->start();

    run_in_background(
        this, background_posts_, [reply, request = std::move(request)] { return request(reply->stream()); },
        [this, reply, redraw, done = std::move(done)](const ai_engine::TextOutcome& outcome) {
            redraw->stop();
            redraw->deleteLater();
            std::erase(running_replies_, reply);
            update_stop_button();
            if (outcome.total_tokens) {
                register_token_usage(*outcome.total_tokens);
            }
            done(outcome);
        });
}

void VeltarisApp::show_text_so_far(TextPane* pane, std::vector<TextPiece> pieces)
{
    // The view follows the end of the answer, unless the user scrolled up to read.
    QScrollBar* bar = pane->verticalScrollBar();
    const bool following = bar->value() >= bar->maximum();
    const int position = bar->value();
    pane->set_pieces(std::move(pieces));
    if (following) {
        pane->scroll_to_end();
    } else {
        bar->setValue(position);
    }
}

void VeltarisApp::stop_running_requests()
{
    for (const auto& reply : running_replies_) {
        reply->request_stop();
    }
}
