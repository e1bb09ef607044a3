/*
 * Checks what the game manager does inside a level: start-up volume and countdown, kill and pickup
 * counters, level change, pause, weather, graphics and sound settings, objective pages and the
 * mission offer. The fixture builds a mission of five levels with three stops each; a test may
 * first set state that the start reads, then calls Step to run the start and calls the manager's
 * methods directly. Results are read from shared state such as the stored keys, the listener
 * volume, the time scale and the visibility of panels.
 */
#include <functional>

#include "MissionWorld.h"
#include "ambience/LightningFlash.h"
#include "core/StoredKeys.h"
#include "frontend/Splash_Script.h"
#include "platform/Scenes.h"
#include "platform/Time.h"
#include "platform/audio/AudioListener.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"
#include "player/StaticClass.h"

namespace {

class GameManagerTest : public MissionWorld {
  protected:
    // Leaves out Step, so a test can still choose a level, a volume or markers before the mission
    // starts.
    void SetUp() override {
        MissionWorld::SetUp();
        std::vector<level> levels;
        for (int i = 0; i < 5; ++i) levels.push_back(MakeLevel(3));
        MakeMission(std::move(levels));
    }
};

TEST_F(GameManagerTest, InLevelVolumeIsHalfWhateverTheMenuChose) {
    // Both values differ from 0.5, so the expected half volume can only come from the start of the
    // level.
    StoredKeys::Sound.Set(1.0f);
    AudioListener::SetVolume(0.9f);
    sfx->bgSource->volume = 0.3f;
    Step();
    EXPECT_FLOAT_EQ(StoredKeys::Sound.Get(), 0.5f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.5f);
    // If the listener's volume applied to the music, this would read 0.15, half of 0.3.
    EXPECT_FLOAT_EQ(sfx->bgSource->effectiveVolume(), 0.3f) << "the music stands apart from the listener";
}

TEST_F(GameManagerTest, CountdownLengthComesFromTheLevelInPlay) {
    // Must be set before Step, which copies it to mission_no and sets the timer from that level:
    // its 63 s are shown as 01:03.
    Level_KVR::seletedLevelIndex = 3;
    Step();
    EXPECT_EQ(StaticClass::mission_no, 3);
    EXPECT_FLOAT_EQ(timer->timeInSeconds, 63);
    EXPECT_EQ(timer->timerText->text, "01:03");
}

// The parameter is the level's componKill: true ends the level on the sixth kill, false moves on
// to the next stop.
class KillCounterTest : public GameManagerTest, public ::testing::WithParamInterface<bool> {};

TEST_P(KillCounterTest, CountsToFiveAndTheSixthCompletesOrAdvances) {
    const bool componKill = GetParam();
    script->allLevels[0].componKill = componKill;
    Step();
    for (int kill = 1; kill <= 5; ++kill) {
        gm->KillTerrorist();
        EXPECT_EQ(gm->killtext->text, "Kill :" + std::to_string(kill) + "/6");
    }
    EXPECT_EQ(script->CPCounter, 0);
    gm->KillTerrorist();
    EXPECT_EQ(gm->killtext->text, "Kill :5/6") << "the sixth kill still shows 5";
    EXPECT_EQ(script->CPCounter, componKill ? 0 : 1);
    // The completion panel is due 5 s after the sixth kill, so waiting just past that tells the
    // two rules apart.
    RunFor(5.1f);
    EXPECT_EQ(shown(gm->completePanel), componKill);
}

INSTANTIATE_TEST_SUITE_P(KillRule, KillCounterTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "CompletesTheLevel" : "AdvancesTheStop";
                         });

// Pickups report through the same text field as kills; the sixth again leaves the text at 5 and
// starts the completion sequence.
TEST_F(GameManagerTest, PickupCounterAlwaysCompletesOnTheSixth) {
    Step();
    for (int pick = 1; pick <= 5; ++pick) {
        gm->Pickups();
        EXPECT_EQ(gm->killtext->text, "Collected :" + std::to_string(pick) + "/6");
    }
    gm->Pickups();
    EXPECT_EQ(gm->killtext->text, "Collected :5/6");
    RunFor(5.1f);
    EXPECT_TRUE(shown(gm->completePanel));
}

TEST_F(GameManagerTest, NextLevelWrapsFromTheLastToTheFirst) {
    Step();
    for (auto [from, to] : {std::pair{0, 1}, std::pair{3, 4}, std::pair{4, 0}}) {
        Level_KVR::seletedLevelIndex = from;
        // Stops time and hides the loading panel before each press, so that Nextbtn has to undo
        // both. With five levels, index 4 goes back to 0.
        Time::SetTimeScale(0);
        gm->loading_GP->SetActive(false);
        gm->Nextbtn();
        EXPECT_EQ(Level_KVR::seletedLevelIndex, to);
        EXPECT_FLOAT_EQ(Time::timeScale(), 1);
        EXPECT_TRUE(shown(gm->loading_GP));
    }
}

TEST_F(GameManagerTest, HomeWithoutAMenuSceneReloadsTheCurrentOne) {
    // Registers Gameplay alone, so the loader's MainMenu cannot be found and the press falls back
    // to the scene in play, whose name also replaces the one in the loader.
    Scenes::Register("Gameplay", 3, [] {});
    Scenes::LoadImmediately("Gameplay");
    MakeMission({MakeLevel(1)});
    auto& loader = gm->loading_MM->AddComponent<Splash_Script>();
    loader.sceneName = "MainMenu";
    Step();
    gm->Homebtn();
    EXPECT_TRUE(shown(gm->loading_MM));
    EXPECT_EQ(loader.sceneName, "Gameplay");
    EXPECT_TRUE(Logged("Scene 'MainMenu' is not registered; reloading 'Gameplay' instead"));
}

TEST_F(GameManagerTest, PauseWithAVanMutesItAndResumeBringsItBack) {
    MakePlayer();
    Step();
    // The van's sounds hang on one object, which pause deactivates and resume activates again.
    CarController_Handler& van = GiveVan();
    gm->Pausebtn();
    EXPECT_FLOAT_EQ(Time::timeScale(), 0);
    EXPECT_TRUE(shown(gm->pausePanel));
    EXPECT_FALSE(van.audioSources->activeSelf());
    gm->Resumebtn();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(shown(gm->pausePanel));
    EXPECT_TRUE(van.audioSources->activeSelf());
}

TEST_F(GameManagerTest, PauseWithoutAVanOnlyPauses) {
    MakePlayer();
    Step();
    timer->StartTimer(30);
    gm->Pausebtn();
    EXPECT_FLOAT_EQ(Time::timeScale(), 0);
    EXPECT_TRUE(shown(gm->pausePanel));
    // Advancing one second at time scale 0 must take nothing off the 30 s. The same second after
    // Resumebtn brings it to about 29, with 0.1 s allowed for the frame steps.
    RunFor(1.0f);
    EXPECT_FLOAT_EQ(timer->timeRemaining, 30) << "the countdown stands still in pause";
    gm->Resumebtn();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    RunFor(1.0f);
    EXPECT_LT(timer->timeRemaining, 29.1f);
}

TEST_F(GameManagerTest, WeatherSetsSkyFogSunAndAmbience) {
    GameObject& weather = Make("Weather");
    gm->directionlight = &Make("Sun", &weather).AddComponent<Light>();
    GameObject& lightning = Hidden("Lightning", &weather);
    gm->_lightflash = &lightning.AddComponent<LightningFlash>();
    gm->skyboxday = std::make_shared<Material>(Material{"day"});
    gm->skyboxnight = std::make_shared<Material>(Material{"night"});
    gm->skyboxrian = std::make_shared<Material>(Material{"rain"});
    sfx->rainSource = &Make("Rain", &weather).AddComponent<AudioSource>();
    sfx->rainSource->clip = AudioClip::Get("rain", 10);
    sfx->snowSorce = &Make("Snow", &weather).AddComponent<AudioSource>();
    sfx->snowSorce->clip = AudioClip::Get("snow", 10);
    Step();
    Color day, night;
    // B3 is 179 of 255, so the day fog is a grey of about 0.7; the night fog is about 0.1, 0.1,
    // 0.2, a dark blue.
    ASSERT_TRUE(ParseHtmlColor("#B3B3B3", day));
    ASSERT_TRUE(ParseHtmlColor("#1A1A33", night));
    struct Case {
        int index;
        const char* sky;
        float density;
        Color fog;
        bool sun, lightning, rain, snow;
    };
    // The order matters, as each weather must undo the one before: rain and lightning have to stop
    // for index 2, the sun has to return for 3, and the snow has to stop for 0.
    for (Case c : {Case{1, "rain", 0.01f, night, false, true, true, false},
                   Case{2, "night", 0.02f, night, false, false, false, false},
                   Case{3, "day", 0.01f, day, true, false, false, true},
                   Case{0, "day", 0.01f, day, true, false, false, false}}) {
        gm->WeaherChange(c.index);
        EXPECT_EQ(RenderSettings::skybox()->name, c.sky) << c.index;
        EXPECT_FLOAT_EQ(RenderSettings::fogDensity(), c.density) << c.index;
        EXPECT_EQ(RenderSettings::fogColor(), c.fog) << c.index;
        EXPECT_EQ(gm->directionlight->gameObject().activeSelf(), c.sun) << c.index;
        EXPECT_EQ(lightning.activeSelf(), c.lightning) << c.index;
        EXPECT_EQ(sfx->rainSource->isPlaying(), c.rain) << c.index;
        EXPECT_EQ(sfx->snowSorce->isPlaying(), c.snow) << c.index;
    }
    // Index 0 came last in the loop, so the day sky is the one that must survive.
    gm->WeaherChange(9);
    EXPECT_EQ(RenderSettings::skybox()->name, "day") << "an unknown weather changes nothing";
}

TEST_F(GameManagerTest, GraphicsChoiceIsStoredAndHighlightedWhenItExists) {
    for (int i = 0; i < 4; ++i) gm->graphics_glow.push_back(&Hidden("Glow" + std::to_string(i), nullptr));
    Step();
    gm->Graphics_Control(2);
    EXPECT_EQ(StoredKeys::Graphics.Get(), 2);
    EXPECT_TRUE(shown(gm->graphics_glow[2]));
    // There are four glows, so 7 has no entry: the value is still stored, glow 2 goes dark and no
    // other is lit.
    gm->Graphics_Control(7);
    EXPECT_EQ(StoredKeys::Graphics.Get(), 7);
    for (auto& glow : gm->graphics_glow) EXPECT_FALSE(shown(glow));
}

TEST_F(GameManagerTest, SoundToggleHalvesThenMutes) {
    gm->sound_on_icon = &Make("SoundIcon");
    Step();
    // The icon is hidden while the listener is at half volume and shown once it is at zero, so it
    // flips with each press.
    gm->Soundon_off();
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.5f);
    EXPECT_FALSE(shown(gm->sound_on_icon));
    gm->Soundon_off();
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0);
    EXPECT_TRUE(shown(gm->sound_on_icon));
}

TEST_F(GameManagerTest, ObjectivePagesTurnThenClose) {
    for (int i = 0; i < 3; ++i) gm->allobjects.push_back(&Make("Page" + std::to_string(i)));
    MakePlayer();
    Step();
    gm->OpenObjective_New();
    EXPECT_TRUE(shown(gm->objectivePanel_New));
    // The text is the page index plus one over the number of pages, so the first of three reads
    // 1/3.
    EXPECT_EQ(gm->counter->text, "1/3");
    gm->Objective_New();
    EXPECT_EQ(gm->counter->text, "2/3");
    EXPECT_TRUE(shown(gm->allobjects[1]));
    EXPECT_FALSE(shown(gm->allobjects[0]));
    gm->Objective_New();
    EXPECT_EQ(gm->counter->text, "3/3");
    EXPECT_TRUE(shown(gm->allobjects[2]));
    // Hidden by hand, so the closing press has to bring it back. That press leaves objec_no at 2,
    // the last page, instead of running past the list.
    player->tpsplayerUi->SetActive(false);
    gm->Objective_New();
    EXPECT_FALSE(shown(gm->objectivePanel_New));
    EXPECT_TRUE(shown(player->tpsplayerUi));
    EXPECT_EQ(gm->objec_no, 2);
}

// Closing an objective panel gives back the controls of the form the player is in: the
// on-foot overlay over a ridden motorbike offered RIDE beside GET OFF.
TEST_F(GameManagerTest, ClosingAnObjectivePanelShowsTheControlsOfThePlayersForm) {
    for (int i = 0; i < 3; ++i) gm->allobjects.push_back(&Make("Page" + std::to_string(i)));
    gm->ObjectivePanle = &Hidden("ObjectivePanel", nullptr);
    MakePlayer();
    Step();
    struct Case {
        PlayerType form;
        // A pointer to member names the overlay that the form should show, so the same loops can
        // hide and compare all three.
        Ref<GameObject> PlayerActivate_KVR::*overlay;
    };
    const Case cases[] = {{PlayerType::Tps, &PlayerActivate_KVR::tpsplayerUi},
                          {PlayerType::Car, &PlayerActivate_KVR::playerUi},
                          {PlayerType::Bike, &PlayerActivate_KVR::bikeplayerUi}};
    const std::pair<const char*, std::function<void()>> closings[] = {
        {"the one-line panel", [&] { gm->CloseObjectivePanel(); }},
        {"the last of the pages", [&] {
             // Index 2 is the last of three pages, so the next call closes the panel instead of
             // turning a page.
             gm->objec_no = 2;
             gm->Objective_New();
         }}};
    for (const Case& c : cases)
        for (const auto& [panel, close] : closings) {
            SCOPED_TRACE(std::string(panel) + ", form " + std::to_string(static_cast<int>(c.form)));
            player->_playerType = c.form;
            // Starts with all three hidden, so an overlay left from the previous case cannot
            // satisfy the check.
            for (auto overlay : {&PlayerActivate_KVR::tpsplayerUi, &PlayerActivate_KVR::playerUi,
                                 &PlayerActivate_KVR::bikeplayerUi})
                (player->*overlay)->SetActive(false);
            close();
            for (auto overlay : {&PlayerActivate_KVR::tpsplayerUi, &PlayerActivate_KVR::playerUi,
                                 &PlayerActivate_KVR::bikeplayerUi})
                EXPECT_EQ(shown(player->*overlay), overlay == c.overlay) << (player->*overlay)->name;
        }
}

TEST_F(GameManagerTest, MissionOfferLaterBringsTheMarkersBackAfterFourSeconds) {
    MakePlayer();
    // Listed before Step, because the start of the level hides the markers it finds in this list.
    script->missionTriggers = {&Make("Marker1"), &Make("Marker2")};
    Step();
    for (auto& marker : script->missionTriggers)
        EXPECT_FALSE(shown(marker)) << "hidden when the level starts";
    gm->OpenStartMissionPanel();
    EXPECT_TRUE(shown(gm->startMissionPanel));
    EXPECT_FALSE(shown(player->tpsplayerUi));
    gm->Laterbtn();
    EXPECT_FALSE(shown(gm->startMissionPanel));
    EXPECT_TRUE(shown(player->tpsplayerUi));
    // The checks come 3.9 s and 4.1 s after Laterbtn, on either side of the 4 s delay.
    RunFor(3.9f);
    EXPECT_FALSE(shown(script->missionTriggers[0]));
    RunFor(0.2f);
    for (auto& marker : script->missionTriggers) EXPECT_TRUE(shown(marker));
}

}  // namespace
