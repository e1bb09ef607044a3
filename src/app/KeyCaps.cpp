/*
 * Works out which button each action's key would press and writes that key on the button's cap.
 * Mark first builds the map from button to key, using the list of reachable buttons or the menu's
 * focus, then goes over the whole layout and sets or clears each button's cap from it.
 */
#include "app/KeyCaps.h"

#include <algorithm>
#include <map>

#include "app/ControlMap.h"
#include "app/MenuFocus.h"
#include "platform/GameObject.h"
#include "platform/ui/Button.h"

namespace {
// The button each key presses now, among those laid out; in a menu Enter presses the focused one.
std::map<const Button*, Key> Targets(const std::vector<const HudElement*>& reachable, const MenuFocus* menu) {
    std::map<const Button*, Key> targets;
    for (const ButtonAction& action : ControlMap::Actions()) {
        const Button* target = !menu                      ? KeyCaps::Target(reachable, action)
                               : action.key == Key::Enter ? menu->focused()
                                                          : menu->Reachable(action);
        // emplace keeps the first entry, so when two actions land on one button the earlier in the
        // table gives the cap.
        if (target) targets.emplace(target, action.key);
    }
    return targets;
}
}  // namespace

// The action's own order decides before the layout's: its second name is tried only when no
// reachable button matches the first.
Button* KeyCaps::Target(const std::vector<const HudElement*>& reachable, const ButtonAction& action) {
    for (std::string_view tail : action.buttons)
        for (const HudElement* element : reachable)
            if (ControlMap::PathEndsWith(*element->object, tail)) return element->button.get();
    return nullptr;
}

void KeyCaps::Mark(HudLayout& layout, const MenuFocus* menu) {
    const std::vector<const HudElement*> reachable = layout.ReachableButtons();
    const std::map<const Button*, Key> targets = Targets(reachable, menu);
    for (HudElement& element : layout.elements) {
        if (element.kind != HudElement::Kind::Button || !element.object) continue;
        const auto target = targets.find(element.button.get());
        // This compares addresses, so the reachable list must point into this same layout, and its
        // elements must not be added to or moved while Mark runs. The RacePedalDown button needs
        // the test because it can get a cap without being an action's target. A button with
        // neither has its old cap cleared.
        const bool inReach = std::find(reachable.begin(), reachable.end(), &element) != reachable.end();
        if (target != targets.end())
            element.hotkey = ControlMap::KeyCap(target->second);
        else if (inReach && ControlMap::PathEndsWith(*element.object, "VanControls/RacePedalDown"))
            element.hotkey = ControlMap::KeyCapFor(*element.object);
        else
            element.hotkey.clear();
    }
}
