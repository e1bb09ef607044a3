// The play mode chosen in the menu; process-wide, kept across scene loads.
#pragma once

class ModeSelection {
  public:
    static inline int modeIndex = 0;
};
