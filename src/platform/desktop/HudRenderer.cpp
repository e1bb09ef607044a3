#include "platform/desktop/HudRenderer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "imgui.h"
#include "imgui_stdlib.h"
#include "platform/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/desktop/HudFills.h"
#include "platform/view/HudOcclusion.h"
#include "platform/view/IconShapes.h"

namespace {
constexpr float kPi = 3.14159265f;
constexpr float kWheelShare = 0.15f;  // of a scroll view's spare content per wheel step
constexpr float kMinFontPixels = 9;

ImU32 ToImColor(const Color& c, float alphaScale = 1) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, std::clamp(c.a * alphaScale, 0.0f, 1.0f)));
}

Color Tint(const Color& shape, const Color& tint) {
    return {shape.r * tint.r, shape.g * tint.g, shape.b * tint.b, shape.a * tint.a};
}

Color Lighter(const Color& c, float amount) {
    return {c.r + (1 - c.r) * amount, c.g + (1 - c.g) * amount, c.b + (1 - c.b) * amount, c.a};
}

ImVec2 At(const HudRect& r, Vec2 unit) { return ImVec2(r.x + unit.x * r.w, r.y + unit.y * r.h); }

// A square box centred in `r`, so round pictures stay round in a wide rectangle.
HudRect Square(const HudRect& r) {
    const float side = std::min(r.w, r.h);
    return {r.x + (r.w - side) / 2, r.y + (r.h - side) / 2, side, side};
}

void DrawIcon(ImDrawList* draw, const std::vector<IconShape>& shapes, const HudRect& box, const Color& tint) {
    const HudRect r = Square(box);
    for (const IconShape& shape : shapes) {
        const ImU32 color = ToImColor(Tint(shape.color, tint));
        switch (shape.kind) {
            case IconShape::Kind::Circle:
                FillDisc(draw, At(r, shape.points[0]), shape.radius * r.w, color, 32);
                break;
            case IconShape::Kind::Ring:
                draw->AddCircle(At(r, shape.points[0]), shape.radius * r.w, color, 48, shape.thickness * r.w);
                break;
            case IconShape::Kind::Rect:
                FillBox(draw, At(r, shape.points[0]), At(r, shape.points[1]), color, r.w * 0.04f);
                break;
            case IconShape::Kind::Line:
                draw->AddLine(At(r, shape.points[0]), At(r, shape.points[1]), color, shape.thickness * r.w);
                break;
            case IconShape::Kind::Polygon: {
                std::vector<ImVec2> points;
                for (const Vec2& p : shape.points) points.push_back(At(r, p));
                draw->AddConvexPolyFilled(points.data(), static_cast<int>(points.size()), color);
                break;
            }
        }
    }
}

// A plain box around the hole a later opaque box covers: four square-cornered
// bands that meet edge to edge, so no pixel of it is drawn twice or left out.
void DrawAroundHole(ImDrawList* draw, const HudRect& r, const HudRect& hole, ImU32 color) {
    const ImVec2 bands[4][2] = {{ImVec2(r.x, r.y), ImVec2(r.right(), hole.y)},
                                {ImVec2(r.x, hole.bottom()), ImVec2(r.right(), r.bottom())},
                                {ImVec2(r.x, hole.y), ImVec2(hole.x, hole.bottom())},
                                {ImVec2(hole.right(), hole.y), ImVec2(r.right(), hole.bottom())}};
    for (const auto& band : bands)
        if (band[1].x > band[0].x && band[1].y > band[0].y) draw->AddRectFilled(band[0], band[1], color);
}

// A picture, or a plain rectangle where it has none, cut to its fill.
void DrawPicture(ImDrawList* draw, const HudElement& e, float rounding) {
    const HudRect& r = e.rect;
    const std::vector<IconShape>& icon = IconShapes::For(e.sprite);
    if (e.fillMethod == Image::FillMethod::Radial && e.fill < 1) {
        // A countdown ring: the faint full ring, and the part left of it bright.
        const HudRect sq = Square(r);
        const ImVec2 centre(sq.x + sq.w / 2, sq.y + sq.h / 2);
        const float thickness = sq.w * 0.1f, radius = sq.w / 2 - thickness / 2;
        draw->AddCircle(centre, radius, ToImColor(e.color, 0.25f), 48, thickness);
        if (e.fill > 0) {
            draw->PathArcTo(centre, radius, -kPi / 2, -kPi / 2 + e.fill * 2 * kPi, 48);
            draw->PathStroke(ToImColor(e.color), 0, thickness);
        }
        return;
    }
    bool clipped = false;
    if (e.fill < 1) {
        const bool across = e.fillMethod == Image::FillMethod::Horizontal;
        const ImVec2 min(r.x, across ? r.y : r.y + r.h * (1 - e.fill));
        const ImVec2 max(across ? r.x + r.w * e.fill : r.right(), r.bottom());
        draw->PushClipRect(min, max, true);
        clipped = true;
    }
    if (!icon.empty())
        DrawIcon(draw, icon, r, e.color);
    else
        FillBox(draw, ImVec2(r.x, r.y), ImVec2(r.right(), r.bottom()), ToImColor(e.color), rounding);
    if (clipped) draw->PopClipRect();
}

// The largest size up to the asked one at which the text fits its box,
// wrapped onto more lines where the box is tall enough for them.
float FittedSize(const std::string& text, float asked, const HudRect& box, float& wrapWidth) {
    ImFont* font = ImGui::GetFont();
    float size = asked;
    for (; size > kMinFontPixels; size *= 0.9f) {
        const ImVec2 single = font->CalcTextSizeA(size, FLT_MAX, 0, text.c_str());
        if (single.x <= box.w && single.y <= box.h) {
            wrapWidth = 0;
            return size;
        }
        if (box.h >= 2 * size) {
            const ImVec2 wrapped = font->CalcTextSizeA(size, FLT_MAX, box.w, text.c_str());
            if (wrapped.x <= box.w && wrapped.y <= box.h) {
                wrapWidth = box.w;
                return size;
            }
        }
    }
    wrapWidth = box.w;
    return kMinFontPixels;
}

void DrawText(ImDrawList* draw, const std::string& text, float asked, Text::Align align, const HudRect& full,
              const Color& color) {
    // A text against a side keeps a little off the edge of its box.
    const float inset = align == Text::Align::Center ? 0 : std::min(asked * 0.4f, full.w * 0.1f);
    const HudRect box{full.x + inset, full.y, full.w - 2 * inset, full.h};
    float wrapWidth = 0;
    const float size = FittedSize(text, asked, box, wrapWidth);
    ImFont* font = ImGui::GetFont();
    const ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, wrapWidth, text.c_str());
    float x = box.x;
    if (align == Text::Align::Center) x += (box.w - extent.x) / 2;
    if (align == Text::Align::Right) x += box.w - extent.x;
    const ImVec2 at(x, box.y + (box.h - extent.y) / 2);
    // A shadow keeps a light text readable over a light building; under a dark
    // text, on a light card, it only smudges the letters.
    const bool light = 0.2126f * color.r + 0.7152f * color.g + 0.0722f * color.b >= 0.5f;
    if (light) {
        const float offset = std::max(1.0f, size / 16);
        draw->AddText(font, size, ImVec2(at.x + offset, at.y + offset), ToImColor({0, 0, 0, 0.6f * color.a}),
                      text.c_str(), nullptr, wrapWidth);
    }
    draw->AddText(font, size, at, ToImColor(color), text.c_str(), nullptr, wrapWidth);
}
}  // namespace

HudRenderer::Actions HudRenderer::Draw(const HudLayout& layout, float wheelSteps) {
    Actions actions;
    Pointer(layout, wheelSteps, actions);
    const HudOcclusion occlusion = HudOcclusion::Of(layout);
    for (size_t i = 0; i < layout.elements.size(); ++i) {
        const HudElement& element = layout.elements[i];
        if (occlusion.hidden[i]) continue;
        if (occlusion.hole[i]) {
            DrawAroundHole(ImGui::GetBackgroundDrawList(), element.rect, *occlusion.hole[i], ToImColor(element.color));
            continue;
        }
        // A field is a window of its own, drawn over everything: one that something in front
        // covers (a modal, an ad's countdown) is drawn as its text, in its place in the order.
        const Vec2 middle{element.rect.x + element.rect.w / 2, element.rect.y + element.rect.h / 2};
        const bool covered = element.kind == HudElement::Kind::Field && layout.HitAt(middle) != &element;
        DrawElement(element, actions, covered, layout.windowSize);
    }
    return actions;
}

void HudRenderer::Pointer(const HudLayout& layout, float wheelSteps, Actions& actions) {
    const ImGuiIO& io = ImGui::GetIO();
    const Vec2 mouse(io.MousePos.x, io.MousePos.y);
    const bool overWindow = ImGui::IsWindowHovered(ImGuiHoveredFlags_AnyWindow);
    const HudElement* hit = overWindow ? nullptr : layout.HitAt(mouse);
    hovered_ = hit ? hit->object.get() : nullptr;

    if (io.MouseClicked[0]) {
        pressedOn_ = hovered_;
        if (hit && hit->kind == HudElement::Kind::Button && hit->pressable) {
            held_ = hit->button;
            actions.push_back([button = held_] {
                if (button) button->PointerDown();
            });
        }
        // Selected before the field takes the click, so a field that empties
        // itself when selected is empty as the player starts typing.
        if (hit && hit->kind == HudElement::Kind::Field && hit->field) {
            hit->field->Select();
            editing_[hit->object.get()] = hit->field->text();
        }
    }
    if (io.MouseReleased[0] && held_) {
        actions.push_back([button = held_] {
            if (button) button->PointerUp();
        });
        held_.reset();
    }
    if (io.MouseReleased[0]) {
        if (hit && hit->kind == HudElement::Kind::Button && hit->pressable && pressedOn_ == hovered_) {
            Ref<Button> button = hit->button;
            actions.push_back([button] {
                if (button) button->Press();
            });
        }
        pressedOn_.reset();
    }

    wheelTaken_ = false;
    if (wheelSteps != 0) {
        if (const HudScrollView* view = layout.ScrollViewAt(mouse)) {
            wheelTaken_ = true;
            if (view->contentHeight > 0 && view->scroll) {
                Ref<ScrollRect> scroll = view->scroll;
                const float to = scroll->verticalNormalizedPosition() + wheelSteps * kWheelShare;
                actions.push_back([scroll, to] {
                    if (scroll) scroll->SetVerticalNormalizedPosition(to);
                });
            }
        } else if (hit) {
            wheelTaken_ = true;  // a wheel over a button is not meant for the world behind it
        }
    }
}

void HudRenderer::DrawElement(const HudElement& element, Actions& actions, bool covered, Vec2 windowSize) {
    ImDrawList* draw = ImGui::GetBackgroundDrawList();
    const HudRect& clip = element.clip;
    // Only what sits in a scroll view is cut to it: every other element shares
    // the window's clip, so the whole HUD goes to the GPU in a few draw calls.
    const bool clipped = !element.rect.Inside(clip);
    if (clipped) draw->PushClipRect(ImVec2(clip.x, clip.y), ImVec2(clip.right(), clip.bottom()), true);
    switch (element.kind) {
        case HudElement::Kind::Image:
            DrawPicture(draw, element, PlainBoxRounding(element.rect, windowSize));
            break;
        case HudElement::Kind::Text:
            DrawText(draw, element.text, element.fontPixels, element.align, element.rect, element.color);
            break;
        case HudElement::Kind::Button:
            DrawButton(element);
            break;
        case HudElement::Kind::Slider:
            DrawSlider(element, actions);
            break;
        case HudElement::Kind::Field:
            if (covered)
                DrawText(draw, element.text, element.fontPixels, element.align, element.rect, element.color);
            else
                DrawField(element, actions);
            break;
    }
    if (clipped) draw->PopClipRect();
}

void HudRenderer::DrawButton(const HudElement& e) {
    ImDrawList* draw = ImGui::GetBackgroundDrawList();
    const HudRect& r = e.rect;
    const bool hovered = e.pressable && hovered_ == e.object.get();
    const bool held = hovered && pressedOn_ == e.object.get() && ImGui::GetIO().MouseDown[0];
    Color face = e.color;
    if (hovered) face = Lighter(face, 0.2f);
    if (held) face = {face.r * 0.75f, face.g * 0.75f, face.b * 0.75f, face.a};
    const float alpha = e.pressable ? 1.0f : 0.45f;
    const float rounding = std::min(r.w, r.h) * 0.22f;
    const std::vector<IconShape>& icon = IconShapes::For(e.sprite);
    if (icon.empty()) {
        FillBox(draw, ImVec2(r.x, r.y), ImVec2(r.right(), r.bottom()), ToImColor(face, alpha), rounding);
    } else {
        // A picture button: its picture on a round dark backing, so it reads over the city.
        const HudRect sq = Square(r);
        FillDisc(draw, ImVec2(sq.x + sq.w / 2, sq.y + sq.h / 2), sq.w / 2,
                              ToImColor({0.08f, 0.09f, 0.12f, 0.6f}, alpha), 40);
        const float inset = sq.w * 0.2f;
        DrawIcon(draw, icon, {sq.x + inset, sq.y + inset, sq.w - 2 * inset, sq.h - 2 * inset},
                 {face.r, face.g, face.b, face.a * alpha});
    }
    if (hovered)
        draw->AddRect(ImVec2(r.x, r.y), ImVec2(r.right(), r.bottom()), ToImColor({1, 1, 1, 0.8f}), rounding, 0,
                      2);
    if (!e.hotkey.empty()) {
        // The key that presses it, on a small cap astride its top right corner, clear of its label.
        const float size = std::clamp(r.h * 0.26f, 10.0f, 16.0f);
        const ImVec2 extent = ImGui::GetFont()->CalcTextSizeA(size, FLT_MAX, 0, e.hotkey.c_str());
        const float pad = size * 0.25f;
        const float height = extent.y + pad;
        const ImVec2 max(r.right() - 2, r.y + height * 0.4f);
        const ImVec2 min(max.x - extent.x - 2 * pad, max.y - height);
        FillBox(draw, min, max, ToImColor({0.05f, 0.05f, 0.07f, 0.9f * alpha}), size * 0.25f);
        draw->AddText(ImGui::GetFont(), size, ImVec2(min.x + pad, min.y + pad / 2),
                      ToImColor({1, 0.9f, 0.5f, alpha}), e.hotkey.c_str());
    }
}

void HudRenderer::DrawSlider(const HudElement& e, Actions& actions) {
    ImDrawList* draw = ImGui::GetBackgroundDrawList();
    const HudRect& r = e.rect;
    const float span = e.maxValue - e.minValue;
    float t = span > 0 ? (e.value - e.minValue) / span : 0;
    const bool dragging = pressedOn_ == e.object.get() && ImGui::GetIO().MouseDown[0];
    if (dragging && r.w > 0) {
        t = std::clamp((ImGui::GetIO().MousePos.x - r.x) / r.w, 0.0f, 1.0f);
        const float value = e.minValue + t * span;
        if (value != e.value) {
            Ref<Slider> slider = e.slider;
            actions.push_back([slider, value] {
                if (slider) slider->SetValue(value);
            });
        }
    }
    const float track = std::max(4.0f, r.h * 0.25f);
    const float mid = r.y + r.h / 2;
    FillBox(draw, ImVec2(r.x, mid - track / 2), ImVec2(r.right(), mid + track / 2),
                        ToImColor({0.15f, 0.15f, 0.18f, 0.85f}), track / 2);
    FillBox(draw, ImVec2(r.x, mid - track / 2), ImVec2(r.x + t * r.w, mid + track / 2),
                        ToImColor({1, 0.7f, 0.15f, 1}), track / 2);
    FillDisc(draw, ImVec2(r.x + t * r.w, mid), r.h * 0.42f, ToImColor(Colors::White), 24);
}

void HudRenderer::DrawField(const HudElement& e, Actions& actions) {
    const Object* key = e.object.get();
    auto entry = editing_.try_emplace(key, e.text).first;
    const HudRect& r = e.rect;
    ImGui::SetNextWindowPos(ImVec2(r.x, r.y));
    ImGui::SetNextWindowSize(ImVec2(r.w, r.h));
    const std::string id = "##field" + std::to_string(reinterpret_cast<uintptr_t>(key));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::Begin(id.c_str(), nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_NoMove);
    // The font size already carries the global scale: half the field's height is the text's.
    ImGui::SetWindowFontScale(std::clamp(r.h * 0.5f / ImGui::GetFontSize(), 0.4f, 2.0f));
    ImGui::SetNextItemWidth(r.w);
    ImGui::InputTextWithHint("##text", e.label.c_str(), &entry->second);
    // The game hears of the text once, when the player leaves the field, as a tap-away would.
    if (ImGui::IsItemDeactivatedAfterEdit()) {
        Ref<InputField> field = e.field;
        actions.push_back([field, typed = entry->second] {
            if (field) field->Type(typed);
        });
    }
    const bool active = ImGui::IsItemActive();
    ImGui::End();
    ImGui::PopStyleVar();
    if (!active) editing_.erase(key);
}

void HudRenderer::DrawCornerNote(const std::string& text, const HudLayout& layout) {
    const float size = 13;
    ImDrawList* draw = ImGui::GetForegroundDrawList();
    const ImVec2 extent = ImGui::GetFont()->CalcTextSizeA(size, FLT_MAX, 0, text.c_str());
    const ImVec2 at(4, layout.windowSize.y - extent.y - 3);
    draw->AddText(ImGui::GetFont(), size, ImVec2(at.x + 1, at.y + 1), IM_COL32(0, 0, 0, 160), text.c_str());
    draw->AddText(ImGui::GetFont(), size, at, IM_COL32(235, 235, 235, 200), text.c_str());
}

void HudRenderer::DrawMinimap(const MinimapPicture& map, const HudLayout& layout) {
    if (!map.shown || !layout.minimapShown || HudOcclusion::Of(layout).minimapHidden) return;
    const HudRect box = Square(layout.minimap);
    const float radius = box.w / 2;
    if (radius < 4) return;
    const ImVec2 centre(box.x + radius, box.y + radius);
    // Map +y is ahead, up the screen; screen y runs down.
    auto at = [&](const Vec2& p) { return ImVec2(centre.x + p.x * radius, centre.y - p.y * radius); };
    ImDrawList* draw = ImGui::GetBackgroundDrawList();
    const float street = std::max(2.0f, radius * 0.045f);
    FillDisc(draw, centre, radius, IM_COL32(25, 32, 28, 210), 48);
    for (const MinimapPicture::Stroke& s : map.streets)
        draw->AddLine(at(s.from), at(s.to), IM_COL32(150, 150, 160, 255), street);
    for (const MinimapPicture::Stroke& leg : map.route)
        draw->AddLine(at(leg.from), at(leg.to), IM_COL32(40, 255, 140, 255), street * 0.8f);
    for (const MinimapPicture::Marker& marker : map.markers) {
        FillDisc(draw, at(marker.at), street * 1.2f, IM_COL32(255, 200, 40, 255),
                 draw->_CalcCircleAutoSegmentCount(street * 1.2f));
        if (!marker.icon.empty())
            draw->AddText(ImGui::GetFont(), 13, ImVec2(at(marker.at).x + 7, at(marker.at).y - 7),
                          IM_COL32(255, 255, 255, 255), marker.icon.c_str());
    }
    // The view's own place, pointing ahead.
    const float s = street * 2;
    draw->AddTriangleFilled(ImVec2(centre.x, centre.y - 1.5f * s), ImVec2(centre.x - s, centre.y + s),
                            ImVec2(centre.x + s, centre.y + s), IM_COL32(255, 90, 40, 255));
    draw->AddCircle(centre, radius, IM_COL32(220, 220, 220, 200), 48, 2);
    // The map turns with the view every frame; in a draw of its own, the rest of the
    // HUD can be kept as a picture while it stands still.
    draw->AddDrawCmd();
}
