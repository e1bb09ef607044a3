/*
 * Checks how coroutines started on a component run, wait and end. Tests start them with
 * StartRoutine, step the engine by hand and read tick counters, recorded frame numbers or the
 * engine's count of running routines. A table of owner changes shows what ends a routine:
 * disabling its component does not, while deactivating or destroying the owner, or a parent, does.
 */
#include <gtest/gtest.h>

#include <functional>

#include "GameTest.h"
#include "platform/Time.h"

namespace {
// Sets a flag when the routine's frame is destroyed, stopped or finished alike.
struct FrameGuard {
    // Points at a flag outside the coroutine's frame, so it can be read once the frame is gone;
    // the flag's owner must outlive the frame.
    bool* destroyed;
    ~FrameGuard() { *destroyed = true; }
};

class Ticker : public Component {
  public:
    int ticks = 0;
    int afterStop = 0;
    bool frameDestroyed = false;
    std::vector<int64_t> frames;
    // Holds what StartRoutine returned. StopsItself reads it only after its first wait, by which
    // time the caller has assigned it.
    RoutineHandle self;

    Routine CountFrames() {
        // A local of the coroutine, so its destructor runs when the frame is destroyed, although
        // the endless loop never leaves its scope by itself.
        FrameGuard guard{&frameDestroyed};
        for (;;) {
            co_await NextFrame();
            // Counts after the wait, so starting the routine adds nothing and n frames give n
            // ticks.
            ++ticks;
        }
    }
    Routine RecordFrames(int count) {
        for (int i = 0; i < count; ++i) {
            co_await NextFrame();
            frames.push_back(Time::frameCount());
        }
    }
    // Stops itself on its second frame; the rest of that resume still runs,
    // nothing after its next wait does.
    Routine StopsItself(bool all) {
        co_await NextFrame();
        ++ticks;
        if (all)
            StopAllRoutines();
        else
            StopRoutine(self);
        ++ticks;
        co_await NextFrame();
        ++afterStop;
    }
};

// Counts into a number outside itself, so the count can be read after a destroy.
class Counter : public Component {
  public:
    int* ticks = nullptr;
    Routine Count() {
        for (;;) {
            co_await NextFrame();
            ++*ticks;
        }
    }
};

class RoutineTest : public GameTest {};

TEST_F(RoutineTest, RunsToItsFirstWaitAtOnceThenOncePerFrame) {
    auto& t = Make().AddComponent<Ticker>();
    Step();
    t.StartRoutine(t.RecordFrames(3));
    EXPECT_TRUE(t.frames.empty());
    Step(5);
    // The first step brings the frame count to 1, so the three waits end in frames 2, 3 and 4. The
    // last two of the five steps record nothing, because the routine has finished.
    EXPECT_EQ(t.frames, (std::vector<int64_t>{2, 3, 4}));
    EXPECT_EQ(Engine::Get().runningRoutines(), 0u);
}

TEST_F(RoutineTest, WaitUntilResumesInTheFrameThePredicateTurnsTrue) {
    struct Flagger : Component {
        bool flag = false;
        int64_t resumedAt = -1;
        int updates = 0;
        void Update() override {
            // Update runs ahead of the routines in a frame, so a flag set in the third Update is
            // seen in frame 3 and not in frame 4.
            if (++updates == 3) flag = true;
        }
        Routine AwaitFlag() {
            co_await WaitUntil([this] { return flag; });
            resumedAt = Time::frameCount();
        }
    };
    auto& f = Make().AddComponent<Flagger>();
    f.StartRoutine(f.AwaitFlag());
    Step(5);
    EXPECT_EQ(f.resumedAt, 3);
}

TEST_F(RoutineTest, WaitUntilAlreadyTrueDoesNotSuspend) {
    struct Immediate : Component {
        bool passed = false;
        Routine Run() {
            co_await WaitUntil([] { return true; });
            passed = true;
        }
    };
    auto& c = Make().AddComponent<Immediate>();
    c.StartRoutine(c.Run());
    // No step is made: the routine must have run through its wait inside StartRoutine.
    EXPECT_TRUE(c.passed);
}

TEST_F(RoutineTest, ThreeHalfSecondWaitsEndOnTime) {
    struct Waiter : Component {
        std::vector<float> times;
        Routine ThreeWaits() {
            for (int i = 0; i < 3; ++i) {
                co_await Wait(0.5f);
                times.push_back(Time::time());
            }
        }
    };
    auto& w = Make().AddComponent<Waiter>();
    w.StartRoutine(w.ThreeWaits());
    RunFor(2.0f);
    ASSERT_EQ(w.times.size(), 3u);
    // Each wait begins where the last one ended, so any overshoot could add up over the three.
    // Even the last must end within one frame of 1.5 s.
    EXPECT_NEAR(w.times[2], 1.5f, kFrame);
}

struct EndCase {
    std::string name;
    // Gets the parent, the object and the component, so that a row can change the owner at any of
    // these three levels.
    std::function<void(GameObject& parent, GameObject& object, Counter& counter)> action;
    bool keepsRunning;
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class RoutineEndTest : public GameTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(RoutineEndTest, OwnerChangeDecidesWhetherTheRoutineGoesOn) {
    auto& parent = Make("Parent");
    auto& object = Make("Object", &parent);
    auto& counter = object.AddComponent<Counter>();
    int ticks = 0;
    counter.ticks = &ticks;
    counter.StartRoutine(counter.Count());
    Step(2);
    ASSERT_EQ(ticks, 2);

    GetParam().action(parent, object, counter);
    Step(3);

    // Two ticks come before the change. Three more frames make 5 if the routine goes on; otherwise
    // the count stays at 2.
    EXPECT_EQ(ticks, GetParam().keepsRunning ? 5 : 2);
    EXPECT_EQ(Engine::Get().runningRoutines(), GetParam().keepsRunning ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Owners, RoutineEndTest,
    ::testing::Values(
        EndCase{"ComponentDisabled", [](GameObject&, GameObject&, Counter& c) { c.SetEnabled(false); }, true},
        EndCase{"ObjectDeactivated", [](GameObject&, GameObject& o, Counter&) { o.SetActive(false); }, false},
        EndCase{"DeactivatedAndBackAgain",
                [](GameObject&, GameObject& o, Counter&) {
                    // Being active again does not bring the routine back: deactivation has ended
                    // it for good, and nothing starts it anew.
                    o.SetActive(false);
                    o.SetActive(true);
                },
                false},
        EndCase{"ParentDeactivated", [](GameObject& p, GameObject&, Counter&) { p.SetActive(false); }, false},
        EndCase{"ObjectDestroyed", [](GameObject&, GameObject& o, Counter&) { GameObject::Destroy(&o); },
                false},
        EndCase{"ParentDestroyed", [](GameObject& p, GameObject&, Counter&) { GameObject::Destroy(&p); },
                false},
        EndCase{"ComponentDestroyed", [](GameObject&, GameObject&, Counter& c) { GameObject::Destroy(&c); },
                false}),
    [](const auto& info) { return info.param.name; });

TEST_F(RoutineTest, DestroyStopsTheRoutineBeforeTheEndOfTheFrame) {
    struct Killer : Component {
        GameObject* victim = nullptr;
        void Update() override { GameObject::Destroy(std::exchange(victim, nullptr)); }
    };
    int ticks = 0;
    auto& killer = Make("Killer").AddComponent<Killer>();
    auto& counter = Make("Victim").AddComponent<Counter>();
    counter.ticks = &ticks;
    counter.StartRoutine(counter.Count());
    Step();
    killer.victim = &counter.gameObject();
    Step(2);
    // The only tick is from the first step. In the second, the killer's Update comes before the
    // routines, so the victim's is stopped already, though its object lasts until the end of that
    // frame.
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(Engine::Get().runningRoutines(), 0u);
}

TEST_F(RoutineTest, StoppedRoutineFreesItsFrame) {
    auto& t = Make().AddComponent<Ticker>();
    RoutineHandle h = t.StartRoutine(t.CountFrames());
    Step(2);
    t.StopRoutine(h);
    // Checked before any further step: StopRoutine destroys the frame itself when called from
    // outside the routine.
    EXPECT_TRUE(t.frameDestroyed);
    Step(2);
    EXPECT_EQ(t.ticks, 2);
}

TEST_F(RoutineTest, StopRoutineStopsOnlyThatOne) {
    auto& t = Make().AddComponent<Ticker>();
    auto& other = Make().AddComponent<Ticker>();
    RoutineHandle first = t.StartRoutine(t.CountFrames());
    t.StartRoutine(t.RecordFrames(10));
    other.StartRoutine(other.CountFrames());
    Step();
    t.StopRoutine(first);
    Step(2);
    EXPECT_EQ(t.ticks, 1);
    // RecordFrames belongs to the same component and keeps running for all three frames, while
    // CountFrames stopped after one.
    EXPECT_EQ(t.frames.size(), 3u);
    EXPECT_EQ(other.ticks, 3);
}

TEST_F(RoutineTest, StopAllRoutinesLeavesOtherComponentsAlone) {
    auto& object = Make();
    auto& t = object.AddComponent<Ticker>();
    // A second component on the same object, to show that routines belong to their component and
    // not to the object.
    auto& sibling = object.AddComponent<Ticker>();
    t.StartRoutine(t.CountFrames());
    t.StartRoutine(t.RecordFrames(10));
    sibling.StartRoutine(sibling.CountFrames());
    Step();
    t.StopAllRoutines();
    Step(2);
    EXPECT_EQ(t.ticks, 1);
    EXPECT_EQ(t.frames.size(), 1u);
    EXPECT_EQ(sibling.ticks, 3);
    EXPECT_EQ(Engine::Get().runningRoutines(), 1u);
}

TEST_F(RoutineTest, RoutineThatStopsItselfEndsAtItsNextWait) {
    for (bool all : {false, true}) {
        SCOPED_TRACE(all ? "StopAllRoutines" : "StopRoutine");
        auto& t = Make().AddComponent<Ticker>();
        t.self = t.StartRoutine(t.StopsItself(all));
        Step(4);
        // Both ticks come from the same resume, one ahead of the stop and one after it. A routine
        // that stops itself is not cut off in mid-step.
        EXPECT_EQ(t.ticks, 2);
        EXPECT_EQ(t.afterStop, 0);
        EXPECT_EQ(Engine::Get().runningRoutines(), 0u);
    }
}

TEST_F(RoutineTest, StoppingAFinishedOrEmptyHandleDoesNothing) {
    auto& t = Make().AddComponent<Ticker>();
    RoutineHandle done = t.StartRoutine(t.RecordFrames(1));
    t.StartRoutine(t.CountFrames());
    Step(3);
    // This routine ended after one frame, so its handle is stale. Stopping it, or an empty handle,
    // must not touch CountFrames, which goes on to 3 + 1 = 4 ticks.
    t.StopRoutine(done);
    t.StopRoutine(RoutineHandle{});
    Step();
    EXPECT_EQ(t.ticks, 4);
}

TEST_F(RoutineTest, InactiveOwnerCannotStartARoutine) {
    auto& object = Make("Sleeper");
    auto& t = object.AddComponent<Ticker>();
    object.SetActive(false);
    // The coroutine object is made before StartRoutine can refuse it. The refusal shows as a false
    // handle and a log line, and no routine is left running.
    RoutineHandle h = t.StartRoutine(t.CountFrames());
    EXPECT_FALSE(h);
    EXPECT_TRUE(Logged("Routine not started: 'Sleeper' is inactive"));
    EXPECT_EQ(Engine::Get().runningRoutines(), 0u);
}

TEST_F(RoutineTest, RoutineStartedByARoutineRunsBesideIt) {
    struct Chain : Component {
        std::vector<std::string> seen;
        Routine Outer() {
            co_await NextFrame();
            // Inner runs to its first wait inside this call, so "inner first" comes ahead of the
            // line below. Both then wait a frame, and Outer, started earlier, ends first.
            StartRoutine(Inner());
            seen.push_back("outer after start");
            co_await NextFrame();
            seen.push_back("outer end");
        }
        Routine Inner() {
            seen.push_back("inner first");
            co_await NextFrame();
            seen.push_back("inner end");
        }
    };
    auto& c = Make().AddComponent<Chain>();
    c.StartRoutine(c.Outer());
    Step(4);
    EXPECT_EQ(c.seen,
              (std::vector<std::string>{"inner first", "outer after start", "outer end", "inner end"}));
}
}  // namespace
