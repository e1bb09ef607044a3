/*
 * Checks the per-frame timing trace by driving it with small loops and reading its text back. A
 * frame runs from Begin to End, and each Mark in between closes the part that ran since the mark
 * before, so a part's name comes after the work it times. Count and Note fill the last column. The
 * helpers split the text into rows, with the header on row 0 and frame n on row n + 1.
 */
#include "app/FrameTrace.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <thread>

namespace {
using Table = std::vector<std::vector<std::string>>;

// The trace's text as rows of tab-separated fields, the header first.
Table Rows(const std::string& text) {
    Table rows;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> fields;
        size_t start = 0;
        for (size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
            fields.push_back(line.substr(start, tab - start));
        // What follows the last tab is kept even when empty, so a frame without notes still has as
        // many fields as the header.
        fields.push_back(line.substr(start));
        rows.push_back(fields);
    }
    return rows;
}

double Field(const Table& rows, size_t row, const std::string& column) {
    for (size_t i = 0; i < rows.front().size(); ++i)
        if (rows.front()[i] == column) return std::stod(rows[row][i]);
    // ADD_FAILURE records the failure without stopping the test, so the 0 returned after it cannot
    // turn a missing column into a pass.
    ADD_FAILURE() << "no column " << column;
    return 0;
}

std::string Notes(const Table& rows, size_t row) { return rows[row].back(); }
}  // namespace

TEST(FrameTraceTest, EachFrameIsALineWithItsPartsInTheOrderTheyRan) {
    FrameTrace trace(true);
    for (int frame = 0; frame < 3; ++frame) {
        trace.Begin(frame);
        trace.Mark("step");
        trace.Mark("world");
        trace.End(0.016);
    }
    const Table rows = Rows(trace.Text());
    ASSERT_EQ(rows.size(), 4u);
    // Six fixed columns come first, then two for each part in the order of the marks, its time and
    // its time off the core, and the notes last.
    const std::vector<std::string> header = {"frame",   "frame_ms",         "main_cpu_ms", "all_cpu_ms",
                                             "waits",   "given_way",        "step_ms",     "step_off_cpu_ms",
                                             "world_ms", "world_off_cpu_ms", "notes"};
    EXPECT_EQ(rows[0], header);
    for (size_t row = 1; row < rows.size(); ++row) {
        EXPECT_EQ(rows[row].size(), header.size()) << "row " << row;
        EXPECT_EQ(rows[row][0], std::to_string(row - 1));
        EXPECT_DOUBLE_EQ(Field(rows, row, "frame_ms"), 16);
    }
}

TEST(FrameTraceTest, APartRunSeveralTimesInAFrameAddsUpOnItsOneColumn) {
    // A replay steps the game several times for each frame it draws.
    FrameTrace trace(true);
    trace.Begin(0);
    for (int step = 0; step < 4; ++step) {
        // sleep_for may run over but not under the time asked for, so the test sets a lower bound
        // on the sum and no upper one.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        trace.Mark("step");
    }
    trace.Mark("world");
    trace.End(0.03);
    const Table rows = Rows(trace.Text());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].size(), rows[0].size());
    EXPECT_GE(Field(rows, 1, "step_ms"), 20) << "four sleeps of 5 ms";
}

TEST(FrameTraceTest, TimeSpentWaitingShowsAsOffTheCoreNotAsTheThreadsOwnWork) {
    FrameTrace trace(true);
    trace.Begin(0);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    trace.Mark("present");
    trace.End(0.03);
    const Table rows = Rows(trace.Text());
    EXPECT_GE(Field(rows, 1, "present_ms"), 30);
    // Asleep, the thread runs almost nothing: nearly all the part is time off its core.
    EXPECT_GE(Field(rows, 1, "present_off_cpu_ms"), 25);
    EXPECT_LT(Field(rows, 1, "main_cpu_ms"), 5);
    EXPECT_GE(Field(rows, 1, "waits"), 1) << "sleeping gives the core up";
}

TEST(FrameTraceTest, ACountIsNotedOnlyInTheFramesWhereItChanges) {
    FrameTrace trace(true);
    // The first 10 has no earlier value to differ from and gives no note; 10 to 12 at frame 2 and
    // 12 to 3 at frame 4 do.
    const std::vector<size_t> objects = {10, 10, 12, 12, 3};
    for (size_t frame = 0; frame < objects.size(); ++frame) {
        trace.Begin(static_cast<int64_t>(frame));
        trace.Mark("step");
        trace.Count("objects", objects[frame]);
        trace.Count("meshes drawn", 7);
        if (frame == 3) trace.Note("weather changed");
        trace.End(0.016);
    }
    const Table rows = Rows(trace.Text());
    ASSERT_EQ(rows.size(), 6u);
    const std::vector<std::string> expected = {"", "", "objects 10 -> 12", "weather changed", "objects 12 -> 3"};
    for (size_t frame = 0; frame < expected.size(); ++frame)
        EXPECT_EQ(Notes(rows, frame + 1), expected[frame]) << "frame " << frame;
}

TEST(FrameTraceTest, SwitchedOffItKeepsNoLines) {
    FrameTrace trace(false);
    trace.Begin(0);
    trace.Mark("step");
    trace.Note("anything");
    trace.End(0.016);
    EXPECT_EQ(Rows(trace.Text()).size(), 1u) << "the header only";
}
