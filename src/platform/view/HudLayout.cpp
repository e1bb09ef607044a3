/*
 * Flattens the scene's UI tree into lists of window-pixel rectangles, then answers queries on
 * those lists. Collect fixes the scale, finds and sorts the canvases, and sends Walk down each
 * one; Walk carries the parent's rectangle in canvas units and the current clip in pixels, and
 * appends elements as it meets them. That order of appending is the drawing order, so HitAt and
 * ScrollViewAt search from the end of their lists to find what is on top. The pointers the queries
 * return lead into the layout's own vectors and hold only while those stay unchanged.
 */
#include "platform/view/HudLayout.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/minimap/MinimapDisplay.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/view/ComponentIsA.h"

// Clamping the size at zero keeps disjoint rectangles from giving a negative one, and Contains
// then fails for every point. {0, 0, 100, 100} with {60, 80, 100, 100} gives {60, 80, 40, 20}.
HudRect HudRect::Intersect(const HudRect& o) const {
    const float left = std::max(x, o.x), top = std::max(y, o.y);
    const float r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
    return {left, top, std::max(0.0f, r - left), std::max(0.0f, b - top)};
}

namespace {
template <class T>
T* Live(const GameObject& object) {
    T* component = object.GetComponent<T>();
    return component && component->enabled() ? component : nullptr;
}

// An object marked for destruction drops out at once, even while the engine still lists it.
bool Visible(const GameObject& object) { return object.activeInHierarchy() && !object.destroyRequested(); }

// Only the direct parent is checked, so a UI object hung under a plain object starts a canvas of
// its own.
bool IsCanvas(const GameObject& object) {
    return FirstOf<RectTransform>(object) && (!object.parent() || !FirstOf<RectTransform>(*object.parent()));
}

// Goes depth first and joins with single spaces: children saying "Buy" and "50" give "Buy 50". The
// object's own text is not included, and a hidden child takes its whole subtree with it.
void CollectLabel(const GameObject& object, std::string& label) {
    for (const GameObject* child : object.children()) {
        if (!Visible(*child)) continue;
        if (const Text* text = Live<Text>(*child); text && !text->text.empty())
            label += (label.empty() ? "" : " ") + text->text;
        CollectLabel(*child, label);
    }
}

// A RectTransform's rectangle inside its parent's, grown or shrunk about its
// pivot by the object's scale, so a popping tween shows.
UiRect Placed(const RectTransform& rect, const UiRect& parent) {
    UiRect r = rect.RectIn(parent);
    const Vec3 scale = rect.transform().localScale();
    if (scale.x == 1 && scale.y == 1) return r;
    // The pivot stays put while the size changes: along one axis, min 100, size 200, pivot 0.5 and
    // scale 1.5 hold 200 fixed, and the span becomes 50 to 350.
    const Vec2 pivotAt = r.min + rect.pivot * r.size();
    const Vec2 size = r.size() * Vec2(scale.x, scale.y);
    r.min = pivotAt - rect.pivot * size;
    r.max = r.min + size;
    return r;
}

class Walk {
  public:
    Walk(HudLayout& layout, Vec2 canvasSize) : layout_(layout), canvasHeight_(canvasSize.y) {}

    // Adds the object before its children, which is what makes the list run back to front. The
    // parent rectangle is in canvas units with y up, the clip in pixels with y down.
    void Visit(const GameObject& object, const UiRect& parent, const HudRect& clip) {
        if (!Visible(object)) return;
        const RectTransform* rectTransform = object.GetComponent<RectTransform>();
        if (!rectTransform) return;  // not a UI element: nothing of it or below it is on the canvas
        const UiRect canvasRect = Placed(*rectTransform, parent);
        const HudRect rect = ToPixels(canvasRect);

        // A minimap without a source camera is not reported; if several qualify, the last one
        // visited wins.
        if (const MinimapDisplay* map = Live<MinimapDisplay>(object); map && map->sourceCamera()) {
            layout_.minimapShown = true;
            layout_.minimap = rect;
        }

        HudElement element;
        element.object = const_cast<GameObject*>(&object);
        element.rect = rect;
        element.clip = clip;
        const Image* image = Live<Image>(object);
        if (image) {
            element.color = image->color;
            element.sprite = image->sprite ? image->sprite->name() : "";
            element.fill = image->fillAmount();
            element.fillMethod = image->fillMethod;
        }
        if (Button* button = Live<Button>(object)) {
            element.kind = HudElement::Kind::Button;
            // With no live image the face would otherwise keep the element's default white.
            if (!image) element.color = {0, 0, 0, 0};
            CollectLabel(object, element.label);
            element.button = button;
            element.pressable = button->CanPress();
            layout_.elements.push_back(std::move(element));
        } else if (Slider* slider = Live<Slider>(object)) {
            element.kind = HudElement::Kind::Slider;
            element.slider = slider;
            element.value = slider->value();
            element.minValue = slider->minValue;
            element.maxValue = slider->maxValue;
            layout_.elements.push_back(std::move(element));
            return;
        } else if (InputField* field = Live<InputField>(object)) {
            element.kind = HudElement::Kind::Field;
            element.field = field;
            element.text = field->text();
            CollectLabel(object, element.label);  // the placeholder, shown while it is empty
            layout_.elements.push_back(std::move(element));
            return;
        } else if (image && image->color.a > 0) {
            // A fully transparent image is not listed, so it neither shows nor takes taps, but its
            // children are still visited.
            element.kind = HudElement::Kind::Image;
            layout_.elements.push_back(element);
        }
        // Listed after the same object's picture, so the words lie over it.
        if (const Text* text = Live<Text>(object); text && !text->text.empty()) {
            HudElement line;
            line.kind = HudElement::Kind::Text;
            line.object = element.object;
            line.rect = rect;
            line.clip = clip;
            line.text = text->text;
            line.color = text->color;
            line.fontPixels = static_cast<float>(text->fontSize) * layout_.pixelsPerUnit;
            line.align = text->alignment;
            layout_.elements.push_back(std::move(line));
        }

        UiRect childParent = canvasRect;
        HudRect childClip = clip;
        if (const ScrollRect* scroll = Live<ScrollRect>(object)) {
            // Intersecting with the inherited clip confines a nested scroll view to the views
            // around it as well.
            childClip = clip.Intersect(rect);
            childParent = Scrolled(*scroll, canvasRect, rect);
        }
        for (const GameObject* child : object.children()) Visit(*child, childParent, childClip);
    }

  private:
    HudRect ToPixels(const UiRect& r) const {
        const float ppu = layout_.pixelsPerUnit;
        // Flips y, so the top edge comes from max.y: on a canvas 600 high at 2 pixels per unit, a
        // span from 500 to 580 starts at (600 - 580) * 2 = 40 and is 160 tall.
        return {r.min.x * ppu, (canvasHeight_ - r.max.y) * ppu, r.size().x * ppu, r.size().y * ppu};
    }

    // The content sits in the view as placed when the view is scrolled to its
    // top left; scrolling down lifts it by up to the part that does not fit.
    UiRect Scrolled(const ScrollRect& scroll, const UiRect& view, const HudRect& viewPixels) {
        HudScrollView entry;
        entry.rect = viewPixels;
        entry.scroll = const_cast<ScrollRect*>(&scroll);
        UiRect shifted = view;
        const GameObject* content = scroll.content.get();
        const RectTransform* contentRect = content ? content->GetComponent<RectTransform>() : nullptr;
        if (contentRect) {
            const UiRect placed = Placed(*contentRect, view);
            // Content 900 high in a view 600 high leaves 300 to spare. Position 1 is the top and
            // shifts nothing, 0.25 lifts by 0.75 * 300 = 225, and 0 by the full 300. Content that
            // fits has nothing to spare and stays put.
            const Vec2 spare = glm::max(placed.size() - view.size(), Vec2(0, 0));
            Vec2 shift{0, 0};
            if (scroll.vertical) shift.y = (1 - scroll.verticalNormalizedPosition()) * spare.y;
            if (scroll.horizontal) shift.x = -scroll.horizontalNormalizedPosition() * spare.x;
            shifted.min += shift;
            shifted.max += shift;
            entry.contentWidth = spare.x * layout_.pixelsPerUnit;
            entry.contentHeight = spare.y * layout_.pixelsPerUnit;
        }
        // Added before the children are visited, so an inner view comes after the one around it
        // and ScrollViewAt finds it first. A view without content is still listed, with no
        // overflow.
        layout_.scrollViews.push_back(entry);
        return shifted;
    }

    HudLayout& layout_;
    float canvasHeight_;
};

bool IsLoneElement(const GameObject& object) {
    return Live<Image>(object) || Live<Text>(object) || Live<Button>(object) || Live<Slider>(object) ||
           Live<InputField>(object);
}

// Text never stops a tap, nor does a picture whose alpha is 0.05 or less.
bool Covers(const HudElement& element) {
    return element.kind == HudElement::Kind::Image && element.color.a > 0.05f;
}

// An object counts as below itself; a null object is below nothing.
bool IsBelow(const GameObject* object, const GameObject* ancestor) {
    for (; object; object = object->parent())
        if (object == ancestor) return true;
    return false;
}
}  // namespace

HudLayout HudLayout::Collect(Vec2 windowPixels) {
    HudLayout layout;
    layout.windowSize = windowPixels;
    // Must be set before the walk starts, since Walk reads it for each conversion to pixels.
    layout.pixelsPerUnit = CanvasScale::PixelsPerUnit(windowPixels);
    const Vec2 canvasSize = CanvasScale::CanvasSize(windowPixels);
    const UiRect canvasRect{{0, 0}, canvasSize};
    const HudRect window{0, 0, windowPixels.x, windowPixels.y};
    Walk walk(layout, canvasSize);
    std::vector<const GameObject*> canvases;
    for (const auto& object : Engine::Get().objects())
        if (object && Visible(*object) && IsCanvas(*object)) canvases.push_back(object.get());
    // Later canvases are drawn over earlier ones: by sorting order, then in creation order.
    auto order = [](const GameObject* o) {
        const Canvas* canvas = o->GetComponent<Canvas>();
        return canvas ? canvas->sortingOrder : 0;
    };
    // The sort must be stable, or canvases of equal order could swap places. One without a Canvas
    // component counts as order 0.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [&](const GameObject* a, const GameObject* b) { return order(a) < order(b); });
    for (const GameObject* object : canvases) {
        // A canvas fills the window and only what is on it is drawn; a lone
        // element with no canvas above it (a cut-scene's skip button) stands on the window itself.
        if (IsLoneElement(*object))
            walk.Visit(*object, canvasRect, window);
        else
            for (const GameObject* child : object->children()) walk.Visit(*child, canvasRect, window);
    }
    return layout;
}

const HudElement* HudLayout::HitAt(Vec2 point) const {
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        // The clip matters as much as the rectangle: an element scrolled out of its view keeps its
        // place in the list but must not take taps there.
        if (!it->rect.Contains(point) || !it->clip.Contains(point)) continue;
        if (it->interactive()) return &*it;
        if (!Covers(*it)) continue;
        // A button's own face and icon are part of it: the tap goes on to the button.
        const GameObject* object = it->object.get();
        // In a reverse iterator it + 1 is the next element further back. An icon whose object
        // hangs under a button at this point lets the search go on; a panel that belongs to no
        // control here ends it with null.
        const bool partOfControl = std::any_of(it + 1, elements.rend(), [&](const HudElement& below) {
            return below.interactive() && below.rect.Contains(point) && IsBelow(object, below.object.get());
        });
        if (!partOfControl) return nullptr;
    }
    return nullptr;
}

const HudScrollView* HudLayout::ScrollViewAt(Vec2 point) const {
    for (auto it = scrollViews.rbegin(); it != scrollViews.rend(); ++it)
        if (it->rect.Contains(point)) return &*it;
    return nullptr;
}

std::vector<const HudElement*> HudLayout::PressableButtons() const {
    std::vector<const HudElement*> buttons;
    for (const HudElement& element : elements)
        if (element.kind == HudElement::Kind::Button && element.pressable) buttons.push_back(&element);
    return buttons;
}

std::vector<const HudElement*> HudLayout::ReachableButtons() const {
    std::vector<const HudElement*> buttons;
    for (const HudElement* element : PressableButtons()) {
        // Tests the middle of the visible part, not of the whole button: one spanning 80 to 140
        // and clipped at 100 is probed at 90. Comparing addresses works because both pointers lead
        // into the same elements vector.
        const HudRect seen = element->rect.Intersect(element->clip);
        if (seen.w > 0 && seen.h > 0 && HitAt({seen.x + seen.w / 2, seen.y + seen.h / 2}) == element)
            buttons.push_back(element);
    }
    return buttons;
}
