#include <gtest/gtest.h>

#include <sched.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "document_processor/grey_image.h"
#include "document_processor/machine_limits.h"

using document_processor::GreyImage;

namespace {

constexpr std::uint64_t mib = 1ULL << 20;

TEST(MachineLimits, AvailableMemoryIsReadFromMeminfo)
{
    const struct {
        const char* meminfo;
        std::optional<std::uint64_t> bytes;
    } cases[] = {
        {"MemTotal:       16303412 kB\nMemFree:          832216 kB\nMemAvailable:    8151706 kB\n", 8151706ULL * 1024},
        {"MemAvailable: 0 kB\n", 0},
        {"MemTotal: 100 kB\nMemFree: 50 kB\n", std::nullopt},
        {"NotMemAvailable: 100 kB\n", std::nullopt},
        {"MemAvailable: lots\n", std::nullopt},
        {"MemAvailable: 99999999999999999999 kB\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(document_processor::parse_available_memory(each.meminfo), each.bytes) << each.meminfo;
    }
}

TEST(MachineLimits, RecognisersAreHeldToCoresPagesAndMemory)
{
    const struct {
        std::size_t workers;
        std::size_t pages;
        std::optional<std::uint64_t> available;
        std::size_t expected;
    } cases[] = {
        {16, 40, 64000 * mib, 16},  // plenty of memory: one for each core
        {16, 3, 64000 * mib, 3},    // no more than the pages
        {16, 40, 1024 * mib, 3},    // a gigabyte holds a few
        {16, 40, 100 * mib, 1},     // too little still reads, one page at a time
        {4, 40, std::nullopt, 4},   // memory unknown: the cores decide
        {1, 40, 64000 * mib, 1},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(document_processor::ocr_worker_count(each.workers, each.pages, each.available), each.expected)
            << each.workers << " workers, " << each.pages << " pages";
    }
}

TEST(MachineLimits, WorkersFollowTheProcessAffinity)
{
    cpu_set_t before;
    ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
    int first = 0;
    while (!CPU_ISSET(first, &before)) {
        ++first;
    }
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    EXPECT_EQ(document_processor::usable_cpu_count(), 1u);
    ASSERT_EQ(sched_setaffinity(0, sizeof before, &before), 0);
    EXPECT_EQ(document_processor::usable_cpu_count(), static_cast<std::size_t>(CPU_COUNT(&before)));
}

// Rows of "abc" over "def", with a padding byte that must not show.
GreyImage letters()
{
    GreyImage image;
    image.width = 3;
    image.height = 2;
    image.bytes_per_line = 4;
    image.dpi = 300;
    image.pixels = {'a', 'b', 'c', '#', 'd', 'e', 'f', '#'};
    return image;
}

TEST(GreyImages, TurnInQuarters)
{
    const struct {
        int degrees;
        int width;
        std::string pixels;
    } cases[] = {
        {90, 2, "daebfc"}, {-270, 2, "daebfc"}, {180, 3, "fedcba"}, {270, 2, "cfbead"}, {-90, 2, "cfbead"},
    };
    for (const auto& each : cases) {
        const GreyImage turned = document_processor::turned_clockwise(letters(), each.degrees);
        EXPECT_EQ(turned.width, each.width) << each.degrees;
        EXPECT_EQ(turned.height * turned.width, 6) << each.degrees;
        EXPECT_EQ(turned.bytes_per_line, turned.width) << each.degrees;
        EXPECT_EQ(turned.dpi, 300);
        EXPECT_EQ(std::string(turned.pixels.begin(), turned.pixels.end()), each.pixels) << each.degrees;
    }
    EXPECT_EQ(document_processor::turned_clockwise(letters(), 360).pixels, letters().pixels);
}

}  // namespace
