// The city of the gameplay scene: a grid of streets that is also the road
// graph, a building on every block, street props, and the named points the
// other builders place things at.
#pragma once

#include <nlohmann/json.hpp>

struct GameplayBuild;

void BuildCity(GameplayBuild& build, const nlohmann::json& city);
