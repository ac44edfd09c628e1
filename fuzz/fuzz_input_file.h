/*
 * Copies a buffer into an anonymous memory file on construction, names it through /proc while the
 * object lives and closes it on destruction.
 */
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

// The fuzzer's bytes as a file the readers can open by path, kept in memory.
class FuzzInputFile {
public:
    FuzzInputFile(const std::uint8_t* data, std::size_t size) : descriptor_(memfd_create("fuzz-input", 0))
    {
        std::size_t written = 0;
        // A write may take fewer bytes than asked, so the next one starts where the last stopped.
        while (descriptor_ >= 0 && written < size) {
            const ssize_t step = write(descriptor_, data + written, size - written);
            if (step <= 0) {
                break;
            }
            written += static_cast<std::size_t>(step);
        }
    }
    ~FuzzInputFile()
    {
        if (descriptor_ >= 0) {
            close(descriptor_);
        }
    }
    // A copy would close the same descriptor twice.
    FuzzInputFile(const FuzzInputFile&) = delete;
    FuzzInputFile& operator=(const FuzzInputFile&) = delete;

    std::string path() const { return "/proc/self/fd/" + std::to_string(descriptor_); }

private:
    int descriptor_;
};
