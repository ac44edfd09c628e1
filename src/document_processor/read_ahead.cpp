#include "document_processor/read_ahead.h"

#include <algorithm>
#include <cstring>
#include <system_error>

namespace document_processor {

namespace {

// Enough to keep the helper busy while the reader parses one chunk, and small next to any text.
constexpr std::size_t chunks_ahead = 4;

}  // namespace

ReadAhead::ReadAhead(Source source, std::size_t chunk_size) : source_(std::move(source)), chunk_size_(chunk_size)
{
    try {
        helper_ = std::thread([this] { produce(); });
    } catch (const std::system_error&) {
        // No thread to spare: read() calls the source itself.
    }
}

ReadAhead::~ReadAhead()
{
    {
        // Setting the flag under the lock keeps the helper from missing it between testing its
        // condition and going to sleep. The join below still waits for a source call in progress
        // to return.
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (helper_.joinable()) {
        helper_.join();
    }
}

void ReadAhead::produce()
{
    for (;;) {
        Chunk chunk{std::make_unique_for_overwrite<char[]>(chunk_size_), 0};
        std::exception_ptr failure;
        try {
            chunk.size = source_(chunk.bytes.get(), chunk_size_);
        } catch (...) {
            // Whatever the source throws is the reader's to see, on its own thread.
            failure = std::current_exception();
        }
        std::unique_lock lock(mutex_);
        if (failure || chunk.size == 0) {
            failure_ = failure;
            source_finished_ = true;
            changed_.notify_all();
            return;
        }
        ready_.push_back(std::move(chunk));
        changed_.notify_all();
        changed_.wait(lock, [this] { return stopping_ || ready_.size() < chunks_ahead; });
        if (stopping_) {
            return;
        }
    }
}

std::size_t ReadAhead::read(char* buffer, std::size_t capacity)
{
    if (!helper_.joinable()) {
        return source_(buffer, capacity);
    }
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !ready_.empty() || source_finished_; });
    // A failure is raised only after the chunks queued before it have been read, so the reader
    // sees it at the same point as without a helper.
    if (ready_.empty()) {
        if (failure_) {
            std::rethrow_exception(failure_);
        }
        return 0;
    }
    Chunk& front = ready_.front();
    // A read never spans two chunks: with 100 bytes in front and a capacity of 60 it returns 60,
    // then 40. A short count is therefore not the end of the data.
    const std::size_t count = std::min(capacity, front.size - taken_from_front_);
    std::memcpy(buffer, front.bytes.get() + taken_from_front_, count);
    taken_from_front_ += count;
    if (taken_from_front_ == front.size) {
        ready_.pop_front();
        taken_from_front_ = 0;
        // Wakes the helper, which may be waiting for room in the queue.
        changed_.notify_all();
    }
    return count;
}

}  // namespace document_processor
