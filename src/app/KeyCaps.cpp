#include "app/KeyCaps.h"

#include <map>

#include "app/ControlMap.h"
#include "app/MenuFocus.h"
#include "platform/GameObject.h"
#include "platform/ui/Button.h"

namespace {
// The button each key presses now, among those laid out: the first its list names that can be
// pressed, or in a menu, that a tap could reach; Enter there presses the focused one.
std::map<const Button*, Key> Targets(const HudLayout& layout, const MenuFocus* menu) {
    std::map<const Button*, Key> targets;
    const std::vector<const HudElement*> pressable = layout.PressableButtons();
    for (const ButtonAction& action : ControlMap::Actions()) {
        const Button* target = nullptr;
        if (menu) {
            target = action.key == Key::Enter ? menu->focused() : menu->Reachable(action);
        } else {
            for (auto tail = action.buttons.begin(); tail != action.buttons.end() && !target; ++tail)
                for (const HudElement* element : pressable)
                    if (ControlMap::PathEndsWith(*element->object, *tail)) {
                        target = element->button.get();
                        break;
                    }
        }
        if (target) targets.emplace(target, action.key);
    }
    return targets;
}
}  // namespace

void KeyCaps::Mark(HudLayout& layout, const MenuFocus* menu) {
    const std::map<const Button*, Key> targets = Targets(layout, menu);
    for (HudElement& element : layout.elements) {
        if (element.kind != HudElement::Kind::Button || !element.object) continue;
        const auto target = targets.find(element.button.get());
        if (target != targets.end())
            element.hotkey = ControlMap::KeyCap(target->second);
        else if (ControlMap::PathEndsWith(*element.object, "VanControls/RacePedalDown"))
            element.hotkey = ControlMap::KeyCapFor(*element.object);
        else
            element.hotkey.clear();
    }
}
