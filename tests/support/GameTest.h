// Fixture for every test: a fresh engine and game in a temporary data folder,
// driven frame by frame with a fixed frame time.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"

class GameTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override;
    void TearDown() override;

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) Engine::Get().Step(kFrame);
    }
    void RunFor(float seconds) { Engine::Get().RunFor(seconds, kFrame); }
    GameObject& Make(const std::string& name = "Object", GameObject* parent = nullptr) {
        return GameObject::Create(name, parent);
    }
    bool Logged(const std::string& fragment) const { return Log::Contains(fragment); }
    size_t LogCount(const std::string& fragment) const { return Log::Count(fragment); }

    // The player's tap on the Button at an object path ("Canvas/Menu/Play"). A
    // missing object or Button, or one that cannot be pressed, fails the test
    // with the reason and returns false.
    bool Press(const std::string& path);
    // The text of the Text at `path`; a missing object or Text fails the test.
    std::string TextAt(const std::string& path);
    // Active in the hierarchy; a missing object is not, and fails the test.
    bool IsActive(const std::string& path);

    std::string dataDir;
};
