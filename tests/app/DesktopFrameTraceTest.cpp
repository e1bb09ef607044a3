#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "ChildProcess.h"
#include "GameTest.h"
#include "app/DesktopApp.h"

namespace {
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, '\t');) fields.push_back(field);
    if (!line.empty() && line.back() == '\t') fields.emplace_back();
    return fields;
}
}  // namespace

// The trace is what finds a slow frame's cause, so it is checked on a real window run:
// every frame drawn is a line, and each line times the same parts.
class DesktopFrameTraceTest : public GameTest {};

TEST_F(DesktopFrameTraceTest, AWindowRunWritesALinePerFrameWithEveryPartOfTheLoop) {
    const std::string tracePath = dataDir + "/frames.tsv", scriptPath = dataDir + "/wait.txt";
    // Scripted, the window steps 1/60 s of game time a frame, so the run is as many frames on
    // any machine, however slowly a loaded one draws them.
    std::ofstream(scriptPath) << "wait 1\n";
    ChildProcess child({ChildProcess::CitybitePath(), "--window", "--scene", "Gameplay", "--script", scriptPath,
                        "--frame-trace", tracePath, "--data-dir", dataDir + "/game", "--seed", "7"},
                       dataDir,
                       // The GL driver keeps its allocations until the process ends; they are not ours to find.
                       {"SDL_VIDEODRIVER=offscreen", "ASAN_OPTIONS=detect_leaks=0"});
    ASSERT_TRUE(child.started());
    const int code = child.Wait(180);
    if (code == kExitNoDisplay) GTEST_SKIP() << "no GL context can be made here: " << child.Stderr();
    ASSERT_EQ(code, 0) << child.Stderr();

    std::ifstream file(tracePath);
    ASSERT_TRUE(file) << "no trace written: " << child.Stderr();
    std::string line;
    ASSERT_TRUE(std::getline(file, line));
    const std::vector<std::string> header = Fields(line);
    for (const char* column : {"frame_ms", "main_cpu_ms", "step_ms", "world_ms", "hud_ms", "present_ms",
                               "present_off_cpu_ms", "wait_ms", "notes"})
        EXPECT_NE(std::find(header.begin(), header.end(), column), header.end()) << column << " in " << line;

    int frames = 0, noted = 0, uploading = 0;
    long lastFrame = -1;
    while (std::getline(file, line)) {
        const std::vector<std::string> fields = Fields(line);
        ASSERT_EQ(fields.size(), header.size()) << line;
        const long frame = std::stol(fields[0]);
        EXPECT_GT(frame, lastFrame) << "frames in the order drawn";
        lastFrame = frame;
        EXPECT_GT(std::stod(fields[1]), 0) << line;
        ++frames;
        if (!fields.back().empty()) ++noted;
        if (fields.back().find("meshes uploaded") != std::string::npos) ++uploading;
    }
    EXPECT_GE(frames, 60) << "a second of game time";
    // The level's objects and meshes come over its first frames, and the trace says when,
    // the meshes first sent to GL among them.
    EXPECT_GE(noted, 1);
    EXPECT_GE(uploading, 1);
}
