/*
 * Writes 200 lines of about 100,000 bytes, some 20 MB, and checks that the captured lines stay
 * within 9 MiB, dropping the oldest and keeping the newest whole.
 */
#include <gtest/gtest.h>

#include "GameTest.h"

class LogTest : public GameTest {};

TEST_F(LogTest, CaptureKeepsTheNewestLinesWithinItsByteLimit) {
    const std::string record(100'000, 'x');  // about one large save written to the log
    for (int i = 0; i < 200; ++i) Log::Info(record + std::to_string(i));
    size_t bytes = 0;
    for (const auto& line : Log::Captured()) bytes += line.text.size();
    EXPECT_LE(bytes, 9u << 20);
    ASSERT_FALSE(Log::Captured().empty());
    EXPECT_EQ(Log::Captured().back().text, record + "199");
    EXPECT_NE(Log::Captured().front().text, record + "0");
}
