#pragma once

#include <atomic>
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
// the UI thread, always through a PostingGate that its receiver closes when it goes: a worker may
// outlive the window it works for (the program ends without waiting for workers, and tests close
// windows while requests still run).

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

// The workers started by the functions below that have not ended yet, what they captured freed.
// The program does not wait for them; a test that ends its process normally waits for none to be left.
inline std::atomic<int> running_workers{0};

// Runs `work` as a worker, and counts it among the running ones until it and what it captured are gone.
template <typename Work>
void run_counted(Work& work)
{
    {
        Work task = std::move(work);
        task();
    }
    --running_workers;
}

// Runs `work` on a new thread that is never joined and does not keep the process alive.
template <typename Work>
void run_detached(Work work)
{
    ++running_workers;
    std::thread([work = std::move(work)]() mutable {
        yield_priority_to_the_ui();
        run_counted(work);
    }).detach();
}

// Posts only while the receiver is open; its destructor closes it. Posts made before are dropped
// with the receiver.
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
        gate->post(receiver,
                   [done = std::move(done), result = std::move(result)]() mutable { done(std::move(result)); });
    };
}

// Runs `work` in the background, then `done(result)` on the UI thread, unless the receiver closed
// `gate` meanwhile.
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
    ++running_workers;
    QThread* thread = QThread::create(
        [task = posting_through(receiver, std::move(gate), std::move(work), std::move(done))]() mutable {
            yield_priority_to_the_ui();
            run_counted(task);
        });
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}
