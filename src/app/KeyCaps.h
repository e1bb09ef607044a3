// The key caps on the HUD's buttons: each button shows the key that presses
// it now, and no other button shows that key, so two panels naming the same
// key (a page's NEXT and START, a modal over the phone) never both claim it.
#pragma once

#include "platform/view/HudLayout.h"

class Button;
class MenuFocus;
struct ButtonAction;

namespace KeyCaps {
// Fills in `hotkey` of each button, among those a tap could reach; in a menu
// (`menu` given) from what its focus holds reachable, Enter on the focus.
void Mark(HudLayout& layout, const MenuFocus* menu);
// The button the action's key presses, and shows its cap on: the first its list
// names among `reachable` (a screen's HudLayout::ReachableButtons), so none under
// a panel drawn over it.
Button* Target(const std::vector<const HudElement*>& reachable, const ButtonAction& action);
}  // namespace KeyCaps
