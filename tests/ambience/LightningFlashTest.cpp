/*
 * Checks the lightning effect by stepping the game frame by frame and watching whether its light
 * is on. The fixture hangs a light under the sky object and hands it to the effect. Watch() then
 * turns frames into counts, which the tests compare with what fixed intervals must give.
 */
#include "GameTest.h"
#include "ambience/LightningFlash.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Light.h"

namespace {

class LightningFlashTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        GameObject& sky = Make("Lightning");
        flash = &sky.AddComponent<LightningFlash>();
        light = &Make("Flash", &sky).AddComponent<Light>();
        light->SetEnabled(false);
        flash->lightningLight = light;
    }

    // Frames in which the light shone, and how many separate flashes that made.
    std::pair<int, int> Watch(float seconds) {
        int litFrames = 0, flashes = 0;
        bool was = false;
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            Step();
            bool lit = light->enabled();
            litFrames += lit;
            // A flash counts on its first lit frame: off, on, on, off, on gives three lit frames
            // and two flashes. A light already on at the start counts too.
            flashes += lit && !was;
            was = lit;
        }
        return {litFrames, flashes};
    }

    LightningFlash* flash = nullptr;
    Light* light = nullptr;
};

TEST_F(LightningFlashTest, FlashesBrieflyWithinTheIntervals) {
    flash->minInterval = flash->maxInterval = 2;
    auto [litFrames, flashes] = Watch(10.05f);
    // Flashes start at about 2, 4.1, 6.2 and 8.3 s; the next, at 10.4 s, falls after the watch
    // ends.
    EXPECT_EQ(flashes, 4) << "one flash every 2.1 s";
    EXPECT_NEAR(litFrames, 4 * 6, 4) << "each lasts 0.1 s";
}

TEST_F(LightningFlashTest, EveryFlashBringsItsThunder) {
    flash->minInterval = flash->maxInterval = 2;
    flash->thunderSource = &flash->gameObject().AddComponent<AudioSource>();
    flash->thunder = AudioClip::Get("thunder", 4);
    auto [litFrames, flashes] = Watch(10.05f);
    ASSERT_EQ(flashes, 4);
    EXPECT_EQ(flash->thunderSource->playCount("thunder"), 4u);
}

TEST_F(LightningFlashTest, DeactivatingTheObjectEndsEveryLoop) {
    flash->StartFlash();
    flash->minInterval = flash->maxInterval = 1;
    Watch(3);
    flash->gameObject().SetActive(false);
    // A light left burning by a flash cut short would count in Watch(), so it is put out before
    // and after enabling.
    light->SetEnabled(false);
    flash->gameObject().SetActive(true);
    light->SetEnabled(false);
    auto [litFrames, flashes] = Watch(5);
    EXPECT_EQ(flashes, 0) << "no loop survives deactivation, and enabling again starts none";
    EXPECT_EQ(litFrames, 0);
}

}  // namespace
