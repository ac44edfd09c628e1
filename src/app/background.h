#pragma once

#include <thread>
#include <utility>

#ifdef __linux__
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

#include <QMetaObject>
#include <QObject>

// Background work of the window. A worker gets only what its function captured (copies taken on
// the UI thread) and touches no widget and no member; it hands results back by posting calls to
// the UI thread. `receiver` must outlive the worker: the window lives until the process ends.

// Posts `call` to the event queue of the thread of `receiver`, to run there as soon as it can.
template <typename Call>
void post_to_ui(QObject* receiver, Call call)
{
    QMetaObject::invokeMethod(receiver, std::move(call), Qt::QueuedConnection);
}

// Lowers the calling thread's priority, so that extraction on every core never starves the UI
// thread; threads it starts inherit the lower priority.
inline void yield_priority_to_the_ui()
{
#ifdef __linux__
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10);
#endif
}

// Runs `work` on a new thread that is never joined and does not keep the process alive.
template <typename Work>
void run_detached(Work work)
{
    std::thread([work = std::move(work)]() mutable {
        yield_priority_to_the_ui();
        work();
    }).detach();
}

// Runs `work` in the background, then `done(result)` on the UI thread.
template <typename Work, typename Done>
void run_in_background(QObject* receiver, Work work, Done done)
{
    run_detached([receiver, work = std::move(work), done = std::move(done)]() mutable {
        auto result = work();
        post_to_ui(receiver, [done = std::move(done), result = std::move(result)]() mutable {
            done(std::move(result));
        });
    });
}
