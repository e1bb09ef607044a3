#include <gtest/gtest.h>
#include <stb_image.h>

#include <filesystem>
#include <memory>
#include <set>

#include "ChildProcess.h"
#include "GameTest.h"
#include "app/DesktopApp.h"
#include "platform/desktop/DesktopWindow.h"

namespace {
struct Picture {
    int width = 0, height = 0;
    std::unique_ptr<stbi_uc, void (*)(void*)> pixels{nullptr, stbi_image_free};
};

Picture Load(const std::string& path) {
    Picture picture;
    int channels = 0;
    picture.pixels.reset(stbi_load(path.c_str(), &picture.width, &picture.height, &channels, 3));
    return picture;
}

size_t DistinctColours(const Picture& picture) {
    std::set<uint32_t> colours;
    const size_t count = static_cast<size_t>(picture.width) * picture.height;
    for (size_t i = 0; i < count && colours.size() < 16; ++i) {
        const stbi_uc* p = picture.pixels.get() + i * 3;
        colours.insert(uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]);
    }
    return colours.size();
}
}  // namespace

// The window under SDL's offscreen driver: a machine without a display or GPU
// still renders through EGL on the CPU. Where not even that exists, the
// command says so with its own exit code and the test has nothing to look at.
class DesktopScreenshotTest : public GameTest {};

TEST_F(DesktopScreenshotTest, WindowScreenshotIsTheWindowsSizeAndShowsAPicture) {
    const std::string shot = dataDir + "/shot.png";
    ChildProcess child(
        {ChildProcess::CitybitePath(), "--window", "--seconds", "0.5", "--screenshot", shot, "--data-dir",
         dataDir + "/game", "--seed", "7"},
        dataDir,
        // The GL driver keeps its allocations until the process ends; they are not ours to find.
        {"SDL_VIDEODRIVER=offscreen", "ASAN_OPTIONS=detect_leaks=0"});
    ASSERT_TRUE(child.started());
    const int code = child.Wait(180);
    if (code == kExitNoDisplay) GTEST_SKIP() << "no GL context can be made here: " << child.Stderr();
    ASSERT_EQ(code, 0) << child.Stderr();

    ASSERT_TRUE(std::filesystem::exists(shot)) << child.Stderr();
    Picture picture = Load(shot);
    ASSERT_TRUE(picture.pixels) << stbi_failure_reason();
    EXPECT_EQ(picture.width, DesktopWindow::kDefaultWidth);
    EXPECT_EQ(picture.height, DesktopWindow::kDefaultHeight);
    EXPECT_GT(DistinctColours(picture), 1u) << "the screenshot is one flat colour";
    EXPECT_NE(child.Stderr().find("Screenshot written to " + shot), std::string::npos) << child.Stderr();
}
