// The life of the gameplay city: traffic on its streets, pedestrians on the
// pavement loops around its blocks, and street poles at the kerbs, from the
// "traffic", "pedestrians" and "poles" entries of data/city.json.
#pragma once

#include <nlohmann/json.hpp>

struct GameplayBuild;

// Registers the pedestrian and body templates it places.
void BuildAmbience(GameplayBuild& build, const nlohmann::json& city);
