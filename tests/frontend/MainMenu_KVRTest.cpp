/*
 * Drives the main menu as a player would, by pressing buttons found by their path, and checks
 * panels, cameras, cash, opened pages and stored data afterwards. Most tests set FirstTime to 1
 * before OpenMenu, because a menu opened without it resets the coins to 1000 and shows the privacy
 * notice. OpenMenu loads the scene anew, so calling it twice stands for two starts over the same
 * save record. The record in memory, the save file and the stored keys are separate, and the test
 * for clearing data depends on that difference.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "MenuTest.h"
#include "core/GPDataBase.h"
#include "core/GameBoot.h"
#include "core/StoredKeys.h"
#include "frontend/ModeSelection.h"
#include "frontend/Splash_Script.h"
#include "platform/AtomicFile.h"
#include "platform/Device.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/SettingsStore.h"

namespace {
const std::string kCash = "TopBar/Cash/Amount";

TEST_F(MenuTest, FirstStartShowsTheThousandAndThePrivacyNoticeWhichLeadsToTheDailyReward) {
    // The 35 must not survive: FirstTime is still unset, so opening the menu replaces it with
    // 1000.
    SaveData::Instance->coins = 35;
    OpenMenu();
    EXPECT_EQ(TextAt(Ui(kCash)), "1000");
    EXPECT_TRUE(IsActive(Ui("PrivacyPolicy")));
    EXPECT_FALSE(IsActive(Ui("DailyRewardPanel")));
    ASSERT_TRUE(Press(Ui("PrivacyPolicy/Box/Accept")));
    EXPECT_FALSE(IsActive(Ui("PrivacyPolicy")));
    EXPECT_TRUE(IsActive(Ui("DailyRewardPanel")));
}

TEST_F(MenuTest, EveryStartBeforeTheProfileIsSavedResetsTheCashAndAfterItNone) {
    OpenMenu();
    // Set after the first start, so the 1000 read below can come from the second start alone.
    SaveData::Instance->coins = 4200;
    OpenMenu();
    EXPECT_EQ(TextAt(Ui(kCash)), "1000");
    EXPECT_TRUE(IsActive(Ui("PrivacyPolicy")));

    // From here on the profile counts as saved, and the same 4200 passes through a start
    // untouched.
    SaveData::Instance->FirstTime = 1;
    SaveData::Instance->coins = 4200;
    OpenMenu();
    EXPECT_EQ(TextAt(Ui(kCash)), "4200");
    EXPECT_FALSE(IsActive(Ui("PrivacyPolicy")));
}

TEST_F(MenuTest, PanelChainMovesAlongWithItsCamerasAndBack) {
    SaveData::Instance->FirstTime = 1;
    OpenMenu();
    // Each row is one press and the state it must leave behind. The rows form a single walk, so
    // their order matters: a press needs the panel that the row before it opened. The walk returns
    // to the title once and goes forward again, which covers entering the shops a second time.
    struct Case {
        const char* button;
        const char* shown;
        const char* hidden;
        const char* liveCamera;
        bool carShown;
    } const chain[] = {
        {"MainMenuPanel/Play", "Garage/CarSelectionPanel", "MainMenuPanel", "CarCam", true},
        {"Garage/CarSelectionPanel/Next", "Garage/DeliveryBoySelectionPanel", "Garage/CarSelectionPanel",
         "DeliveryCam", true},
        {"Garage/DeliveryBoySelectionPanel/Back", "Garage/CarSelectionPanel", "Garage/DeliveryBoySelectionPanel",
         "CarCam", true},
        {"Garage/CarSelectionPanel/Back", "MainMenuPanel", "Garage/CarSelectionPanel", "TitleCam", false},
        {"MainMenuPanel/Play", "Garage/CarSelectionPanel", "MainMenuPanel", "CarCam", true},
        {"Garage/CarSelectionPanel/Next", "Garage/DeliveryBoySelectionPanel", "Garage/CarSelectionPanel",
         "DeliveryCam", true},
        {"Garage/DeliveryBoySelectionPanel/Next", "ModeSelectionPanel", "Garage/DeliveryBoySelectionPanel",
         "DeliveryCam", true},
        {"ModeSelectionPanel/Back", "Garage/DeliveryBoySelectionPanel", "ModeSelectionPanel", "DeliveryCam", true},
        {"Garage/DeliveryBoySelectionPanel/Next", "ModeSelectionPanel", "Garage/DeliveryBoySelectionPanel",
         "DeliveryCam", true},
        {"ModeSelectionPanel/Mode_0", "LevelSelectionPanel", "ModeSelectionPanel", "DeliveryCam", true},
        {"LevelSelectionPanel/Back", "ModeSelectionPanel", "LevelSelectionPanel", "DeliveryCam", true},
    };
    for (const auto& step : chain) {
        ASSERT_TRUE(Press(Ui(step.button))) << step.button;
        Step();
        EXPECT_TRUE(IsActive(Ui(step.shown))) << step.button;
        EXPECT_FALSE(IsActive(Ui(step.hidden))) << step.button;
        // This has to stop the test, because the next line dereferences the camera.
        ASSERT_NE(CameraBrain::LiveCamera(), nullptr);
        EXPECT_EQ(CameraBrain::LiveCamera()->gameObject().name, step.liveCamera) << step.button;
        // These two paths go without Ui() because the objects stand outside the canvas. The
        // vehicle display and the title scenery take turns, so one flag settles both checks.
        EXPECT_EQ(IsActive("MainMenu/VehicleDisplay"), step.carShown) << step.button;
        EXPECT_EQ(IsActive("MainMenu/TitleScenery"), !step.carShown) << step.button;
    }
}

TEST_F(MenuTest, AModeOtherThanTheLevelModeLeavesTheModePanelInPlace) {
    SaveData::Instance->FirstTime = 1;
    OpenMenu();
    // The panel is switched on directly, since the way through the shops has no bearing on this
    // test.
    menu().modeSelectionPanel->SetActive(true);
    ASSERT_TRUE(Press(Ui("ModeSelectionPanel/Mode_1")));
    EXPECT_EQ(ModeSelection::modeIndex, 1);
    EXPECT_TRUE(IsActive(Ui("ModeSelectionPanel")));
    EXPECT_FALSE(IsActive(Ui("LevelSelectionPanel")));
}

TEST_F(MenuTest, FreeCoinsArePaidOnTheAdsFailurePathAndNotWithoutANetwork) {
    SaveData::Instance->FirstTime = 1;
    SaveData::Instance->coins = 10;
    OpenMenu();
    // Without a network the button still takes the press, but neither the coins nor the reward
    // panel change.
    Device::SetNetworkReachable(false);
    ASSERT_TRUE(Press(Ui("TopBar/FreeCoins")));
    EXPECT_FLOAT_EQ(coins(), 10);
    EXPECT_FALSE(IsActive(Ui("RewardPanel")));

    Device::SetNetworkReachable(true);
    ASSERT_TRUE(Press(Ui("TopBar/FreeCoins")));  // no ad facade: the ad fails at once
    // The 10 coins kept from the refused press plus the reward of 1000 make 1010, in the record
    // and in the top bar alike.
    EXPECT_FLOAT_EQ(coins(), 1010);
    EXPECT_EQ(TextAt(Ui(kCash)), "1010");
    EXPECT_TRUE(IsActive(Ui("RewardPanel")));
    EXPECT_EQ(TextAt(Ui("RewardPanel/Box/Message")), "You got reward of 1000 coins");
    EXPECT_TRUE(Logged("Interstitial skipped"));
    ASSERT_TRUE(Press(Ui("RewardPanel/Box/OK")));
    EXPECT_FALSE(IsActive(Ui("RewardPanel")));
}

TEST_F(MenuTest, EachLinkOpensItsHttpsPage) {
    SaveData::Instance->FirstTime = 1;
    OpenMenu();
    struct Case {
        const char* button;
        const char* url;
    } const links[] = {
        {"MainMenuPanel/RateUs", "https://citybite.example/store/citybite"},
        {"MainMenuPanel/MoreGames", "https://citybite.example/store/developer"},
        {"MainMenuPanel/PrivacyPolicy", "https://citybite.example/privacy"},
        {"MainMenuPanel/OtherGame", "https://citybite.example/store/other-game"},
    };
    for (const auto& link : links) {
        ASSERT_TRUE(Press(Ui(link.button))) << link.button;
        // Calling back() on an empty list is undefined, so the test stops here if no page was
        // opened.
        ASSERT_FALSE(Device::openedUrls().empty());
        EXPECT_EQ(Device::openedUrls().back(), link.url) << link.button;
    }
    EXPECT_EQ(Device::openedUrls().size(), 4u) << "each button opens one page";
}

TEST_F(MenuTest, ExitAsksFirstAndYesQuits) {
    SaveData::Instance->FirstTime = 1;
    OpenMenu();
    ASSERT_TRUE(Press(Ui("MainMenuPanel/Exit")));
    EXPECT_TRUE(IsActive(Ui("ExitPanel")));
    // A No must leave the engine running and the dialog ready to be opened again, which the second
    // press on Exit proves.
    ASSERT_TRUE(Press(Ui("ExitPanel/Box/No")));
    EXPECT_FALSE(IsActive(Ui("ExitPanel")));
    EXPECT_FALSE(Engine::Get().quitRequested());
    ASSERT_TRUE(Press(Ui("MainMenuPanel/Exit")));
    ASSERT_TRUE(Press(Ui("ExitPanel/Box/Yes")));
    EXPECT_TRUE(Engine::Get().quitRequested());
}

TEST_F(MenuTest, ClearSavedDataKeepsTheRecordWhichTheNextBackgroundWritesBack) {
    GameBoot::Init();  // the save file and the object that writes it at every background
    SaveData::Instance->FirstTime = 1;
    OpenMenu();
    SaveData::Instance->coins = 777;
    // Progress lives in the stored keys and the coins in the save record, so setting both shows
    // what the button does to each: the key and the file go, the 777 in memory stays.
    StoredKeys::UnlockedLevels.Set(3);
    menu().settingPanel->SetActive(true);
    ASSERT_TRUE(Press(Ui("SettingsPanel/Box/ClearData")));
    EXPECT_TRUE(Logged("Action performed!"));
    EXPECT_FALSE(std::filesystem::exists(GPDataBase::GetSavePath()));
    EXPECT_FALSE(StoredKeys::UnlockedLevels.Exists());
    EXPECT_FLOAT_EQ(coins(), 777) << "the record in memory is left as it is";
    // Going to the background writes the record from memory, so the file deleted a moment ago
    // comes back with 777 coins in it.
    Engine::Get().SendToBackground();
    EXPECT_TRUE(std::filesystem::exists(GPDataBase::GetSavePath()));
    // A failed read becomes an empty text, in which find returns npos, so the check fails in the
    // ordinary way instead of throwing.
    EXPECT_NE(AtomicFile::Read(GPDataBase::GetSavePath()).value_or("").find("\"coins\": 777.0"), std::string::npos);
}

TEST_F(MenuTest, ALevelWhoseSceneIsMissingKeepsTheLevelChoiceOnScreen) {
    SaveData::Instance->FirstTime = 1;
    OpenMenu();
    menu().levelSelectionPanel->SetActive(true);
    Step();
    // The loading panel's script holds the name of the scene to bring in. An unregistered name
    // makes the level choice fail before any panel is swapped.
    menu().loadingPanel->GetComponent<Splash_Script>()->sceneName = "Nowhere";
    ASSERT_TRUE(Press(Ui("LevelSelectionPanel/Levels/Viewport/Content/Level_0")));
    EXPECT_TRUE(Logged("Scene 'Nowhere' is not registered; staying on the level selection"));
    EXPECT_TRUE(IsActive(Ui("LevelSelectionPanel")));
    EXPECT_FALSE(IsActive(Ui("LoadingPanel")));
}

TEST_F(MenuTest, ChoosingALevelShowsTheLoadingScreenWhichBringsInTheGameplayScene) {
    SaveData::Instance->FirstTime = 1;
    OpenMenu();
    menu().levelSelectionPanel->SetActive(true);
    Step();
    ASSERT_TRUE(Press(Ui("LevelSelectionPanel/Levels/Viewport/Content/Level_0")));
    EXPECT_TRUE(IsActive(Ui("LoadingPanel")));
    EXPECT_FALSE(IsActive(Ui("LevelSelectionPanel")));
    // The loading screen brings the scene in over several frames, so the test lets three seconds
    // of game time pass before it asks for the active scene.
    RunFor(3);
    EXPECT_EQ(Scenes::activeName(), "Gameplay");
}
}  // namespace
