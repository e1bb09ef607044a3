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

// Colours in the rows and columns given, counted up to 16.
size_t DistinctColours(const Picture& picture, int left, int top, int right, int bottom) {
    std::set<uint32_t> colours;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right && colours.size() < 16; ++x) {
            const stbi_uc* p = picture.pixels.get() + (static_cast<size_t>(y) * picture.width + x) * 3;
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
        {ChildProcess::CitybitePath(), "--window", "--scene", "Gameplay", "--seconds", "0.5", "--screenshot",
         shot, "--data-dir", dataDir + "/game", "--seed", "7"},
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
    EXPECT_GT(DistinctColours(picture, 0, 0, picture.width, picture.height), 1u) << "one flat colour";
    // The right half between the cash counter at the top and the help line is the city alone (the
    // HUD's panels stack on the left): ground, streets and buildings, not one colour of fog or sky.
    EXPECT_GT(DistinctColours(picture, picture.width / 2, picture.height / 10, picture.width,
                              picture.height * 8 / 10),
              2u)
        << child.Stderr();
    EXPECT_NE(child.Stderr().find("Screenshot written to " + shot), std::string::npos) << child.Stderr();
}
