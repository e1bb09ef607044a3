/*
 * Checks when the game saves: on each trip to the background and on quitting, but not on coming
 * back. The tests boot over the data folder, change the coins in memory and read the file to see
 * whether they arrived. The saving object must survive scene loads, while loading the save at boot
 * works even without its template.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "SaveFileTest.h"
#include "core/GameEvent.h"
#include "platform/Scenes.h"
#include "platform/Templates.h"

class GameEventTest : public SaveFileTest {};

TEST_F(GameEventTest, EveryTripToTheBackgroundSavesAndReturningSavesNothing) {
    Boot();

    SaveData::Instance->coins = 10;
    Engine::Get().SendToBackground();
    EXPECT_EQ(FileJson()["coins"], 10.0);
    EXPECT_EQ(LogCount("Game paused (app in background)."), 1u);

    SaveData::Instance->coins = 20;
    // Taken while memory holds 20 and the file 10, so a save on the return would change the stamp.
    FileStamp afterFirstSave = Stamp();
    Engine::Get().SendToForeground();
    EXPECT_EQ(Stamp(), afterFirstSave);
    EXPECT_EQ(LogCount("Game resumed (app in foreground)."), 1u);

    Engine::Get().SendToBackground();
    EXPECT_EQ(FileJson()["coins"], 20.0);
    EXPECT_EQ(LogCount("Game paused (app in background)."), 2u);

    Restart();
    EXPECT_FALSE(Logged(kModified));
    EXPECT_EQ(SaveData::Instance->coins, 20.0f);
}

TEST_F(GameEventTest, QuittingSaves) {
    Boot();
    SaveData::Instance->coins = 75;

    Engine::Get().RequestQuit();

    EXPECT_EQ(FileJson()["coins"], 75.0);
}

TEST_F(GameEventTest, TheSavingObjectOutlivesSceneLoads) {
    Scenes::Register("Splash", 1, [] { GameObject::Create("Logo"); });
    Boot();

    Scenes::Load("Splash");
    Step();
    SaveData::Instance->coins = 42;
    Engine::Get().SendToBackground();

    EXPECT_NE(GameObject::FindByPath("Logo"), nullptr);
    EXPECT_EQ(FileJson()["coins"], 42.0);
}

TEST_F(GameEventTest, BootWithoutTheTemplateStillLoadsTheSave) {
    Templates::ResetRegistry();

    Boot();

    EXPECT_TRUE(Logged("No object template named 'GameEvent'"));
    ASSERT_NE(SaveData::Instance, nullptr);
    EXPECT_TRUE(std::filesystem::exists(SavePath()));
}
