// The two scenes before the main menu: the first scene (build position 0),
// which moves straight on, and the splash scene "Splash", whose loader waits
// two seconds and loads the main menu with a progress bar.
#pragma once

inline constexpr const char* kFirstScene = "Start";
inline constexpr int kFirstBuildIndex = 0;
inline constexpr const char* kSplashScene = "Splash";
inline constexpr int kSplashBuildIndex = 1;

void RegisterStartScenes();
void BuildFirstScene();
void BuildSplashScene();
