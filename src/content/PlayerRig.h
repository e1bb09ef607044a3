// The player part of the gameplay scene: the on-foot rider, the vans, the
// motorbikes and the helicopter at their spawn points with their get-in zones,
// drivers, drop-off points, sirens, sounds and cut-scene objects; the four
// cameras; the van, motorbike and on-foot control overlays; the fuel tank with
// its bar and refill panel; and PlayerActivate_KVR wired to all of it.
//
// Runs after the mission controllers (it reads them from `build`) and before
// the delivery rig. FinishPlayerRig runs in the final wiring, once the
// delivery rig has made the minimap route handler.
#pragma once

struct GameplayBuild;

void BuildPlayerRig(GameplayBuild& build);
void FinishPlayerRig(GameplayBuild& build);
