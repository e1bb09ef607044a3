// Fixture for the main-menu tests: the game's content registered, a fresh
// save record, and the menu scene built from the shipped data.
#pragma once

#include <memory>
#include <string>

#include "GameTest.h"
#include "content/GameContent.h"
#include "content/MainMenuScene.h"
#include "core/SaveData.h"
#include "frontend/MainMenu_KVR.h"
#include "platform/Scenes.h"

class MenuTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        SaveData::Instance = std::make_unique<SaveData>();
        RegisterGameContent();
    }
    // Builds the menu and runs its first frame (every Start).
    void OpenMenu() {
        ASSERT_TRUE(Scenes::LoadImmediately(kMainMenuScene));
        Step();
    }
    static std::string Ui(const std::string& path) { return std::string(kMainMenuScene) + "/Canvas/" + path; }
    MainMenu_KVR& menu() { return *MainMenu_KVR::instance; }
    float coins() const { return SaveData::Instance->coins; }
};
