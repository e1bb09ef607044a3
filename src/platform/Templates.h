// Object templates: named functions that build an object tree. Instantiating
// one builds the whole tree (fields included) before any Awake runs.
#pragma once

#include <functional>
#include <string>

class GameObject;

class Templates {
public:
    using Builder = std::function<GameObject&(GameObject* parent)>;
    static void Register(const std::string& name, Builder builder);
    static bool Exists(const std::string& name);
    // Null (and an error line) when no template has that name.
    static GameObject* Instantiate(const std::string& name, GameObject* parent = nullptr);
    // Runs any builder the same way: tree first, then the hooks.
    static GameObject& Instantiate(const Builder& builder, GameObject* parent = nullptr);
    static void ResetRegistry();
};
