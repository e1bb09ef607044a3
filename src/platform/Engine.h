// The frame loop and everything it owns: objects, the per-frame lists of
// components, routines, delayed calls, deferred destroys and the scene switch.
//
// One frame (Step) runs, in order:
//   1. Start of every live component that has not started yet; only then does
//      it join the per-frame passes, so no hook of it runs before its Start;
//   2. fixed steps of 0.02 s of game time: FixedUpdate, then each system's
//      FixedStep (physics, whose contact events reach the components there);
//   3. each system's BeforeUpdate, then Update;
//   4. routines whose wait is over;
//   5. delayed calls that are due;
//   6. LateUpdate;
//   7. deferred destroys;
//   8. the scene switch, if one was requested.
// Every pass iterates over what existed when it began: what is created during
// a pass runs from the next one. A destroy request takes the object (and its
// subtree) out of every later pass at once; OnDisable and OnDestroy follow at 7.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Routine.h"

class EngineSystem;

class Engine {
  public:
    static Engine& Get();
    // Destroys every object, system state, routine and delayed call, and resets the
    // clock: a clean engine for the next test or the next run.
    static void Reset();

    // A negative or non-finite frame time counts as 0.
    void Step(float realDeltaSeconds);
    void RunFor(float seconds, float frameSeconds = 1.0f / 60.0f);

    // While building (a scene or a template), Awake and OnEnable wait until the
    // whole tree and its fields are set, then run in creation order.
    void BeginBuild();
    void EndBuild();
    bool building() const { return buildDepth_ > 0; }

    void AddSystem(EngineSystem* system);
    void RemoveSystem(EngineSystem* system);

    // App events, delivered to every live component (enabled, active, not being destroyed).
    void SendToBackground();
    void SendToForeground();
    void RequestQuit();  // OnApplicationQuit now; the loop ends after this frame
    bool quitRequested() const { return quitRequested_; }
    bool inBackground() const { return inBackground_; }

    GameObject& CreateObject(std::string name, GameObject* parent);
    void RequestDestroy(GameObject* object);
    void RequestDestroy(Component* component);
    // In creation order. While a batch of destroys runs (end of frame, scene
    // unload), destroyed objects leave empty entries here until it ends.
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    std::vector<GameObject*> roots() const;
    // Destroys every object not kept across loads, at once (used by the scene switch).
    void UnloadSceneObjects();

    // Clock
    int64_t gameTicks() const { return gameTicks_; }
    int64_t realTicks() const { return realTicks_; }
    int64_t frameCount() const { return frameCount_; }
    float deltaTime() const { return inFixedStep_ ? 0.02f : deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float timeScale() const { return timeScale_; }
    // Clamped to 0..100; a value that is not a number stops the clock (0).
    void SetTimeScale(float scale);

    // Routines
    RoutineHandle StartRoutine(Component& owner, Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopRoutinesOf(const Component& owner);
    size_t runningRoutines() const;

    // Delayed calls
    void Invoke(Component& owner, std::string_view name, float delaySeconds, std::function<void()> call);
    void CancelInvoke(const Component& owner, std::string_view name);
    bool IsInvoking(const Component& owner, std::string_view name) const;

    // Scene switch hook (set by Scenes): runs at step 8 when requested.
    void RequestSceneSwitch(std::function<void()> switcher) { pendingSwitch_ = std::move(switcher); }

  private:
    friend class GameObject;
    friend class Component;
    Engine();

    void OnAttached(Component& c);
    void Activate(Component& c);
    void Deactivate(Component& c);
    void HierarchyActivated(GameObject& object);
    void HierarchyDeactivated(GameObject& object);
    void ComponentEnabledChanged(Component& c);
    void DestroyNow(GameObject& object);
    void DestroyComponentNow(Component& c);
    void LeavePasses(Component& c);
    // Destroy requested, for the component itself or its object.
    static bool Doomed(const Component& c);
    void CompactObjects();

    void SendToLive(const std::function<void(Component&)>& hook);
    void RunStarts();
    void RunFixedSteps(int64_t gameDelta);
    void RunRoutines();
    void RunDelayedCalls();
    void RunDestroys();

    // A per-frame pass: removal leaves a hole, so a pass under way is not
    // disturbed; the holes are closed at the start of the next pass.
    struct List {
        std::vector<Component*> items;
        size_t holes = 0;
    };
    static void ListAdd(List& list, Component* c, int& slot);
    static void ListRemove(List& list, int& slot);
    static void Compact(List& list, int Component::*slot);
    void JoinPasses(Component& c);
    void DispatchUpdate();

    struct RoutineEntry {
        uint64_t id;
        Routine::Handle handle;
        Component* owner;
        bool running = false;
        bool stopped = false;
    };
    struct DelayedCall {
        Ref<Component> owner;
        std::string name;
        int64_t due;
        std::function<void()> call;
    };

    std::vector<std::unique_ptr<GameObject>> objects_;
    List update_, fixed_, late_;
    std::vector<Ref<Component>> pendingStart_;
    std::vector<Ref<Component>> pendingAwake_;  // while building
    std::vector<RoutineEntry> routines_;
    std::vector<DelayedCall> delayed_;
    std::vector<Ref<GameObject>> destroyObjects_;
    std::vector<Ref<Component>> destroyComponents_;
    std::vector<EngineSystem*> systems_;
    std::function<void()> pendingSwitch_;

    int buildDepth_ = 0;
    uint64_t nextRoutineId_ = 1;
    int64_t gameTicks_ = 0, realTicks_ = 0, fixedAccumulator_ = 0, frameCount_ = 0;
    float deltaTime_ = 0, unscaledDeltaTime_ = 0, timeScale_ = 1;
    bool inFixedStep_ = false;
    bool quitRequested_ = false;
    bool inBackground_ = false;
    bool objectHoles_ = false;
};
