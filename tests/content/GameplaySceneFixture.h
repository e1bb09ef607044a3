// The real gameplay scene, built from the shipped content, at a chosen level.
#pragma once

#include <memory>
#include <string>

#include "GameTest.h"
#include "content/GameContent.h"
#include "content/GameplayScene.h"
#include "core/SaveData.h"
#include "mission/Level_KVR.h"
#include "platform/LaunchOptions.h"
#include "platform/Scenes.h"

class GameplaySceneFixture : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        SaveData::Instance = std::make_unique<SaveData>();
        RegisterGameContent();
    }

    // The scene at `levelIndex` after its first frame.
    void Load(int levelIndex) {
        LaunchOptions::Current().levelIndex = levelIndex;
        ASSERT_TRUE(Scenes::LoadImmediately(kGameplayScene));
        Step();
    }
    // The same, past its opening cut-scene as a skip in that frame leaves it.
    void Play(int levelIndex) {
        Load(levelIndex);
        played = &Level_KVR::instance->allLevels.at(levelIndex);
        if (played->haveStartCS) {
            ASSERT_TRUE(Press("Gameplay/Levels/Level" + std::to_string(levelIndex) + "/StartCS/Skip"));
        }
        Step();
    }

    static bool Live(const Ref<GameObject>& object) { return object && object->activeInHierarchy(); }
    static GameObject* At(const std::string& path) { return GameObject::FindByPath(path); }

    level* played = nullptr;
};
