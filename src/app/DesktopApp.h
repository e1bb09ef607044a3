// The game in a desktop window: the same boot as the headless command, then
// real-time frames (the measured frame time, vsync on) drawn as a world view
// with the HUD over it, the keyboard on the player's controls, until the
// window is closed, the game quits or --seconds of real time have passed.
// With --screenshot the last frame is written to a PNG file on the way out.
#pragma once

#include "app/CommandLine.h"

// No window or GL context could be made (no display, no EGL): nothing ran.
inline constexpr int kExitNoDisplay = 3;

class DesktopApp {
  public:
    static int Run(const CommandLine& options);
};
