/*
 * Moves components through their lives with a few flags and with lists that tolerate change while
 * they are walked. Activate wakes a component and queues its Start, RunStarts puts it on the
 * per-frame lists, and Deactivate or a destroy request takes it off. Hooks may create, disable or
 * destroy other things, so many loops here go by index or over Refs, and removed entries stay as
 * holes or stopped marks until a later sweep. RequestDestroy only marks and silences; RunDestroys
 * calls the last hooks and frees the memory.
 */
#include "platform/Engine.h"

#include <algorithm>
#include <cmath>

#include "platform/EngineSystem.h"
#include "platform/Log.h"
#include "platform/Time.h"

namespace {
// 20,000 ticks are 0.02 s, so a tick is one microsecond. Must agree with the 0.02 that deltaTime()
// returns during a fixed step.
constexpr int64_t kFixedStepTicks = 20'000;
constexpr float kMaximumTimeScale = 100.0f;
// OnDestroy may spawn objects of its own; a reset gives up after this many rounds.
constexpr int kResetRounds = 8;
}  // namespace

Engine::Engine() = default;

Engine& Engine::Get() {
    static Engine engine;
    return engine;
}

void Engine::Reset() {
    Engine& e = Get();
    e.pendingSwitch_ = nullptr;
    e.buildDepth_ = 0;
    for (int round = 0; round < kResetRounds && !e.objects_.empty(); ++round) {
        // Cleared again each round, because an OnDestroy may have created objects marked to be
        // kept, which UnloadSceneObjects would pass over.
        for (auto& object : e.objects_)
            if (object) object->keepOnLoad_ = false;
        e.UnloadSceneObjects();
    }
    if (!e.objects_.empty()) {
        Log::Warning("Engine reset: objects kept spawning in OnDestroy; dropping them");
        e.objects_.clear();
    }
    // Coroutine frames are not freed by dropping their handles, so those the destroys above left
    // behind are destroyed by hand.
    for (auto& r : e.routines_)
        if (r.handle) r.handle.destroy();
    e.routines_.clear();
    e.delayed_.clear();
    e.destroyObjects_.clear();
    e.destroyComponents_.clear();
    e.pendingStart_.clear();
    e.pendingAwake_.clear();
    e.update_ = {};
    e.fixed_ = {};
    e.late_ = {};
    e.objectHoles_ = false;
    e.gameTicks_ = e.realTicks_ = e.fixedAccumulator_ = e.frameCount_ = 0;
    e.deltaTime_ = e.unscaledDeltaTime_ = 0;
    e.timeScale_ = 1;
    e.quitRequested_ = e.inBackground_ = false;
    for (size_t i = 0; i < e.systems_.size(); ++i) e.systems_[i]->EngineReset();
}

void Engine::SetTimeScale(float scale) {
    if (std::isnan(scale)) {
        Log::Warning("Time scale is not a number; using 0");
        scale = 0;
    }
    timeScale_ = std::clamp(scale, 0.0f, kMaximumTimeScale);
}

void Engine::Step(float realDeltaSeconds) {
    if (!std::isfinite(realDeltaSeconds) || realDeltaSeconds < 0) realDeltaSeconds = 0;
    ++frameCount_;
    unscaledDeltaTime_ = realDeltaSeconds;
    realTicks_ += Time::ToTicks(realDeltaSeconds);
    // A stall (a breakpoint, a slow disk) must not fast-forward the game.
    float capped = std::min(realDeltaSeconds, Time::kMaximumDeltaTime);
    // Only the game clock is capped and scaled; realTicks_ took the whole frame. At a time scale
    // of 0 no fixed step falls due, while Update still runs, with a deltaTime_ of 0.
    int64_t gameDelta = Time::ToTicks(capped * timeScale_);
    gameTicks_ += gameDelta;
    deltaTime_ = Time::ToSeconds(gameDelta);

    RunStarts();
    RunFixedSteps(gameDelta);
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->BeforeUpdate(deltaTime_);
    DispatchUpdate();
    RunRoutines();
    RunDelayedCalls();
    Compact(late_, &Component::lateSlot_);
    for (size_t i = 0, n = late_.items.size(); i < n; ++i)
        if (Component* c = late_.items[i]) c->LateUpdate();
    RunDestroys();
    if (pendingSwitch_) {
        // Moved out before the call, so a switcher that requests another switch leaves it in
        // pendingSwitch_ for the end of the next frame.
        auto switcher = std::move(pendingSwitch_);
        pendingSwitch_ = nullptr;
        switcher();
    }
}

void Engine::RunFor(float seconds, float frameSeconds) {
    CB_CHECK_OR_RETURN(frameSeconds > 0, "RunFor needs a frame time above 0");
    // Measured on the real clock, so a time scale of 0 cannot hold the loop up. RunFor(1, 0.25f)
    // ends 1,000,000 ticks on, after four steps of 250,000.
    int64_t end = realTicks_ + Time::ToTicks(seconds);
    while (realTicks_ < end && !quitRequested_) Step(frameSeconds);
}

void Engine::DispatchUpdate() {
    Compact(update_, &Component::updateSlot_);
    // Indexed afresh each time: an Update that enables another component may grow the list.
    for (size_t i = 0, n = update_.items.size(); i < n; ++i)
        if (Component* c = update_.items[i]) c->Update();
}

void Engine::RunStarts() {
    std::vector<Ref<Component>> pending;
    pending.swap(pendingStart_);
    for (auto& ref : pending) {
        Component* c = ref.get();
        // Skips components destroyed or switched off since they were queued, and second entries
        // left by switching off and on before the first Start. One switched off loses nothing:
        // Activate queues it anew while started_ is false.
        if (!c || c->started_ || !c->live_ || Doomed(*c)) continue;
        c->started_ = true;
        c->Start();
        if (c->live_ && !Doomed(*c)) JoinPasses(*c);
    }
}

void Engine::RunFixedSteps(int64_t gameDelta) {
    // The remainder carries over. With frames of 16,000 ticks the first runs no step; the second
    // reaches 32,000, runs one and leaves 12,000.
    fixedAccumulator_ += gameDelta;
    while (fixedAccumulator_ >= kFixedStepTicks) {
        fixedAccumulator_ -= kFixedStepTicks;
        inFixedStep_ = true;
        Compact(fixed_, &Component::fixedSlot_);
        for (size_t i = 0, n = fixed_.items.size(); i < n; ++i)
            if (Component* c = fixed_.items[i]) c->FixedUpdate();
        for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->FixedStep(Time::kFixedDeltaTime);
        inFixedStep_ = false;
    }
}

// ---- building and activation ------------------------------------------------

void Engine::BeginBuild() { ++buildDepth_; }

void Engine::EndBuild() {
    if (buildDepth_ == 0) return;
    if (--buildDepth_ > 0) return;
    std::vector<Ref<Component>> pending;
    // Swapped out because an Awake may open a build of its own, which fills pendingAwake_ again.
    pending.swap(pendingAwake_);
    for (auto& ref : pending)
        if (Component* c = ref.get(); c && c->gameObject().activeInHierarchy()) Activate(*c);
}

void Engine::OnAttached(Component& c) {
    if (c.gameObject().activeInHierarchy()) Activate(c);
}

// Takes a component as far as its state allows: Awake once, then OnEnable if it is enabled, with
// Start left to RunStarts. Awake needs only an active object, so a disabled component gets it too.
// A component that is already live is left as it is.
void Engine::Activate(Component& c) {
    if (buildDepth_ > 0) {
        pendingAwake_.emplace_back(&c);
        return;
    }
    if (Doomed(c)) return;
    if (!c.awoken_) {
        c.awoken_ = true;
        c.Awake();
        if (!c.gameObject().activeInHierarchy() || Doomed(c)) return;
    }
    if (!c.enabled_ || c.live_) return;
    c.live_ = true;
    if (c.started_)
        JoinPasses(c);
    else
        pendingStart_.emplace_back(&c);
    // Comes last, so that if OnEnable disables its own component, Deactivate finds live_ and the
    // list slots set and can clear them.
    c.OnEnable();
}

bool Engine::Doomed(const Component& c) { return c.destroyRequested() || c.gameObject().destroyRequested(); }

void Engine::JoinPasses(Component& c) {
    if (c.hooks_ & Component::kUpdate) ListAdd(update_, &c, c.updateSlot_);
    if (c.hooks_ & Component::kFixedUpdate) ListAdd(fixed_, &c, c.fixedSlot_);
    if (c.hooks_ & Component::kLateUpdate) ListAdd(late_, &c, c.lateSlot_);
}

void Engine::LeavePasses(Component& c) {
    ListRemove(update_, c.updateSlot_);
    ListRemove(fixed_, c.fixedSlot_);
    ListRemove(late_, c.lateSlot_);
}

void Engine::Deactivate(Component& c) {
    if (!c.live_) return;
    c.live_ = false;
    LeavePasses(c);
    c.OnDisable();
}

void Engine::HierarchyActivated(GameObject& object) {
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        // An Awake or OnEnable earlier in the loop may have switched the object off again; the
        // remaining components then stay as they are.
        if (!object.activeInHierarchy_) return;
        Activate(c);
    }
}

void Engine::HierarchyDeactivated(GameObject& object) {
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        // Done outside Deactivate, which returns early for a component that is not live, so a
        // disabled component's routines stop too.
        StopRoutinesOf(c);
        Deactivate(c);
    }
}

void Engine::ComponentEnabledChanged(Component& c) {
    if (!c.gameObject().activeInHierarchy()) return;
    if (c.enabled_)
        Activate(c);
    else
        Deactivate(c);  // unlike deactivating the object, this leaves routines running
}

// A slot of -1 means outside the list; otherwise it is the component's index there, which makes
// removal a single write without a search.
void Engine::ListAdd(List& list, Component* c, int& slot) {
    if (slot >= 0) return;
    slot = static_cast<int>(list.items.size());
    list.items.push_back(c);
}

void Engine::ListRemove(List& list, int& slot) {
    if (slot < 0) return;
    list.items[slot] = nullptr;
    ++list.holes;
    slot = -1;
}

// Closes the holes in place and keeps the order: with A, a hole and C, C moves to index 1 and its
// slot changes from 2 to 1.
void Engine::Compact(List& list, int Component::*slot) {
    if (list.holes == 0) return;
    size_t out = 0;
    for (Component* c : list.items) {
        if (!c) continue;
        c->*slot = static_cast<int>(out);
        list.items[out++] = c;
    }
    list.items.resize(out);
    list.holes = 0;
}

// ---- objects ----------------------------------------------------------------

GameObject& Engine::CreateObject(std::string name, GameObject* parent) {
    auto object = std::make_unique<GameObject>(std::move(name));
    GameObject& ref = *object;
    ref.engineSlot_ = objects_.size();
    objects_.push_back(std::move(object));
    if (parent) ref.SetParent(parent, false);
    return ref;
}

void Engine::CompactObjects() {
    if (!objectHoles_) return;
    size_t out = 0;
    for (size_t i = 0; i < objects_.size(); ++i) {
        if (!objects_[i]) continue;
        objects_[i]->engineSlot_ = out;
        if (i != out) objects_[out] = std::move(objects_[i]);
        ++out;
    }
    objects_.resize(out);
    objectHoles_ = false;
}

std::vector<GameObject*> Engine::roots() const {
    std::vector<GameObject*> found;
    for (const auto& o : objects_)
        if (o && !o->parent_) found.push_back(o.get());
    return found;
}

// The whole subtree, as it is now, is doomed: a child moved elsewhere before
// the end of the frame still goes.
void Engine::RequestDestroy(GameObject* object) {
    if (!object || object->destroyRequested_) return;
    std::vector<GameObject*> subtree{object};
    for (size_t i = 0; i < subtree.size(); ++i) {
        GameObject* o = subtree[i];
        o->destroyRequested_ = true;
        destroyObjects_.emplace_back(o);
        for (auto& c : o->components_) {
            StopRoutinesOf(*c);
            // Only the lists are left here; live_ stays set, so Deactivate still sends OnDisable
            // when the destroy is carried out.
            LeavePasses(*c);
        }
        for (GameObject* child : o->children_)
            if (!child->destroyRequested_) subtree.push_back(child);
    }
}

void Engine::RequestDestroy(Component* component) {
    if (!component || component->destroyRequested_) return;
    component->destroyRequested_ = true;
    destroyComponents_.emplace_back(component);
    StopRoutinesOf(*component);
    LeavePasses(*component);
}

void Engine::RunDestroys() {
    // By index, so component destroys requested by these hooks join the batch. One requested
    // during the object loop below waits for the next frame.
    for (size_t i = 0; i < destroyComponents_.size(); ++i)
        if (Component* c = destroyComponents_[i].get()) DestroyComponentNow(*c);
    destroyComponents_.clear();
    // A doomed parent and its child are both queued. Destroying the parent frees the child, whose
    // Ref then gives null; a child moved away meanwhile is found by its own entry.
    for (size_t i = 0; i < destroyObjects_.size(); ++i)
        if (GameObject* o = destroyObjects_[i].get()) DestroyNow(*o);
    destroyObjects_.clear();
    CompactObjects();
}

void Engine::DestroyComponentNow(Component& c) {
    StopRoutinesOf(c);
    Deactivate(c);
    if (c.awoken_) c.OnDestroy();
    auto& list = c.gameObject().components_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; });
    if (it != list.end()) list.erase(it);
}

void Engine::DestroyNow(GameObject& root) {
    std::vector<GameObject*> subtree{&root};
    for (size_t i = 0; i < subtree.size(); ++i)
        for (GameObject* child : subtree[i]->children_) subtree.push_back(child);
    if (root.parent_) {
        auto& siblings = root.parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &root), siblings.end());
        root.parent_ = nullptr;
    }
    // Each OnDisable in the subtree comes before the first OnDestroy, which runs while the objects
    // all still exist. The mark makes Activate and StartRoutine refuse the object's components
    // from here on.
    for (GameObject* o : subtree) {
        o->destroyRequested_ = true;
        for (auto& c : o->components_) {
            StopRoutinesOf(*c);
            Deactivate(*c);
        }
    }
    for (GameObject* o : subtree)
        for (size_t i = 0; i < o->components_.size(); ++i)
            if (o->components_[i]->awoken_) o->components_[i]->OnDestroy();
    // Cut the links first: a destructor that walks the tree finds no half-gone neighbours.
    for (GameObject* o : subtree) {
        o->parent_ = nullptr;
        o->children_.clear();
    }
    // Backwards, so children are freed before their parents. The emptied entries stay until
    // CompactObjects, which keeps the other objects' slots valid.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) objects_[(*it)->engineSlot_].reset();
    objectHoles_ = true;
}

void Engine::UnloadSceneObjects() {
    // Collected first, because the hooks may add to objects_. Only a root's keepOnLoad_ counts,
    // and it covers the whole subtree. Roots the hooks create are not on this list, which is why
    // Reset goes round again.
    std::vector<Ref<GameObject>> doomed;
    for (auto& o : objects_)
        if (o && !o->parent_ && !o->keepOnLoad_) doomed.emplace_back(o.get());
    for (auto& ref : doomed)
        if (GameObject* o = ref.get()) DestroyNow(*o);
    CompactObjects();
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->SceneUnloaded();
}

// ---- systems and app events -----------------------------------------------------

void Engine::AddSystem(EngineSystem* system) {
    if (std::find(systems_.begin(), systems_.end(), system) == systems_.end()) systems_.push_back(system);
}

void Engine::RemoveSystem(EngineSystem* system) {
    systems_.erase(std::remove(systems_.begin(), systems_.end(), system), systems_.end());
}

// A component switched off or destroyed by an earlier one's handler hears nothing.
void Engine::SendToLive(const std::function<void(Component&)>& hook) {
    std::vector<Ref<Component>> live;
    for (const auto& o : objects_)
        if (o)
            for (const auto& c : o->components())
                if (c->isActiveAndEnabled() && !Doomed(*c)) live.emplace_back(c.get());
    for (auto& ref : live)
        if (Component* c = ref.get(); c && c->isActiveAndEnabled() && !Doomed(*c)) hook(*c);
}

void Engine::SendToBackground() {
    if (inBackground_) return;
    inBackground_ = true;
    SendToLive([](Component& c) { c.OnApplicationPause(true); });
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->AppPaused(true);
}

void Engine::SendToForeground() {
    if (!inBackground_) return;
    inBackground_ = false;
    SendToLive([](Component& c) { c.OnApplicationPause(false); });
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->AppPaused(false);
}

void Engine::RequestQuit() {
    if (quitRequested_) return;
    quitRequested_ = true;
    SendToLive([](Component& c) { c.OnApplicationQuit(); });
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->AppQuitting();
}

// ---- routines -----------------------------------------------------------------

namespace {
// resumeAt is in the unit of its kind: game ticks, real ticks or a frame number. At a time scale
// of 0 GameTime waits hold while RealTime ones go on. An Until wait without a function is never
// over.
bool WaitIsOver(const Routine::promise_type& p, const Engine& e) {
    switch (p.kind) {
        case WaitKind::None:
            return true;
        case WaitKind::GameTime:
            return e.gameTicks() >= p.resumeAt;
        case WaitKind::RealTime:
            return e.realTicks() >= p.resumeAt;
        case WaitKind::Frame:
            return e.frameCount() >= p.resumeAt;
        case WaitKind::Until:
            return p.until && p.until();
    }
    return true;
}
}  // namespace

RoutineHandle Engine::StartRoutine(Component& owner, Routine routine) {
    if (Doomed(owner)) {
        Log::Error("Routine not started: '" + owner.gameObject().name + "' is being destroyed");
        return {};
    }
    if (!owner.gameObject().activeInHierarchy()) {
        Log::Error("Routine not started: '" + owner.gameObject().name + "' is inactive");
        return {};
    }
    Routine::Handle h = routine.Release();
    if (!h) return {};
    uint64_t id = nextRoutineId_++;
    routines_.push_back({id, h, &owner});
    // Kept as an index, because the routine's first stretch, run right here, may start other
    // routines and move the vector.
    size_t index = routines_.size() - 1;
    // While this is set, a stop only marks the entry; destroying a coroutine that is executing is
    // undefined behaviour.
    routines_[index].running = true;
    h.resume();
    RoutineEntry& e = routines_[index];
    e.running = false;
    if (h.done() || e.stopped) {
        h.destroy();
        // The entry itself is left for RunRoutines to erase, since this call may come from inside
        // its loop, where erasing would shift the indexes.
        e.handle = {};
        e.stopped = true;
        return {id};
    }
    return {id};
}

void Engine::RunRoutines() {
    // Routines started during the pass lie past n; they have already run their first stretch and
    // go on from the next frame.
    for (size_t i = 0, n = routines_.size(); i < n; ++i) {
        if (routines_[i].stopped || !routines_[i].handle) continue;
        Routine::Handle h = routines_[i].handle;
        if (!WaitIsOver(h.promise(), *this)) continue;
        h.promise().kind = WaitKind::None;
        h.promise().until = nullptr;
        routines_[i].running = true;
        h.resume();
        RoutineEntry& e = routines_[i];
        e.running = false;
        if (h.done() || e.stopped) {
            h.destroy();
            e.handle = {};
            e.stopped = true;
        }
    }
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                   [](const RoutineEntry& e) { return e.stopped && !e.running; }),
                    routines_.end());
}

void Engine::StopRoutine(RoutineHandle handle) {
    for (auto& e : routines_) {
        if (e.id != handle.id || e.stopped) continue;
        e.stopped = true;
        // A routine that stops itself is destroyed once it has suspended.
        if (!e.running && e.handle) {
            e.handle.destroy();
            e.handle = {};
        }
        return;
    }
}

void Engine::StopRoutinesOf(const Component& owner) {
    for (auto& e : routines_) {
        if (e.owner != &owner || e.stopped) continue;
        e.stopped = true;
        if (!e.running && e.handle) {
            e.handle.destroy();
            e.handle = {};
        }
    }
}

size_t Engine::runningRoutines() const {
    return std::count_if(routines_.begin(), routines_.end(),
                         [](const RoutineEntry& e) { return !e.stopped; });
}

// Not rethrown, so the exception does not leave resume(); the routine ends and is destroyed like
// one that finished.
void Routine::promise_type::unhandled_exception() { Log::Error("A routine ended with an exception"); }

// ---- delayed calls ----------------------------------------------------------------

void Engine::Invoke(Component& owner, std::string_view name, float delaySeconds, std::function<void()> call) {
    // Due on the game clock, so the time scale stretches it: 0.5 s asked for at tick 1,000,000 is
    // due at 1,500,000.
    delayed_.push_back({Ref<Component>(&owner), std::string(name), gameTicks_ + Time::ToTicks(delaySeconds),
                        std::move(call)});
}

void Engine::CancelInvoke(const Component& owner, std::string_view name) {
    // Emptied, not erased, as a delayed call may cancel others while RunDelayedCalls is indexing
    // the list.
    for (auto& d : delayed_)
        if (d.owner.get() == &owner && d.name == name) d.call = nullptr;
}

bool Engine::IsInvoking(const Component& owner, std::string_view name) const {
    return std::any_of(delayed_.begin(), delayed_.end(), [&](const DelayedCall& d) {
        return d.call && d.owner.get() == &owner && d.name == name;
    });
}

void Engine::RunDelayedCalls() {
    // Due calls run in the order they were added, not by due time. With the end fixed, a call that
    // queues itself again without delay waits for the next frame.
    for (size_t i = 0, n = delayed_.size(); i < n; ++i) {
        if (!delayed_[i].call || delayed_[i].due > gameTicks_) continue;
        // Moved out, because the call may add to delayed_ and so move the entry it would be
        // running from.
        auto call = std::move(delayed_[i].call);
        delayed_[i].call = nullptr;
        Component* owner = delayed_[i].owner.get();
        // A disabled or inactive owner still gets its call; one gone or being destroyed does not.
        if (owner && !Doomed(*owner)) call();
    }
    delayed_.erase(std::remove_if(delayed_.begin(), delayed_.end(),
                                  [](const DelayedCall& d) { return !d.call || !d.owner; }),
                   delayed_.end());
}
