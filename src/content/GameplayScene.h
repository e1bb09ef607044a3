// The gameplay scene "Gameplay": the city, the HUD, the mission controllers,
// the player and delivery rigs, and the levels, all built from data/.
#pragma once

inline constexpr const char* kGameplayScene = "Gameplay";
inline constexpr int kGameplayBuildIndex = 3;

void RegisterGameplayScene();
void BuildGameplayScene();
