#pragma once

#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#ifdef __linux__
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

#include <QMetaObject>
#include <QObject>
#include <QThread>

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

// For workers that may outlive their receiver (tests close windows that a background count still
// answers): posts only while the receiver is open; its destructor closes it. Posts made before are
// dropped with the receiver.
class PostingGate final {
public:
    template <typename Call>
    void post(QObject* receiver, Call call)
    {
        const std::lock_guard lock(mutex_);
        if (open_) {
            post_to_ui(receiver, std::move(call));
        }
    }

    void close()
    {
        const std::lock_guard lock(mutex_);
        open_ = false;
    }

private:
    std::mutex mutex_;
    bool open_ = true;
};

// The work of a worker whose result goes to `done` through `gate`.
template <typename Work, typename Done>
auto posting_through(QObject* receiver, std::shared_ptr<PostingGate> gate, Work work, Done done)
{
    return [receiver, gate = std::move(gate), work = std::move(work), done = std::move(done)]() mutable {
        auto result = work();
        gate->post(receiver, [done = std::move(done), result = std::move(result)]() mutable {
            done(std::move(result));
        });
    };
}

// As run_in_background, for a receiver that closes `gate` when it goes.
template <typename Work, typename Done>
void run_in_background(QObject* receiver, std::shared_ptr<PostingGate> gate, Work work, Done done)
{
    run_detached(posting_through(receiver, std::move(gate), std::move(work), std::move(done)));
}

// As run_in_background with a gate, on a thread Qt started: for work with Qt classes that start
// timers of their own, such as a document laid out for printing, which only such a thread may use.
// The thread is not waited for either; it deletes itself once it has ended.
template <typename Work, typename Done>
void run_in_qt_background(QObject* receiver, std::shared_ptr<PostingGate> gate, Work work, Done done)
{
    QThread* thread = QThread::create(
        [task = posting_through(receiver, std::move(gate), std::move(work), std::move(done))]() mutable {
            yield_priority_to_the_ui();
            task();
        });
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}
