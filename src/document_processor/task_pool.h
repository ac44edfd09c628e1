#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace document_processor {

// A fixed set of workers for one extraction: the calling thread is worker 0 while it waits in
// run(), the others are threads of the pool. A worker keeps its number for the pool's whole life,
// so what belongs to one thread (an open PDF, a text recogniser) can be kept per worker between
// tasks and between runs.
class TaskPool {
public:
    using Task = std::function<void(std::size_t worker)>;

    explicit TaskPool(std::size_t workers);
    ~TaskPool();
    TaskPool(const TaskPool&) = delete;
    TaskPool& operator=(const TaskPool&) = delete;

    std::size_t workers() const { return helpers_.size() + 1; }

    // Queues a task; tasks may add tasks. They run in the order they were added.
    void add(Task task);

    // Works on the queue with the other workers until it is empty and no task is running.
    void run();

private:
    void serve(std::size_t worker);
    // Takes the next task and runs it; false when there is none. Called with the lock held.
    bool run_next(std::unique_lock<std::mutex>& lock, std::size_t worker);

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Task> queue_;
    std::size_t running_ = 0;
    bool closing_ = false;
    std::vector<std::jthread> helpers_;
};

}  // namespace document_processor
