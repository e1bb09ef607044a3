/*
 * Checks the state that render components and the scene-wide settings keep, without looking at any
 * drawn picture. Objects come from the game test fixture, which also captures the log, so refused
 * input is checked by both the unchanged value and the logged line. Time moves only where a test
 * runs it forward.
 */
#include <gtest/gtest.h>

#include "GameTest.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/RenderSettings.h"

class RenderTest : public GameTest {};

TEST_F(RenderTest, LineMaterialIsItsOwnCopyOfTheSharedOne) {
    auto arrows = std::make_shared<Material>(Material{"RouteArrows", {2, 1}, {0, 0}, Colors::Red});
    auto& route = Make("Route").AddComponent<LineRenderer>();
    auto& otherRoute = Make("OtherRoute").AddComponent<LineRenderer>();
    route.sharedMaterial = arrows;
    otherRoute.sharedMaterial = arrows;

    // The first call to material() swaps the shared material for a private copy, and later calls
    // return that same copy. Editing sharedMaterial directly would change the other route too.
    auto own = route.material();
    own->mainTextureOffset.x = 0.5f;
    EXPECT_NE(own, arrows);
    EXPECT_EQ(route.material(), own);
    EXPECT_EQ(route.sharedMaterial, own);
    EXPECT_EQ(own->mainTextureScale, Vec2(2, 1));
    EXPECT_EQ(own->color, Colors::Red);
    EXPECT_EQ(arrows->mainTextureOffset.x, 0.0f);
    EXPECT_EQ(otherRoute.sharedMaterial, arrows);

    auto& bare = Make("Bare").AddComponent<LineRenderer>();
    ASSERT_NE(bare.material(), nullptr);
    EXPECT_EQ(bare.material()->mainTextureScale, Vec2(1, 1));
}

TEST_F(RenderTest, LinePointsOutOfRangeAreLoggedAndIgnored) {
    auto& line = Make("Route").AddComponent<LineRenderer>();
    line.SetPositionCount(2);
    line.SetPosition(1, {4, 0, 2});
    line.SetPosition(2, {9, 9, 9});
    line.SetPosition(-1, {9, 9, 9});
    EXPECT_EQ(line.GetPosition(1), Vec3(4, 0, 2));
    EXPECT_EQ(line.GetPosition(0), Vec3(0));
    EXPECT_EQ(line.GetPosition(5), Vec3(0));
    // Three calls were out of range: setting points 2 and -1, and reading point 5.
    EXPECT_EQ(LogCount("no point"), 3u);

    // A negative count is refused and the two points stay.
    line.SetPositionCount(-3);
    EXPECT_EQ(line.positionCount(), 2);
    line.SetPositionCount(1);
    EXPECT_EQ(line.positionCount(), 1);
    EXPECT_EQ(line.GetPosition(0), Vec3(0));
}

TEST_F(RenderTest, SceneUnloadPutsFogAndSkyBack) {
    RenderSettings::SetFog(true);
    RenderSettings::SetFogDensity(0.05f);
    RenderSettings::SetFogColor(Colors::Red);
    RenderSettings::SetSkybox(std::make_shared<Material>(Material{"NightSky"}));
    RenderSettings::SetFogDensity(-1);
    EXPECT_FLOAT_EQ(RenderSettings::fogDensity(), 0.05f);
    EXPECT_TRUE(Logged("fog density must be 0 or more"));

    Engine::Get().UnloadSceneObjects();
    EXPECT_FALSE(RenderSettings::fog());
    EXPECT_NE(RenderSettings::fogColor(), Colors::Red);
    EXPECT_NE(RenderSettings::fogDensity(), 0.05f);
    EXPECT_EQ(RenderSettings::skybox(), nullptr);
}

TEST_F(RenderTest, ParticleEffectPlaysOnEnableForItsDuration) {
    auto& object = Make("CoinBurst");
    // Switched off first, so that the duration is set before enabling starts the effect.
    object.SetActive(false);
    auto& burst = object.AddComponent<ParticleEffect>();
    burst.duration = 0.5f;
    object.SetActive(true);
    EXPECT_TRUE(burst.isPlaying());
    RunFor(0.4f);
    EXPECT_TRUE(burst.isPlaying());
    // 0.4 s and 0.2 s make 0.6 s, past the 0.5 s duration.
    RunFor(0.2f);
    EXPECT_FALSE(burst.isPlaying());

    burst.Play();
    object.SetActive(false);
    EXPECT_FALSE(burst.isPlaying());
    burst.Play();
    EXPECT_FALSE(burst.isPlaying());
    EXPECT_TRUE(Logged("cannot play while disabled"));
    // Counts the start on enabling and the first Play(); the refused one adds nothing.
    EXPECT_EQ(burst.playCount(), 2);
}
