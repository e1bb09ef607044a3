#include <gtest/gtest.h>

#include "GameTest.h"
#include "platform/Time.h"

namespace {
class Recorder : public Component {
public:
    std::vector<std::string>* out = nullptr;
    void Awake() override { out->push_back(gameObject().name + ".Awake"); }
    void OnEnable() override { out->push_back(gameObject().name + ".OnEnable"); }
    void Start() override { out->push_back(gameObject().name + ".Start"); }
    void Update() override { out->push_back(gameObject().name + ".Update"); }
    void OnDisable() override { out->push_back(gameObject().name + ".OnDisable"); }
    void OnDestroy() override { out->push_back(gameObject().name + ".OnDestroy"); }
};

class Waiter : public Component {
public:
    std::vector<float> times;
    Routine ThreeWaits() {
        for (int i = 0; i < 3; ++i) {
            co_await Wait(0.5f);
            times.push_back(Time::time());
        }
    }
};
}  // namespace

class SmokeTest : public GameTest {};

TEST_F(SmokeTest, CreatedObjectRunsAwakeEnableStartUpdate) {
    std::vector<std::string> calls;
    auto& b = Make("B");
    Engine::Get().BeginBuild();
    b.AddComponent<Recorder>().out = &calls;
    Engine::Get().EndBuild();
    Step(2);
    GameObject::Destroy(&b);
    Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"B.Awake", "B.OnEnable", "B.Start", "B.Update", "B.Update",
                                               "B.Update", "B.OnDisable", "B.OnDestroy"}));
}

TEST_F(SmokeTest, ThreeHalfSecondWaitsDoNotDrift) {
    auto& w = Make("W").AddComponent<Waiter>();
    w.StartRoutine(w.ThreeWaits());
    RunFor(2.0f);
    ASSERT_EQ(w.times.size(), 3u);
    EXPECT_NEAR(w.times[2], 1.5f, 0.02f);
}
