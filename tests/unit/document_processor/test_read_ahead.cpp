#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "document_processor/read_ahead.h"
#include "document_processor/read_error.h"

using document_processor::ReadAhead;
using document_processor::ReadError;

namespace {

// A source of `total` numbered bytes in pieces of at most `piece`, failing after `fail_after`
// bytes when that is less than the total.
ReadAhead::Source numbered_source(std::size_t total, std::size_t piece, std::size_t fail_after = SIZE_MAX)
{
    // The position lives behind a shared pointer because the closure's own copies are const, and
    // so that copies of the closure go on from one position instead of starting again.
    auto offset = std::make_shared<std::size_t>(0);
    return [=](char* buffer, std::size_t capacity) {
        // Checked only between pieces: with pieces of 100 and a failure after 300, three calls
        // deliver bytes and the fourth throws.
        if (*offset >= fail_after) {
            throw ReadError("parte danneggiata");
        }
        // The offset never passes the total, so the subtraction cannot wrap; at the end it gives
        // 0, which is how the source says it is finished.
        const std::size_t count = std::min({capacity, piece, total - *offset});
        for (std::size_t i = 0; i < count; ++i) {
            // The pattern repeats every 251 bytes, which is no multiple of the chunk sizes used
            // here, so swapped or repeated chunks change the result: byte 256 is 5, not 0.
            buffer[i] = static_cast<char>((*offset + i) % 251);
        }
        *offset += count;
        return count;
    };
}

std::string numbered(std::size_t count)
{
    std::string bytes(count, '\0');
    for (std::size_t i = 0; i < count; ++i) {
        bytes[i] = static_cast<char>(i % 251);
    }
    return bytes;
}

struct ReadCase {
    std::size_t total;
    std::size_t source_piece;
    std::size_t chunk_size;
    std::size_t read_size;
};

class ReadAheadBytes : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadAheadBytes, AreTheSourceBytesInOrder)
{
    const ReadCase& c = GetParam();
    ReadAhead ahead(numbered_source(c.total, c.source_piece), c.chunk_size);
    std::string received;
    std::string buffer(c.read_size, '\0');
    for (std::size_t count = ahead.read(buffer.data(), buffer.size()); count > 0;
         count = ahead.read(buffer.data(), buffer.size())) {
        received.append(buffer, 0, count);
    }
    EXPECT_EQ(received, numbered(c.total));
    // Reading again after the end must give 0 again, not block or fail.
    EXPECT_EQ(ahead.read(buffer.data(), buffer.size()), 0u);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ReadAheadBytes,
                         testing::Values(ReadCase{0, 10, 16, 16}, ReadCase{1, 10, 16, 16}, ReadCase{1000, 7, 16, 16},
                                         ReadCase{1000, 64, 64, 10},   // reads smaller than a chunk
                                         ReadCase{1000, 64, 64, 100},  // reads larger than a chunk
                                         ReadCase{300000, 65536, 65536, 65536}));

TEST(ReadAhead, GivesTheBytesBeforeAFailureThenTheFailure)
{
    ReadAhead ahead(numbered_source(1000, 100, 300), 100);
    std::string received;
    char buffer[100];
    try {
        for (std::size_t count = ahead.read(buffer, sizeof buffer); count > 0;
             count = ahead.read(buffer, sizeof buffer)) {
            received.append(buffer, count);
        }
        FAIL() << "the failure was lost";
    } catch (const ReadError& error) {
        EXPECT_STREQ(error.what(), "parte danneggiata");
    }
    EXPECT_EQ(received, numbered(300));
}

// A reader that stops early (a parse error) must not leave the helper waiting for room.
TEST(ReadAhead, EndsWhenTheReaderStopsEarly)
{
    // Repeated because how far the source has run ahead when the reader goes away depends on
    // thread timing.
    for (int round = 0; round < 50; ++round) {
        // The source has 1024 pieces and the test takes 10 bytes, so the object is destroyed at
        // the end of each round with nearly everything unread.
        ReadAhead ahead(numbered_source(1 << 20, 1024), 1024);
        char buffer[10];
        EXPECT_EQ(ahead.read(buffer, sizeof buffer), sizeof buffer);
    }
}

}  // namespace
