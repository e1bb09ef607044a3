// Scene registry and loading. A scene is a builder function registered under a
// name and a build position; loading replaces the current scene's objects (all
// but the kept ones) with what the builder creates, at the end of the frame.
#pragma once

#include <functional>
#include <memory>
#include <string>

struct AsyncSceneLoad {
    float progress = 0;               // up to 0.9 while loading, 1 when done
    bool allowSceneActivation = true; // held back, the load waits at 0.9
    bool isDone = false;
};

class Scenes {
public:
    using Builder = std::function<void()>;
    static void Register(std::string name, int buildIndex, Builder builder);
    static void Load(const std::string& name);
    static void Load(int buildIndex);
    // Loads over a few frames; progress stops at 0.9 until activation is allowed.
    static std::shared_ptr<AsyncSceneLoad> LoadAsync(const std::string& name);
    static std::shared_ptr<AsyncSceneLoad> LoadAsync(int buildIndex);

    static const std::string& activeName();
    static int activeBuildIndex();
    static bool Exists(const std::string& name);
    static bool Exists(int buildIndex);
    // Builds the scene now (used at boot and by tests).
    static bool LoadImmediately(const std::string& name);
    static void ResetRegistry();  // forgets the registered scenes too
};
