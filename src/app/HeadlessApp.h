// The game without a window: boots it, runs the first scene (or the one asked
// for) at a fixed 1/60 s frame as fast as the machine allows, plays the
// scenario script if there is one, and quits the way a phone app quits.
#pragma once

#include "app/CommandLine.h"

enum ExitCode { kExitOk = 0, kExitFailed = 1, kExitBadInput = 2 };

class HeadlessApp {
  public:
    static int Run(const CommandLine& options);
};
