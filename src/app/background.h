#pragma once

#include <thread>
#include <utility>

#include <QMetaObject>
#include <QObject>

// Runs `work` on a new detached thread and posts `done(result)` to the thread of `receiver`.
// The worker gets only what `work` captured (copies taken on the UI thread) and touches no widget;
// `receiver` must outlive the worker (the window lives until the process ends).
template <typename Work, typename Done>
void run_in_background(QObject* receiver, Work work, Done done)
{
    std::thread([receiver, work = std::move(work), done = std::move(done)]() mutable {
        auto result = work();
        QMetaObject::invokeMethod(
            receiver,
            [done = std::move(done), result = std::move(result)]() mutable { done(std::move(result)); },
            Qt::QueuedConnection);
    }).detach();
}
