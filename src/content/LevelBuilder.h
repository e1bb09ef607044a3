// The levels of the gameplay scene, from data/levels.json: per level its
// objects, cut-scenes (timelines whose end signals reach EventTrigger_Handler),
// stops with their zones, coins, robbers, rings, failure zones and chase; and
// the mission markers of the open city. Runs after the player and delivery
// rigs, whose destinations the stops take under their markers.
#pragma once

struct GameplayBuild;

void BuildLevels(GameplayBuild& build);
