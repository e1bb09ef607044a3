/*
 * Keeps builders in a map by name and runs them between the engine's BeginBuild and EndBuild,
 * whether found by name or passed in directly.
 */
#include "platform/Templates.h"

#include <map>

#include "platform/Engine.h"
#include "platform/Log.h"

namespace {
std::map<std::string, Templates::Builder>& Registry() {
    static std::map<std::string, Templates::Builder> registry;
    return registry;
}
}  // namespace

// A second registration under the same name replaces the first.
void Templates::Register(const std::string& name, Builder builder) { Registry()[name] = std::move(builder); }

bool Templates::Exists(const std::string& name) { return Registry().count(name) > 0; }

GameObject* Templates::Instantiate(const std::string& name, GameObject* parent) {
    auto it = Registry().find(name);
    CB_CHECK_OR_RETURN(it != Registry().end(), "No object template named '" + name + "'", nullptr);
    // The builder runs from inside the map, so it must not clear the registry or register its own
    // name again meanwhile.
    return &Instantiate(it->second, parent);
}

GameObject& Templates::Instantiate(const Builder& builder, GameObject* parent) {
    Engine& engine = Engine::Get();
    engine.BeginBuild();
    GameObject& root = builder(parent);
    engine.EndBuild();
    return root;
}

void Templates::ResetRegistry() { Registry().clear(); }
