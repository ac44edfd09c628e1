#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace document_processor {

// Reads a byte source on a helper thread a few chunks ahead of its reader, so that producing the
// bytes (inflating a zip part) overlaps using them (parsing). The reader gets the same bytes as
// from the source itself, and the source's failure at the same point, after the bytes before it.
// While it exists, the source runs on the helper thread: nothing it uses may be used meanwhile by
// the reader's thread.
class ReadAhead {
public:
    using Source = std::function<std::size_t(char* buffer, std::size_t capacity)>;

    // Calls `source` with `chunk_size` bytes of room each time.
    ReadAhead(Source source, std::size_t chunk_size);
    ~ReadAhead();
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    // Fills the buffer with the next bytes; 0 at the end. Throws what the source threw.
    std::size_t read(char* buffer, std::size_t capacity);

private:
    struct Chunk {
        std::unique_ptr<char[]> bytes;
        std::size_t size = 0;
    };

    void produce();

    Source source_;
    std::size_t chunk_size_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Chunk> ready_;
    std::size_t taken_from_front_ = 0;
    bool source_finished_ = false;
    std::exception_ptr failure_;
    bool stopping_ = false;
    // Without a helper thread (none could be started), the source is read directly.
    std::thread helper_;
};

}  // namespace document_processor
