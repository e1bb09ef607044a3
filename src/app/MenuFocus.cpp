/*
 * Keeps a list of the buttons within reach and which of them has the focus. Update rebuilds the
 * list from each new layout and must run before the other calls can find anything. Move picks a
 * new focus from that list by direction, and Pressed turns a key's action into a button once it
 * has been there long enough. When the focused button leaves the list, Opening chooses another.
 */
#include "app/MenuFocus.h"

#include <cmath>
#include <limits>
#include <utility>

#include "platform/GameObject.h"
#include "platform/ui/Button.h"

namespace {
// Going one way, a button off to the side counts as this much further than one straight ahead.
constexpr float kSidewaysCost = 2;

Vec2 Middle(const HudRect& r) { return {r.x + r.w / 2, r.y + r.h / 2}; }

// Edges that merely touch do not overlap: 0 to 10 and 10 to 20 give false.
bool Overlap(float from, float to, float otherFrom, float otherTo) { return from < otherTo && otherFrom < to; }
}  // namespace

void MenuFocus::Update(const HudLayout& layout) {
    // The new list is built aside because Find still reads the old one for the look counts. A
    // button missing from one look starts again at 1.
    std::vector<Spot> seen;
    for (const HudElement* element : layout.ReachableButtons())
        if (element->button && element->object) {
            const Spot* before = Find(element->button.get());
            seen.push_back({element->button, element->rect.Intersect(element->clip), before ? before->looks + 1 : 1});
        }
    spots_ = std::move(seen);
    // This must follow the swap, as both Find and Opening search the new list. A focus still in
    // reach is kept.
    if (!Find(focused_.get())) focused_ = Opening(layout.windowSize / 2.0f);
}

void MenuFocus::Move(Vec2 direction) {
    const Spot* from = Find(focused_.get());
    if (!from) return;
    const Vec2 start = Middle(from->rect);
    // A button level with this one (for left and right; in line, for up and down) beats any off
    // to the side, however near.
    const Spot* best = nullptr;
    bool bestLevel = false;
    float bestCost = std::numeric_limits<float>::max();
    for (const Spot& spot : spots_) {
        if (&spot == from) continue;
        const Vec2 way = Middle(spot.rect) - start;
        // The direction should be one unit along one axis, so that this is a plain distance
        // between middles.
        const float ahead = glm::dot(way, direction);
        // Beyond this button's own edge that way, not merely a little further along beside it.
        if (ahead < glm::dot(Vec2(from->rect.w, from->rect.h) / 2.0f, glm::abs(direction))) continue;
        const bool level = direction.x != 0 ? Overlap(spot.rect.y, spot.rect.bottom(), from->rect.y, from->rect.bottom())
                                            : Overlap(spot.rect.x, spot.rect.right(), from->rect.x, from->rect.right());
        // Going right, a button 100 across and 30 down costs 100 + 2 * 30 = 160.
        const float cost = ahead + kSidewaysCost * std::abs(way.x * direction.y - way.y * direction.x);
        // A level button replaces an unlevel one at any cost, and never the reverse; between two
        // alike the cheaper wins, and a tie keeps the earlier.
        if ((level && !bestLevel) || (level == bestLevel && cost < bestCost)) {
            bestLevel = level;
            bestCost = cost;
            best = &spot;
        }
    }
    // With nothing that way the focus stays put; it does not wrap round.
    if (best) focused_ = best->button;
}

Button* MenuFocus::Reachable(const ButtonAction& action) const {
    for (std::string_view tail : action.buttons)
        for (const Spot& spot : spots_)
            if (spot.button && ControlMap::PathEndsWith(spot.button->gameObject(), tail)) return spot.button.get();
    return nullptr;
}

Button* MenuFocus::Pressed(const ButtonAction& action) const {
    Button* button = action.key == Key::Enter ? focused() : Reachable(action);
    // Find gives null for a null button, so an action with no button in reach falls through to
    // null here. A new button counts 1 at its first Update and can be pressed from the 15th in a
    // row.
    const Spot* spot = Find(button);
    return spot && spot->looks >= kSettleLooks ? button : nullptr;
}

Button* MenuFocus::focused() const { return focused_.get(); }

bool MenuFocus::CanReach(const Button* button) const { return Find(button) != nullptr; }

// The result points into the list and is good only until the next Update replaces it.
const MenuFocus::Spot* MenuFocus::Find(const Button* button) const {
    if (!button) return nullptr;
    for (const Spot& spot : spots_)
        if (spot.button.get() == button) return &spot;
    return nullptr;
}

// Gives null when nothing is in reach, which leaves the screen without a focus until a later
// Update finds a button.
Button* MenuFocus::Opening(Vec2 middle) const {
    for (const ButtonAction& action : ControlMap::Actions())
        if (action.key == Key::Enter)
            if (Button* named = Reachable(action)) return named;
    const Spot* nearest = nullptr;
    float nearestDistance = std::numeric_limits<float>::max();
    for (const Spot& spot : spots_) {
        const float distance = glm::distance(Middle(spot.rect), middle);
        if (distance < nearestDistance) {
            nearestDistance = distance;
            nearest = &spot;
        }
    }
    return nearest ? nearest->button.get() : nullptr;
}
