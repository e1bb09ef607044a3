// The pause panel's settings as the window draws them: each toggle's light
// shows how the setting stands, and the music knob stands at the music's volume.
#include <gtest/gtest.h>

#include "GameplaySceneFixture.h"
#include "core/StoredKeys.h"
#include "frontend/GameSetting_Script.h"
#include "frontend/Sfx_Manager_KVR.h"
#include "mission/GameManager_KVR.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Slider.h"
#include "platform/vehicles/CarController.h"
#include "platform/view/HudLayout.h"

namespace {
class PausePanelTest : public GameplaySceneFixture {
  protected:
    void Pause() {
        Play(0);
        GameManager_KVR::instance->Pausebtn();
        Step();
    }
    // Whether the light of the named setting button is drawn on the screen.
    static bool Lit(const std::string& button) {
        const std::string path = "Gameplay/Canvas/PausePanel/Settings/" + button;
        for (const HudElement& e : HudLayout::Collect({1280, 720}).elements)
            if (e.object && e.object->name == "Glow" && e.object->parent() == At(path)) return true;
        return false;
    }
    static float Knob() {
        for (const HudElement& e : HudLayout::Collect({1280, 720}).elements)
            if (e.kind == HudElement::Kind::Slider && e.object && e.object->name == "MusicVolume") return e.value;
        ADD_FAILURE() << "no music volume slider on the screen";
        return -1;
    }
    static AudioSource& Music() { return *GameManager_KVR::instance->_sfxManager->bgSource; }
};

TEST_F(PausePanelTest, EachToggleShowsHowItsSettingStands) {
    StoredKeys::Graphics.Set(2);
    CarController::SetMobileSteering(MobileSteering::Buttons);
    Pause();
    EXPECT_TRUE(Lit("Sound"));
    EXPECT_TRUE(Lit("Music"));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Lit("Graphics" + std::to_string(i)), i == 2) << "graphics " << i;
    EXPECT_FALSE(Lit("Steering0")) << "the wheel";
    EXPECT_TRUE(Lit("Steering1")) << "the arrow buttons";

    ASSERT_TRUE(Press("Gameplay/Canvas/PausePanel/Settings/Music"));
    Step();
    EXPECT_FALSE(Lit("Music"));
    ASSERT_TRUE(Press("Gameplay/Canvas/PausePanel/Settings/Steering0"));
    Step();
    EXPECT_TRUE(Lit("Steering0"));
    EXPECT_FALSE(Lit("Steering1"));
}

// Until the menu's settings are first opened no graphics option is stored; the pause panel
// lit LOW while the world was drawn at MEDIUM.
TEST_F(PausePanelTest, WithNoStoredGraphicsTheLightIsOnTheOptionTheWorldIsDrawnAt) {
    ASSERT_FALSE(StoredKeys::Graphics.Exists());
    Pause();
    EXPECT_EQ(GameSetting_Script::GraphicsInEffect(), GameSetting_Script::kFirstGraphics);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Lit("Graphics" + std::to_string(i)), i == GameSetting_Script::kFirstGraphics) << "graphics " << i;
    ASSERT_TRUE(Press("Gameplay/Canvas/PausePanel/Settings/Graphics3"));
    Step();
    EXPECT_EQ(GameSetting_Script::GraphicsInEffect(), 3);
    EXPECT_TRUE(Lit("Graphics3"));
}

TEST_F(PausePanelTest, TheMusicKnobStandsAtTheMusicsVolumeAndSetsIt) {
    Pause();
    EXPECT_FLOAT_EQ(Knob(), Music().volume);
    EXPECT_GT(Knob(), 0.5f) << "the music plays at full volume and the knob sits at the far left";

    ASSERT_TRUE(Press("Gameplay/Canvas/PausePanel/Settings/Music"));  // the toggle halves the volume
    Step();
    EXPECT_FLOAT_EQ(Music().volume, 0.5f);
    EXPECT_FLOAT_EQ(Knob(), 0.5f);

    At("Gameplay/Canvas/PausePanel/Settings/MusicVolume")->GetComponent<Slider>()->SetValue(0.2f);
    Step();
    EXPECT_FLOAT_EQ(Music().volume, 0.2f);
    EXPECT_FLOAT_EQ(Knob(), 0.2f);
}
}  // namespace
