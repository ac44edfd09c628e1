#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace document_processor {

// The CPUs this process may run on (its affinity, which `taskset` narrows), at least 1.
std::size_t usable_cpu_count();

// The memory the system can still give without swapping, from /proc/meminfo; nullopt when unknown.
std::optional<std::uint64_t> available_memory_bytes();

// The "MemAvailable" figure of a /proc/meminfo text, in bytes.
std::optional<std::uint64_t> parse_available_memory(std::string_view meminfo);

// How many text recognisers may read at once: no more than the workers or the pages, and no more
// than the available memory holds, keeping a part of it for the rest of the system; at least one.
std::size_t ocr_worker_count(std::size_t workers, std::size_t pages, std::optional<std::uint64_t> available_bytes);

}  // namespace document_processor
