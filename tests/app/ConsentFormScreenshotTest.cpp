#include <gtest/gtest.h>
#include <stb_image.h>

#include <fstream>
#include <memory>

#include "ChildProcess.h"
#include "GameTest.h"
#include "app/DesktopApp.h"

// The consent form as the window draws it at a first start, read back from
// the last frame under SDL's offscreen driver.
namespace {
struct Picture {
    int width = 0, height = 0;
    std::unique_ptr<stbi_uc, void (*)(void*)> pixels{nullptr, stbi_image_free};

    float Luminance(int x, int y) const {
        const stbi_uc* p = pixels.get() + (static_cast<size_t>(y) * width + x) * 3;
        return (0.3f * p[0] + 0.59f * p[1] + 0.11f * p[2]) / 255;
    }
};

class ConsentFormScreenshotTest : public GameTest {};

// Dark letters on the light card stand clean: a drop shadow under them shows
// as a band of middle grey beside every stroke, which anti-aliasing alone
// leaves thin (about a fifth of the letters' own pixels; with the shadow,
// two thirds and more).
TEST_F(ConsentFormScreenshotTest, DarkTextOnTheLightCardHasNoShadow) {
    const std::string script = dataDir + "/form.txt", shot = dataDir + "/form.png";
    std::ofstream(script) << "press AdsController/CookieConsent/Card/Yes\n"
                             "wait-until-active ConsentForms/ConsentForm 2\nframes 5\n";
    ChildProcess child({ChildProcess::CitybitePath(), "--window", "--script", script, "--seconds", "30",
                        "--screenshot", shot, "--data-dir", dataDir + "/game", "--seed", "7"},
                       dataDir, {"SDL_VIDEODRIVER=offscreen", "ASAN_OPTIONS=detect_leaks=0"});
    ASSERT_TRUE(child.started());
    const int code = child.Wait(180);
    if (code == kExitNoDisplay) GTEST_SKIP() << "no GL context can be made here: " << child.Stderr();
    ASSERT_EQ(code, 0) << child.Stderr();
    Picture picture;
    int channels = 0;
    picture.pixels.reset(stbi_load(shot.c_str(), &picture.width, &picture.height, &channels, 3));
    ASSERT_TRUE(picture.pixels) << child.Stderr();
    ASSERT_EQ(picture.width, 1280);
    ASSERT_EQ(picture.height, 720);

    struct Box {
        const char* name;
        int left, top, right, bottom;  // window pixels of the default 1280x720 window
    };
    for (const Box& box : {Box{"title", 290, 180, 990, 240}, Box{"body", 290, 280, 990, 360}}) {
        SCOPED_TRACE(box.name);
        int ink = 0, grey = 0;
        for (int y = box.top; y < box.bottom; ++y)
            for (int x = box.left; x < box.right; ++x) {
                const float l = picture.Luminance(x, y);
                if (l < 0.2f) ++ink;
                else if (l >= 0.3f && l <= 0.5f) ++grey;
            }
        ASSERT_GT(ink, 500) << "no dark text where the form's " << box.name << " stands";
        EXPECT_LT(grey, ink * 2 / 5) << grey << " grey pixels beside " << ink << " dark ones";
    }
}
}  // namespace
