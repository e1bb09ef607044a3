// The key caps on the HUD's buttons: each button shows the key that presses
// it now, and no other button shows that key, so two panels naming the same
// key (a page's NEXT and START, a modal over the phone) never both claim it.
#pragma once

#include "platform/view/HudLayout.h"

class MenuFocus;

namespace KeyCaps {
// Fills in `hotkey` of each button; in a menu (`menu` given) from what a tap
// could reach and the focus.
void Mark(HudLayout& layout, const MenuFocus* menu);
}  // namespace KeyCaps
