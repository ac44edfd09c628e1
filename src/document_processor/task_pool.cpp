/*
 * Runs queued tasks on the thread that calls run() and on helper threads that sleep on a shared
 * condition variable. One mutex guards the queue, the running count and the closing flag, and is
 * released while a task runs. run() waits for running tasks even when the queue is empty, because
 * they may add more.
 */
#include "document_processor/task_pool.h"

#include <utility>

namespace document_processor {

TaskPool::TaskPool(std::size_t workers)
{
    // Starts at 1 since number 0 belongs to the caller of run(): four workers mean three threads.
    for (std::size_t worker = 1; worker < workers; ++worker) {
        helpers_.emplace_back([this, worker] { serve(worker); });
    }
}

TaskPool::~TaskPool()
{
    {
        const std::lock_guard lock(mutex_);
        closing_ = true;
    }
    changed_.notify_all();
    // Joins the threads, so the mutex must be free by now.
    helpers_.clear();
}

void TaskPool::add(Task task)
{
    {
        const std::lock_guard lock(mutex_);
        queue_.push_back(std::move(task));
    }
    changed_.notify_one();
}

bool TaskPool::run_next(std::unique_lock<std::mutex>& lock, std::size_t worker)
{
    if (queue_.empty()) {
        return false;
    }
    Task task = std::move(queue_.front());
    queue_.pop_front();
    ++running_;
    lock.unlock();
    task(worker);
    lock.lock();
    --running_;
    if (queue_.empty() && running_ == 0) {
        changed_.notify_all();
    }
    return true;
}

void TaskPool::run()
{
    std::unique_lock lock(mutex_);
    while (run_next(lock, 0) || running_ > 0) {
        if (queue_.empty() && running_ > 0) {
            changed_.wait(lock, [this] { return !queue_.empty() || running_ == 0; });
        }
    }
}

void TaskPool::serve(std::size_t worker)
{
    std::unique_lock lock(mutex_);
    while (true) {
        changed_.wait(lock, [this] { return closing_ || !queue_.empty(); });
        if (closing_) {
            return;
        }
        run_next(lock, worker);
    }
}

}  // namespace document_processor
