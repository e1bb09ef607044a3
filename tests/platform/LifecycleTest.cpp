/*
 * Checks the order in which the engine calls component hooks, and where routines, delayed calls,
 * destruction and scene switches fall within a frame. Each table case runs a script that creates
 * and changes objects while recorders append to one static list, which is then compared whole with
 * the expected lines. That list outlives a test, so the fixture clears it after the base set-up.
 * Further tests use the same list for template building, and the last ones count updates or reset
 * the engine instead.
 */
#include <gtest/gtest.h>

#include <functional>

#include "GameTest.h"
#include "HookLog.h"
#include "platform/Scenes.h"
#include "platform/Templates.h"
#include "platform/Time.h"

namespace {
using Lines = std::vector<std::string>;

// A free function, so the captureless scripts in the table can step the engine without a fixture
// object.
void Frame(int frames = 1) {
    for (int i = 0; i < frames; ++i) Engine::Get().Step(1.0f / 60.0f);
}

// Destroys another object from its own Update, the first time it runs.
class Destroyer : public HookRecorder {
  public:
    GameObject* victim = nullptr;
    void Update() override {
        HookRecorder::Update();
        // The exchange clears the pointer as it hands it over, so later Updates pass null instead
        // of an object that is gone.
        GameObject::Destroy(std::exchange(victim, nullptr));
    }
};

// Creates a new recorded object the first time it runs the chosen hook.
class Spawner : public HookRecorder {
  public:
    bool inStart = false;
    void Start() override {
        HookRecorder::Start();
        if (inStart) Spawn();
    }
    void Update() override {
        HookRecorder::Update();
        if (!inStart) Spawn();
    }

  private:
    void Spawn() {
        // The flag is set before Create, so one spawner makes one object however many frames run.
        if (std::exchange(spawned_, true)) return;
        GameObject::Create("New").AddComponent<HookRecorder>();
    }
    bool spawned_ = false;
};

// Deactivates its own object from Start; it must not then join the Update pass.
class SwitchesOffInStart : public HookRecorder {
  public:
    void Start() override {
        HookRecorder::Start();
        gameObject().SetActive(false);
    }
};

// Takes other objects out from under their parent as it wakes: the walk that
// is waking them must neither wake them twice nor lose its place among the rest.
class TakesAwayOnEnable : public HookRecorder {
  public:
    std::vector<GameObject*> taken;
    void OnEnable() override {
        HookRecorder::OnEnable();
        // The list is emptied before the loop starts, so a second OnEnable would find nothing to
        // take.
        for (GameObject* object : std::exchange(taken, {})) object->SetParent(nullptr);
    }
};

// The log must match expected in full, so an extra hook fails a case just as a missing one does.
struct LifecycleCase {
    std::string name;
    std::function<void()> script;
    Lines expected;
};

std::vector<LifecycleCase> Cases() {
    return {
        {"CreatedActive",
         [] {
             auto& a = GameObject::Create("A");
             a.AddComponent<HookRecorder>();
             Frame(2);
             // Destroy comes between frames, and the third frame then brings no Update, only
             // OnDisable followed by OnDestroy.
             GameObject::Destroy(&a);
             Frame();
         },
         {"A.Awake", "A.OnEnable", "A.Start", "A.Update", "A.Update", "A.OnDisable", "A.OnDestroy"}},
        {"CreatedInactiveThenActivated",
         [] {
             auto& a = GameObject::Create("A");
             a.SetActive(false);
             a.AddComponent<HookRecorder>();
             // These two frames must leave no line ahead of the marker: on an inactive object even
             // Awake waits for the first activation.
             Frame(2);
             HookLog::Lines().push_back("activate");
             a.SetActive(true);
             Frame();
         },
         {"activate", "A.Awake", "A.OnEnable", "A.Start", "A.Update"}},
        {"CreatedDisabledAwakesButWaitsForEnable",
         [] {
             auto& a = GameObject::Create("A");
             a.SetActive(false);
             // Disabled while the object is still inactive, before anything could wake it.
             // Activation then gives Awake alone; OnEnable and Start wait for SetEnabled(true),
             // after the marker.
             a.AddComponent<HookRecorder>().SetEnabled(false);
             a.SetActive(true);
             Frame();
             HookLog::Lines().push_back("enable");
             a.GetComponent<HookRecorder>()->SetEnabled(true);
             Frame();
         },
         {"A.Awake", "enable", "A.OnEnable", "A.Start", "A.Update"}},
        {"ParentDeactivated",
         [] {
             auto& parent = GameObject::Create("P");
             GameObject::Create("C", &parent).AddComponent<HookRecorder>();
             Frame();
             // The parent's state reaches the child: C gets OnDisable and no Update for two
             // frames. Coming back repeats OnEnable but neither Awake nor Start.
             parent.SetActive(false);
             Frame(2);
             parent.SetActive(true);
             Frame();
         },
         {"C.Awake", "C.OnEnable", "C.Start", "C.Update", "C.OnDisable", "C.OnEnable", "C.Update"}},
        {"ChildrenTakenAwayWhileTheParentWakes",
         [] {
             auto& parent = GameObject::Create("P");
             parent.SetActive(false);
             auto& awake = GameObject::Create("A", &parent);
             awake.AddComponent<HookRecorder>();
             auto& taker = GameObject::Create("B", &parent);
             auto& asleep = GameObject::Create("D", &parent);
             asleep.AddComponent<HookRecorder>();
             GameObject::Create("G", &asleep).AddComponent<HookRecorder>();
             GameObject::Create("C", &parent).AddComponent<HookRecorder>();
             // When B wakes, A is already awake and D is still asleep, and B takes both out. D and
             // its child G must still wake once each, and C, which comes after them, must not be
             // skipped. Only B and C are then left under the parent, so switching it off logs
             // OnDisable for those two alone.
             taker.AddComponent<TakesAwayOnEnable>().taken = {&awake, &asleep};
             parent.SetActive(true);
             HookLog::Lines().push_back("switch off");
             parent.SetActive(false);
         },
         {"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable", "D.Awake", "D.OnEnable", "G.Awake", "G.OnEnable",
          "C.Awake", "C.OnEnable", "switch off", "B.OnDisable", "C.OnDisable"}},
        {"ComponentDisabled",
         [] {
             auto& c = GameObject::Create("A").AddComponent<HookRecorder>();
             Frame();
             // Disabling only the component gives the same pattern as deactivating its object:
             // OnDisable, no Update for two frames, then OnEnable without a second Start.
             c.SetEnabled(false);
             Frame(2);
             c.SetEnabled(true);
             Frame();
         },
         {"A.Awake", "A.OnEnable", "A.Start", "A.Update", "A.OnDisable", "A.OnEnable", "A.Update"}},
        {"DestroyedDuringPassGetsNoMoreUpdates",
         [] {
             auto& killer = GameObject::Create("K").AddComponent<Destroyer>();
             auto& victim = GameObject::Create("V");
             victim.AddComponent<HookRecorder>();
             Frame();
             // Set only after the first frame, so both objects get one Update. In the second frame
             // K runs ahead of V and destroys it: V has no second Update, but its OnDisable and
             // OnDestroy still come before K's third.
             killer.victim = &victim;
             Frame(2);
         },
         {"K.Awake", "K.OnEnable", "V.Awake", "V.OnEnable", "K.Start", "V.Start", "K.Update", "V.Update",
          "K.Update", "V.OnDisable", "V.OnDestroy", "K.Update"}},
        {"CreatedDuringPassRunsFromTheNextOne",
         [] {
             // New is created in the middle of the first Update pass. It wakes at once, but its
             // Start and first Update belong to the second frame, with Start ahead of S's second
             // Update.
             GameObject::Create("S").AddComponent<Spawner>();
             Frame(2);
         },
         {"S.Awake", "S.OnEnable", "S.Start", "S.Update", "New.Awake", "New.OnEnable", "New.Start",
          "S.Update", "New.Update"}},
        {"CreatedDuringStartPassWaitsForItsOwnStart",
         [] {
             // Can be set after AddComponent because Start waits for the first frame. New then
             // wakes during the Start pass without joining it: S.Update closes frame one before
             // New.Start opens frame two.
             GameObject::Create("S").AddComponent<Spawner>().inStart = true;
             Frame(2);
         },
         {"S.Awake", "S.OnEnable", "S.Start", "New.Awake", "New.OnEnable", "S.Update", "New.Start",
          "S.Update", "New.Update"}},
        {"DeactivatedInItsStartNeverUpdates",
         [] {
             GameObject::Create("A").AddComponent<SwitchesOffInStart>();
             Frame(2);
         },
         {"A.Awake", "A.OnEnable", "A.Start", "A.OnDisable"}},
        {"NeverActiveIsDestroyedSilently",
         [] {
             auto& a = GameObject::Create("A");
             a.SetActive(false);
             a.AddComponent<HookRecorder>();
             Frame();
             // An object that never woke gets neither OnDisable nor OnDestroy, hence the empty
             // list.
             GameObject::Destroy(&a);
             Frame();
         },
         {}},
    };
}

// Google Test finds this overload through the argument's namespace and prints the name instead of
// the raw bytes of the case.
void PrintTo(const LifecycleCase& c, std::ostream* os) { *os << c.name; }

class LifecycleTest : public GameTest, public ::testing::WithParamInterface<LifecycleCase> {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        HookLog::Lines().clear();
    }
};

TEST_P(LifecycleTest, HooksRunInOrder) {
    GetParam().script();
    EXPECT_EQ(HookLog::Lines(), GetParam().expected);
}

// Case names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, LifecycleTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.name; });

// One of every kind of work, each writing its name, to see one frame's order.
class FrameOrder : public Component {
  public:
    void FixedUpdate() override { HookLog::Lines().push_back("FixedUpdate"); }
    void Update() override { HookLog::Lines().push_back("Update"); }
    void LateUpdate() override { HookLog::Lines().push_back("LateUpdate"); }
    Routine EveryFrame() {
        // The loop has no exit, so the routine ends only when something outside stops it.
        for (;;) {
            co_await NextFrame();
            HookLog::Lines().push_back("routine");
        }
    }
};

class FrameOrderTest : public LifecycleTest {};

TEST_F(FrameOrderTest, OneFrameRunsFixedUpdateRoutinesDelayedLateDestroySwitchInThatOrder) {
    Scenes::Register("Next", 0, [] { HookLog::Lines().push_back("scene built"); });
    auto& host = Make("Host");
    host.DontDestroyOnLoad();
    auto& order = host.AddComponent<FrameOrder>();
    auto& gone = Make("Gone");
    gone.AddComponent<HookRecorder>();
    // This frame gets Awake, OnEnable and Start out of the way, so that after the clear below the
    // log holds a single frame.
    Step();
    order.StartRoutine(order.EveryFrame());
    // A delay of 0 still means a later step and not the call itself: the log is cleared after this
    // line, yet "delayed" is expected in it.
    order.Invoke("delayed", 0, [] { HookLog::Lines().push_back("delayed"); });
    HookLog::Lines().clear();

    // Both requests are made before the step and carried out at its end, the destruction first and
    // the scene switch last.
    GameObject::Destroy(&gone);
    Scenes::Load("Next");
    // The delta is one whole fixed step, so that a FixedUpdate falls due in this frame; a shorter
    // one might bring none.
    Engine::Get().Step(Time::kFixedDeltaTime);

    EXPECT_EQ(HookLog::Lines(), (Lines{"FixedUpdate", "Update", "routine", "delayed", "LateUpdate",
                                       "Gone.OnDisable", "Gone.OnDestroy", "scene built"}));
}

// Awake reads a field the builder sets after AddComponent: it must see the value.
class Configured : public Component {
  public:
    int value = 0;
    void Awake() override {
        // The value is part of the line, so waking too early would show up as "Awake 0".
        HookLog::Lines().push_back(gameObject().name + ".Awake " + std::to_string(value));
    }
    void OnEnable() override { HookLog::Lines().push_back(gameObject().name + ".OnEnable"); }
};

class BuildTest : public LifecycleTest {};

TEST_F(BuildTest, TemplateTreeIsCompleteBeforeAnyAwake) {
    Templates::Register("Pair", [](GameObject* parent) -> GameObject& {
        auto& root = GameObject::Create("Root", parent);
        root.AddComponent<Configured>().value = 1;
        auto& child = GameObject::Create("Child", &root);
        child.AddComponent<Configured>().value = 2;
        // This line must come first in the log: components added inside a builder do not wake
        // until it has returned, and then the root wakes ahead of its child.
        HookLog::Lines().push_back("built");
        return root;
    });

    GameObject* root = Templates::Instantiate("Pair");

    ASSERT_NE(root, nullptr);
    EXPECT_EQ(HookLog::Lines(),
              (Lines{"built", "Root.Awake 1", "Root.OnEnable", "Child.Awake 2", "Child.OnEnable"}));
}

TEST_F(BuildTest, ObjectSwitchedOffWhileBuildingNeverAwakes) {
    // Waking is held back between BeginBuild and EndBuild. A is inactive by the time the build
    // ends, so neither EndBuild nor the step after it wakes the recorder.
    Engine::Get().BeginBuild();
    auto& a = Make("A");
    a.AddComponent<HookRecorder>();
    a.SetActive(false);
    Engine::Get().EndBuild();
    Step();
    EXPECT_TRUE(HookLog::Lines().empty());
}

TEST_F(BuildTest, UnknownTemplateGivesNullAndALogLine) {
    EXPECT_EQ(Templates::Instantiate("Nope"), nullptr);
    EXPECT_TRUE(Logged("No object template named 'Nope'"));
}

class UpdateCounter : public Component {
public:
    int updates = 0;
    void Update() override { ++updates; }
};

// Switches every other counter off and on again from its own Update: each
// one leaves the pass under way and joins again at its end, growing the list.
class Toggler : public Component {
public:
    std::vector<UpdateCounter*> counters;
    bool armed = false;
    void Update() override {
        // The test arms it and the first use disarms it, so the switching happens in one frame
        // only.
        if (!std::exchange(armed, false)) return;
        for (UpdateCounter* c : counters) {
            c->SetEnabled(false);
            c->SetEnabled(true);
        }
    }
};

TEST_F(FrameOrderTest, ComponentsReenabledDuringUpdateSkipOnlyThatFrame) {
    auto& toggler = Make("Toggler").AddComponent<Toggler>();
    for (int i = 0; i < 300; ++i) toggler.counters.push_back(&Make("Counter").AddComponent<UpdateCounter>());
    Step();
    toggler.armed = true;
    Step(3);
    // Each counter gets one update in the first step, none in the armed frame and one in each of
    // the two after it: 3 in 4 frames.
    for (UpdateCounter* c : toggler.counters) ASSERT_EQ(c->updates, 3);
}

// Leaves a replacement behind whenever it goes, as debris or respawners do.
class Respawner : public Component {
  public:
    // The replacement carries a Respawner too, so destroying objects round after round would never
    // run out of them.
    void OnDestroy() override { GameObject::Create("Respawned").AddComponent<Respawner>(); }
};

class EngineResetTest : public GameTest {};

TEST_F(EngineResetTest, LeavesNoObjectEvenWhenOnDestroySpawnsMore) {
    Make("First").AddComponent<Respawner>();
    Engine::Reset();
    // Reset must still end with an empty engine and a frame count of 0, and leave a log line about
    // the endless spawning.
    EXPECT_TRUE(Engine::Get().objects().empty());
    EXPECT_EQ(Time::frameCount(), 0);
    EXPECT_TRUE(Logged("objects kept spawning in OnDestroy"));
}
}  // namespace
