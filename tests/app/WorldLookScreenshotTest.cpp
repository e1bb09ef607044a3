#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>

#include "ChildProcess.h"
#include "GameTest.h"
#include "app/DesktopApp.h"
#include "platform/view/ViewCamera.h"

// The window's picture of the city under SDL's offscreen driver, checked for
// what it must hold with room for small changes of look: each run plays a
// short script that sets the weather and the view, and the last frame is read
// back. Where no GL context can be made at all the command says so with its
// own exit code, and the test has nothing to look at.
namespace {
constexpr int kWidth = 1280, kHeight = 720;

struct Picture {
    int width = 0, height = 0;
    std::unique_ptr<stbi_uc, void (*)(void*)> pixels{nullptr, stbi_image_free};

    Vec3 At(int x, int y) const {
        const stbi_uc* p = pixels.get() + (static_cast<size_t>(y) * width + x) * 3;
        return Vec3(p[0], p[1], p[2]) / 255.0f;
    }
    // The mean colour of the pixels from (left, top) up to, not including, (right, bottom).
    Vec3 Mean(int left, int top, int right, int bottom) const {
        Vec3 sum(0);
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) sum += At(x, y);
        return sum / static_cast<float>((right - left) * (bottom - top));
    }
};

float Luminance(const Vec3& c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

// A first start's questions answered, the gameplay scene's first moments, then the weather
// switched with its button on the pause panel, shown for the press alone (pausing and resuming
// would bring a paced ad).
std::string WeatherScript(const std::string& weather, const std::string& extra, int frames) {
    return "press AdsController/CookieConsent/Card/Yes\nwait-until-active ConsentForms/ConsentForm 0.5\n"
           "press ConsentForms/ConsentForm/Card/Consent\n"
           "load-scene Gameplay\nwait 0.3\n"
           "press Gameplay/Canvas/ObjectivePanelNew/Next\npress Gameplay/Canvas/ObjectivePanelNew/Next\n"
           "press Gameplay/Canvas/ObjectivePanelNew/Next\n"
           "activate Gameplay/Canvas/PausePanel\npress Gameplay/Canvas/PausePanel/Weather/" +
           weather + "\ndeactivate Gameplay/Canvas/PausePanel\n" + extra + "frames " + std::to_string(frames) +
           "\n";
}
}  // namespace

class WorldLookScreenshotTest : public GameTest {
  protected:
    // Runs the script in the chase view and loads the picture; false (having
    // skipped the test) where no GL context can be made.
    bool Shoot(const std::string& name, const std::string& script, Picture& picture) {
        const std::string scriptPath = dataDir + "/" + name + ".txt", shot = dataDir + "/" + name + ".png";
        std::ofstream(scriptPath) << script;
        ChildProcess child({ChildProcess::CitybitePath(), "--window", "--chase-view", "--script", scriptPath,
                            "--seconds", "60", "--screenshot", shot, "--data-dir", dataDir + "/game_" + name,
                            "--seed", "7"},
                           dataDir, {"SDL_VIDEODRIVER=offscreen", "ASAN_OPTIONS=detect_leaks=0"});
        EXPECT_TRUE(child.started());
        const int code = child.Wait(180);
        if (code == kExitNoDisplay) {
            skipped = "no GL context can be made here: " + child.Stderr();
            return false;
        }
        EXPECT_EQ(code, 0) << child.Stderr();
        int channels = 0;
        picture.pixels.reset(stbi_load(shot.c_str(), &picture.width, &picture.height, &channels, 3));
        EXPECT_TRUE(picture.pixels) << name << ": " << child.Stderr();
        EXPECT_EQ(picture.width, kWidth);
        EXPECT_EQ(picture.height, kHeight);
        return picture.pixels && picture.width == kWidth && picture.height == kHeight;
    }
    std::string skipped;
};

// From the rider's shoulder at the start, up the street: sky over the far end.
TEST_F(WorldLookScreenshotTest, TheDaySkyIsBlueOverheadAndTheNightIsClearlyDarker) {
    Picture day, night;
    if (!Shoot("day", WeatherScript("Day", "", 60), day)) GTEST_SKIP() << skipped;
    if (!Shoot("night", WeatherScript("Night", "", 60), night)) GTEST_SKIP() << skipped;
    // Between the HUD's top-left buttons and the cash box: open sky above the street's far end.
    const Vec3 sky = day.Mean(300, 85, 540, 125);
    EXPECT_GT(sky.b, sky.r + 0.08f) << "the day sky is blue: " << sky.r << " " << sky.g << " " << sky.b;
    EXPECT_GT(Luminance(sky), 0.45f);
    const Vec3 nightSky = night.Mean(300, 85, 540, 125);
    EXPECT_LT(Luminance(nightSky), 0.5f * Luminance(sky));
    // The whole picture, HUD and all: night is darker by a clear margin.
    EXPECT_LT(Luminance(night.Mean(0, 0, kWidth, kHeight)), 0.6f * Luminance(day.Mean(0, 0, kWidth, kHeight)));
}

// Behind and to the left of a van parked in the sun, looking down at it from a camera moved there.
TEST_F(WorldLookScreenshotTest, TheVanStandsOnDarkWheelsWhereItIsParked) {
    const Vec3 van(-2, 0, 40), camera(-4.5f, 3.5f, 31);
    const std::string place = "activate Gameplay/Player/CutSceneCam\nmove Gameplay/Player/CutSceneCam -4.5 3.5 31\n";
    Picture with, without;
    if (!Shoot("van", WeatherScript("Day", place + "activate Gameplay/Player/Van_0\nmove Gameplay/Player/Van_0 -2 0 40\n", 120), with))
        GTEST_SKIP() << skipped;
    if (!Shoot("novan", WeatherScript("Day", place + "deactivate Gameplay/Player/Van_0\n", 120), without))
        GTEST_SKIP() << skipped;

    // The rear left tyre's side, low on the wheel below its rim, as the cut-scene camera sees it
    // (pitched 30 degrees down).
    const ViewPose pose{camera, camera + EulerDegrees(30, 0, 0) * kForward};
    const glm::mat4 toScreen = ViewCamera::ViewProjection(pose, static_cast<float>(kWidth) / kHeight);
    const glm::vec4 clip = toScreen * glm::vec4(van + Vec3(-1.05f, 0.12f, -1.5f), 1);
    const int x = static_cast<int>((clip.x / clip.w * 0.5f + 0.5f) * kWidth);
    const int y = static_cast<int>((0.5f - clip.y / clip.w * 0.5f) * kHeight);
    ASSERT_TRUE(x > 40 && x < kWidth - 40 && y > 60 && y < kHeight - 40) << x << "," << y;
    const float tyre = Luminance(with.Mean(x - 3, y - 3, x + 4, y + 4));
    const float street = Luminance(without.Mean(x - 3, y - 3, x + 4, y + 4));
    float body = 0;  // above the wheel, the white body
    for (int dy = -120; dy <= -40; dy += 4) body = std::max(body, Luminance(with.Mean(x + 20, y + dy, x + 30, y + dy + 6)));
    EXPECT_LT(tyre, 0.08f) << "a dark tyre at " << x << "," << y;
    EXPECT_GT(street, 2 * tyre) << "the street there is lighter without the van";
    EXPECT_GT(body, 0.45f) << "the van's pale body stands over it";
}

// From high over the street the cut-scene camera looks along it at the tall block whose shadow
// lies across the road: the road in the shadow is clearly darker than the same road in the sun.
TEST_F(WorldLookScreenshotTest, TheStillCitysShadowLiesAcrossTheRoad) {
    const std::string place = "activate Gameplay/Player/CutSceneCam\nmove Gameplay/Player/CutSceneCam -4.5 25 20\n"
                              "deactivate Gameplay/Player/Van_0\n";
    Picture day;
    if (!Shoot("shade", WeatherScript("Day", place, 120), day)) GTEST_SKIP() << skipped;
    const float shaded = Luminance(day.Mean(739, 374, 746, 381));
    const float sunny = Luminance(day.Mean(692, 439, 699, 446));
    EXPECT_GT(sunny, 0.25f) << "the road in the sun";
    EXPECT_LT(shaded, 0.8f * sunny) << "the road in the block's shadow";
}

// Rain falls: two frames a tenth of a second apart differ all over the street; a dry day's do not.
TEST_F(WorldLookScreenshotTest, RainDropsAreThereOnlyInTheRain) {
    auto changed = [](const Picture& a, const Picture& b) {
        int count = 0;
        // The sky and the far end of the street between the HUD's corners, above the people and cars.
        for (int y = 80; y < 200; ++y)
            for (int x = 260; x < 980; ++x) count += glm::length(a.At(x, y) - b.At(x, y)) > 0.08f;
        return count;
    };
    Picture day0, day1, rain0, rain1;
    if (!Shoot("day0", WeatherScript("Day", "", 60), day0)) GTEST_SKIP() << skipped;
    if (!Shoot("day1", WeatherScript("Day", "", 66), day1)) GTEST_SKIP() << skipped;
    if (!Shoot("rain0", WeatherScript("Rain", "", 60), rain0)) GTEST_SKIP() << skipped;
    if (!Shoot("rain1", WeatherScript("Rain", "", 66), rain1)) GTEST_SKIP() << skipped;
    const int dry = changed(day0, day1), wet = changed(rain0, rain1);
    EXPECT_GT(wet, 300) << "drops move between the frames";
    EXPECT_GT(wet, 10 * std::max(dry, 1)) << "a dry day has no falling drops: " << dry << " vs " << wet;
}
