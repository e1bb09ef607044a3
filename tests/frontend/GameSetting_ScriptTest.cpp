/*
 * Checks the settings panel through its buttons, the stored keys and the actual volumes. Opening
 * the menu writes the defaults on a first start and keeps the stored choice afterwards. Graphics
 * buttons store an index and light one glow, while the sound and music toggles change the playing
 * volume.
 */
#include <gtest/gtest.h>

#include "MenuTest.h"
#include "core/StoredKeys.h"
#include "frontend/GameSetting_Script.h"
#include "frontend/Sfx_Manager_KVR.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"

namespace {
const std::string kBox = "SettingsPanel/Box/";

class SettingsTest : public MenuTest {
  protected:
    void OpenSettings() {
        SaveData::Instance->FirstTime = 1;
        OpenMenu();
        ASSERT_TRUE(Press(Ui("TopBar/Settings")));
        Step();
    }
    // The order of the names matches the stored graphics index, from 0 for Low to 3 for Ultra; i
    // must stay within that range.
    bool Glow(int i) {
        const char* names[] = {"Low", "Medium", "High", "Ultra"};
        return GameObject::FindByPath(Ui(kBox + "Graphics_" + names[i] + "/Glow"))->activeSelf();
    }
};

TEST_F(SettingsTest, TheFirstStartWritesTheDefaultsOnceAndALaterStartKeepsTheChoice) {
    OpenSettings();
    EXPECT_EQ(StoredKeys::inStart.Get(), 1);
    EXPECT_FLOAT_EQ(StoredKeys::Music.Get(), 0.3f);
    EXPECT_FLOAT_EQ(StoredKeys::Sound.Get(), 1.0f);
    EXPECT_EQ(StoredKeys::Graphics.Get(), 1);
    EXPECT_TRUE(Glow(1));
    EXPECT_FLOAT_EQ(Sfx_Manager_KVR::instance->bgSource->volume, 0.3f);

    ASSERT_TRUE(Press(Ui(kBox + "Graphics_High")));
    StoredKeys::Music.Set(0.9f);
    // Opening the menu again stands for a later start. Because 0.9 and index 2 both differ from
    // the defaults of 0.3 and 1, a second writing of the defaults would show.
    OpenSettings();
    EXPECT_EQ(StoredKeys::Graphics.Get(), 2);
    EXPECT_FLOAT_EQ(StoredKeys::Music.Get(), 0.9f);
    EXPECT_TRUE(Glow(2));
    EXPECT_FALSE(Glow(1));
}

// The index is stored as given, without being limited to 0 to 3, and the glow lit before goes out.
TEST_F(SettingsTest, AGraphicsChoiceOutsideTheFourHighlightsNoneButIsStored) {
    OpenSettings();
    auto& settings = *menu().settingPanel->GetComponent<GameSetting_Script>();
    for (int index : {7, -1}) {
        settings.Graphics_Control(index);
        EXPECT_EQ(StoredKeys::Graphics.Get(), index);
        for (int i = 0; i < 4; ++i) EXPECT_FALSE(Glow(i)) << index;
    }
}

// The first press leads to 0.5 from either side: the sound comes down from 1, the music goes up
// from 0.3. After that the presses alternate between 0 and 0.5, and the icon object is active at
// 0.
TEST_F(SettingsTest, TheTogglesGoToHalfThenToNothingAndBack) {
    OpenSettings();
    AudioSource& music = *Sfx_Manager_KVR::instance->bgSource;
    struct Case {
        float listener, music;
        bool soundIcon, musicIcon;
    } const presses[] = {{0.5f, 0.5f, false, false}, {0, 0, true, true}, {0.5f, 0.5f, false, false}};
    for (const auto& p : presses) {
        ASSERT_TRUE(Press(Ui(kBox + "Sound")));
        ASSERT_TRUE(Press(Ui(kBox + "Music")));
        EXPECT_FLOAT_EQ(AudioListener::volume(), p.listener);
        EXPECT_FLOAT_EQ(music.volume, p.music);
        EXPECT_EQ(GameObject::FindByPath(Ui(kBox + "Sound/OnIcon"))->activeSelf(), p.soundIcon);
        EXPECT_EQ(GameObject::FindByPath(Ui(kBox + "Music/OnIcon"))->activeSelf(), p.musicIcon);
    }
    EXPECT_FLOAT_EQ(StoredKeys::Sound.Get(), 1.0f) << "neither toggle writes the store";
}
}  // namespace
