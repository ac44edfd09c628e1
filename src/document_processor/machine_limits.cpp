#include "document_processor/machine_limits.h"

#include <sched.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

namespace document_processor {

namespace {

// A recogniser with its Italian, English and orientation data, the page drawn at 300 dpi and the
// copies it makes of it while reading: each worker added to a scanned PDF's reading raised the
// peak by about 222 MiB.
constexpr std::uint64_t bytes_per_recogniser = 224ULL << 20;

}  // namespace

std::size_t usable_cpu_count()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0) {
        return static_cast<std::size_t>(std::max(1, CPU_COUNT(&set)));
    }
    return std::max(1u, std::thread::hardware_concurrency());
}

std::optional<std::uint64_t> parse_available_memory(std::string_view meminfo)
{
    constexpr std::string_view key = "MemAvailable:";
    std::size_t at = meminfo.find(key);
    while (at != std::string_view::npos && at != 0 && meminfo[at - 1] != '\n') {
        at = meminfo.find(key, at + 1);
    }
    if (at == std::string_view::npos) {
        return std::nullopt;
    }
    std::string_view rest = meminfo.substr(at + key.size());
    rest.remove_prefix(std::min(rest.find_first_not_of(' '), rest.size()));
    std::uint64_t kib = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), kib);
    rest.remove_prefix(static_cast<std::size_t>(end - rest.data()));
    if (error != std::errc() || !rest.starts_with(" kB") || kib > UINT64_MAX / 1024) {
        return std::nullopt;
    }
    return kib * 1024;
}

std::optional<std::uint64_t> available_memory_bytes()
{
    std::ifstream file("/proc/meminfo");
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return parse_available_memory(text);
}

std::size_t ocr_worker_count(std::size_t workers, std::size_t pages, std::optional<std::uint64_t> available_bytes)
{
    std::size_t count = std::min(workers, pages);
    if (available_bytes) {
        // A quarter is left to the rest of the system and to the texts being joined.
        const std::uint64_t affordable = *available_bytes / 4 * 3 / bytes_per_recogniser;
        count = static_cast<std::size_t>(std::min<std::uint64_t>(count, affordable));
    }
    return std::max<std::size_t>(count, 1);
}

}  // namespace document_processor
