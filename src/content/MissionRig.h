// The mission part of the gameplay scene: the sound manager with its sources
// and clips, effects, weather, the mission panels of the HUD, and the mission
// controllers wired to them. Runs after the city and the HUD skeleton and
// before the player and delivery rigs, which find the controllers in `build`.
#pragma once

struct GameplayBuild;

void BuildMissionRig(GameplayBuild& build);
