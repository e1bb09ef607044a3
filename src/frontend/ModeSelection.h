// The play mode chosen in the menu. `modeIndex` is process-wide and kept
// across scene loads; mode 0 is the level mode.
#pragma once

#include "platform/Component.h"

class ModeSelection : public Component {
  public:
    static inline int modeIndex = 0;

    // A mode button: records the mode, then moves the menu on.
    void ModebtnClick(int index);
};
