/*
 * Keeps the registered scenes and switches between them. One SceneLoader, created on first use,
 * holds the registry, the active scene and the unfinished background loads. Scenes::Load hands the
 * switch to the engine, LoadAsync queues a load that BeforeUpdate moves on until it asks for a
 * switch too, and LoadImmediately builds inside the call. All three lead to Build, which replaces
 * the current scene.
 */
#include "platform/Scenes.h"

#include <algorithm>
#include <vector>

#include "platform/Engine.h"
#include "platform/EngineSystem.h"
#include "platform/Log.h"

namespace {
// An entry number elsewhere is a position in scenes, separate from buildIndex, which is the number
// given to Register.
struct SceneEntry {
    std::string name;
    int buildIndex;
    Scenes::Builder builder;
};

// Progress of a background load: a fixed share per frame, as if streaming.
constexpr float kProgressPerFrame = 0.3f;

class SceneLoader : public EngineSystem {
public:
    std::vector<SceneEntry> scenes;
    std::string activeName;
    int activeIndex = -1;
    struct Pending {
        std::shared_ptr<AsyncSceneLoad> load;
        int entry;
    };
    std::vector<Pending> pending;

    SceneLoader() { Engine::Get().AddSystem(this); }

    int Lookup(const std::string& name) const {
        for (size_t i = 0; i < scenes.size(); ++i)
            if (scenes[i].name == name) return static_cast<int>(i);
        return -1;
    }
    // Register replaces by name only, so two scenes may share a build index; the earlier entry
    // wins.
    int Lookup(int buildIndex) const {
        for (size_t i = 0; i < scenes.size(); ++i)
            if (scenes[i].buildIndex == buildIndex) return static_cast<int>(i);
        return -1;
    }

    void Build(int entry) {
        Engine& engine = Engine::Get();
        // The old objects go first, and the active name and index change before the builder runs,
        // so code in it already sees the new scene's.
        engine.UnloadSceneObjects();
        activeName = scenes[entry].name;
        activeIndex = scenes[entry].buildIndex;
        Log::Info("Loading scene " + activeName);
        engine.BeginBuild();
        scenes[entry].builder();
        engine.EndBuild();
    }

    void RequestSwitch(int entry) {
        Engine::Get().RequestSceneSwitch([this, entry] { Build(entry); });
    }

    void BeforeUpdate(float) override {
        for (auto& p : pending) {
            if (p.load->isDone) continue;
            // From 0 the calls give 0.3, 0.6 and 0.9, where progress stays until activation is
            // allowed and the scene is built.
            p.load->progress = std::min(0.9f, p.load->progress + kProgressPerFrame);
            if (p.load->progress >= 0.9f && p.load->allowSceneActivation) {
                // Copies, because p refers into pending, which may have changed by the time the
                // engine runs the request.
                auto load = p.load;
                int entry = p.entry;
                Engine::Get().RequestSceneSwitch([this, load, entry] {
                    Build(entry);
                    load->progress = 1;
                    // Set after Build, so a caller that sees isDone finds the new scene built.
                    load->isDone = true;
                });
            }
        }
        pending.erase(std::remove_if(pending.begin(), pending.end(),
                                     [](const Pending& p) { return p.load->isDone; }),
                      pending.end());
    }

    void SceneUnloaded() override {}
};

SceneLoader& Loader() {
    static SceneLoader loader;
    return loader;
}
}  // namespace

void Scenes::Register(std::string name, int buildIndex, Builder builder) {
    auto& l = Loader();
    int existing = l.Lookup(name);
    if (existing >= 0) l.scenes.erase(l.scenes.begin() + existing);
    l.scenes.push_back({std::move(name), buildIndex, std::move(builder)});
}

void Scenes::Load(const std::string& name) {
    int entry = Loader().Lookup(name);
    CB_CHECK_OR_RETURN(entry >= 0, "No scene named '" + name + "'");
    Loader().RequestSwitch(entry);
}

void Scenes::Load(int buildIndex) {
    int entry = Loader().Lookup(buildIndex);
    CB_CHECK_OR_RETURN(entry >= 0, "No scene at build position " + std::to_string(buildIndex));
    Loader().RequestSwitch(entry);
}

namespace {
std::shared_ptr<AsyncSceneLoad> StartAsync(int entry) {
    auto load = std::make_shared<AsyncSceneLoad>();
    // An unknown scene gives a load that is already done, so a caller waiting on isDone is not
    // held up; no switch is asked for.
    if (entry < 0) {
        load->isDone = true;
        return load;
    }
    Loader().pending.push_back({load, entry});
    return load;
}
}  // namespace

std::shared_ptr<AsyncSceneLoad> Scenes::LoadAsync(const std::string& name) {
    int entry = Loader().Lookup(name);
    if (entry < 0) Log::Error("No scene named '" + name + "'");
    return StartAsync(entry);
}

std::shared_ptr<AsyncSceneLoad> Scenes::LoadAsync(int buildIndex) {
    int entry = Loader().Lookup(buildIndex);
    if (entry < 0) Log::Error("No scene at build position " + std::to_string(buildIndex));
    return StartAsync(entry);
}

const std::string& Scenes::activeName() { return Loader().activeName; }
int Scenes::activeBuildIndex() { return Loader().activeIndex; }
bool Scenes::Exists(const std::string& name) { return Loader().Lookup(name) >= 0; }
bool Scenes::Exists(int buildIndex) { return Loader().Lookup(buildIndex) >= 0; }

bool Scenes::LoadImmediately(const std::string& name) {
    int entry = Loader().Lookup(name);
    CB_CHECK_OR_RETURN(entry >= 0, "No scene named '" + name + "'", false);
    Loader().Build(entry);
    return true;
}

// Forgets the registry without unloading the current scene's objects. Loads dropped from pending
// are no longer moved on by BeforeUpdate, even if a caller still holds them.
void Scenes::ResetRegistry() {
    auto& l = Loader();
    l.scenes.clear();
    l.pending.clear();
    l.activeName.clear();
    l.activeIndex = -1;
}
