#include "platform/desktop/HudRenderer.h"

#include <algorithm>
#include <string>

#include "imgui.h"
#include "imgui_internal.h"
#include "imgui_stdlib.h"
#include "platform/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"

namespace {
constexpr float kMargin = 10;
constexpr float kBarWidth = 180;
constexpr float kMinPanelWidth = 170;
constexpr ImGuiWindowFlags kPanelFlags = ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoCollapse |
                                         ImGuiWindowFlags_NoSavedSettings |
                                         ImGuiWindowFlags_NoFocusOnAppearing;

constexpr float kPad = 3;
constexpr float kFooterRoom = 34;  // the help line along the bottom
constexpr float kMinimapRadius = 110;
constexpr Vec2 kReferenceCanvas{1920, 1080};

// How much room an element takes on screen, before it is drawn.
ImVec2 EstimatedSize(const HudElement& element) {
    const ImGuiStyle& style = ImGui::GetStyle();
    float width =
        element.kind == HudElement::Kind::Bar ? kBarWidth : ImGui::CalcTextSize(element.label.c_str()).x;
    if (element.kind == HudElement::Kind::Button) width += 2 * style.FramePadding.x;
    return ImVec2(width + 2 * kPad, ImGui::GetFrameHeight() + 2 * kPad);
}

// The game's texts are coloured for its own artwork; on the HUD's dark windows
// a dark text would vanish, so it is shown in the usual light colour instead.
ImVec4 Readable(const Color& c) {
    const float luminance = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    if (luminance < 0.4f) return ImGui::GetStyleColorVec4(ImGuiCol_Text);
    return {c.r, c.g, c.b, 1};
}
}  // namespace

HudRenderer::Actions HudRenderer::Draw(const HudLayout& layout, int width, int height) {
    Actions actions;
    DrawPlaced(layout, width, height, actions);
    DrawPanels(layout, height, actions);
    return actions;
}

void HudRenderer::DrawElement(const HudElement& element, Actions& actions) {
    switch (element.kind) {
        case HudElement::Kind::Text:
            ImGui::PushStyleColor(ImGuiCol_Text, Readable(element.color));
            ImGui::TextUnformatted(element.label.c_str());
            ImGui::PopStyleColor();
            break;
        case HudElement::Kind::Button:
            ImGui::BeginDisabled(!element.pressable);
            if (ImGui::Button(element.label.c_str()) && element.pressable) {
                Ref<Button> button = element.button;
                actions.push_back([button] {
                    if (button) button->Press();
                });
            }
            ImGui::EndDisabled();
            break;
        case HudElement::Kind::Bar: {
            const std::string overlay =
                element.label + " " + std::to_string(std::lround(element.fill * 100)) + "%";
            ImGui::ProgressBar(element.fill, ImVec2(kBarWidth, 0), overlay.c_str());
            break;
        }
        case HudElement::Kind::Slider: {
            float value = element.value;
            ImGui::SetNextItemWidth(kBarWidth);
            if (ImGui::SliderFloat(element.label.c_str(), &value, element.minValue, element.maxValue)) {
                Ref<Slider> slider = element.slider;
                actions.push_back([slider, value] {
                    if (slider) slider->SetValue(value);
                });
            }
            break;
        }
        case HudElement::Kind::Field: {
            const InputField* key = element.field.get();
            auto entry = editing_.try_emplace(key, element.text).first;
            ImGui::SetNextItemWidth(kBarWidth);
            ImGui::InputText(element.label.c_str(), &entry->second);
            // The game hears of the text once, when the player leaves the field, as a tap-away would.
            if (ImGui::IsItemDeactivatedAfterEdit()) {
                Ref<InputField> field = element.field;
                actions.push_back([field, typed = entry->second] {
                    if (field) field->Type(typed);
                });
            }
            if (!ImGui::IsItemActive()) editing_.erase(key);
            break;
        }
    }
}

void HudRenderer::DrawPanels(const HudLayout& layout, int height, Actions& actions) {
    const float bottom = static_cast<float>(height) - kFooterRoom;
    float x = kMargin, y = kMargin, columnWidth = 0;
    std::map<std::string, float> heights;
    for (const HudPanel& panel : layout.panels) {
        if (std::all_of(panel.elements.begin(), panel.elements.end(), [](auto& e) { return e.placed; }))
            continue;
        // The object keeps two panels of one name apart, and a panel its window while others come and go.
        const std::string title =
            panel.name + "##" + std::to_string(reinterpret_cast<uintptr_t>(panel.object.get()));
        // Last frame's size tells whether the panel still fits below the one before it.
        const auto known = lastHeights_.find(title);
        const float expected = known != lastHeights_.end() ? known->second : 0;
        if (y > kMargin && y + expected > bottom) {
            x += columnWidth + kMargin;
            y = kMargin;
            columnWidth = 0;
        }
        ImGui::SetNextWindowPos(ImVec2(x, y));
        // A panel taller than the screen scrolls instead of running under the help line.
        ImGui::SetNextWindowSizeConstraints(ImVec2(kMinPanelWidth, 0),
                                            ImVec2(FLT_MAX, std::max(bottom - y, 60.0f)));
        ImGui::SetNextWindowBgAlpha(0.78f);
        ImGui::Begin(title.c_str(), nullptr, kPanelFlags);
        for (size_t i = 0; i < panel.elements.size(); ++i) {
            if (panel.elements[i].placed) continue;
            ImGui::PushID(static_cast<int>(i));
            DrawElement(panel.elements[i], actions);
            ImGui::PopID();
        }
        const ImVec2 size = ImGui::GetWindowSize();
        ImGui::End();
        heights[title] = size.y;
        columnWidth = std::max(columnWidth, size.x);
        y += size.y + kMargin;
    }
    lastHeights_ = std::move(heights);
}

void HudRenderer::DrawPlaced(const HudLayout& layout, int width, int height, Actions& actions) {
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    // A canvas left at its default size was laid out for the usual landscape screen.
    const Vec2 canvas =
        layout.canvasSize.x > 100 && layout.canvasSize.y > 100 ? layout.canvasSize : kReferenceCanvas;
    const float scale = std::min(w / canvas.x, h / canvas.y);
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(w, h));
    ImGui::Begin("##placed", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus);
    // Elements the scene put on one spot would cover each other: each goes
    // below whatever it would overlap.
    std::vector<ImRect> taken;
    int id = 0;
    for (const HudPanel& panel : layout.panels) {
        for (const HudElement& element : panel.elements) {
            if (!element.placed) continue;
            // Canvas units from the middle, y up; the screen counts from the top left, y down.
            ImVec2 at(w / 2 + element.position.x * scale, h / 2 - element.position.y * scale);
            const ImVec2 size = EstimatedSize(element);
            for (bool moved = true; moved;) {
                moved = false;
                for (const ImRect& other : taken) {
                    if (other.Overlaps(ImRect(at, ImVec2(at.x + size.x, at.y + size.y)))) {
                        at.y = other.Max.y;
                        moved = true;
                    }
                }
            }
            // On a screen of another shape an element near an edge could fall off it.
            at.x = std::clamp(at.x, 0.0f, std::max(0.0f, w - size.x));
            at.y = std::clamp(at.y, 0.0f, std::max(0.0f, h - size.y));
            const ImRect box(at, ImVec2(at.x + size.x, at.y + size.y));
            taken.push_back(box);
            // A backing keeps light text readable over a light building.
            ImGui::GetWindowDrawList()->AddRectFilled(box.Min, box.Max, IM_COL32(0, 0, 0, 110), 4);
            ImGui::SetCursorScreenPos(ImVec2(at.x + kPad, at.y + kPad));
            ImGui::PushID(id++);
            DrawElement(element, actions);
            ImGui::PopID();
        }
    }
    ImGui::End();
}

void HudRenderer::DrawFooter(const std::string& text, int width, int height) {
    const ImVec2 size = ImGui::CalcTextSize(text.c_str());
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    ImGui::GetForegroundDrawList()->AddRectFilled(ImVec2(0, h - size.y - 2 * kMargin / 2 - 4), ImVec2(w, h),
                                                  IM_COL32(0, 0, 0, 150));
    ImGui::GetForegroundDrawList()->AddText(ImVec2(kMargin, h - size.y - kMargin / 2 - 2),
                                            IM_COL32(235, 235, 235, 255), text.c_str());
}

void HudRenderer::DrawMinimap(const MinimapPicture& map, int width, int height) {
    if (!map.shown) return;
    const float radius = std::min(kMinimapRadius, static_cast<float>(std::min(width, height)) / 4);
    const ImVec2 centre(static_cast<float>(width) - radius - kMargin,
                        static_cast<float>(height) - kFooterRoom - radius - kMargin);
    // Map +y is ahead, up the screen; screen y runs down.
    auto at = [&](const Vec2& p) { return ImVec2(centre.x + p.x * radius, centre.y - p.y * radius); };
    ImDrawList* draw = ImGui::GetBackgroundDrawList();
    draw->AddCircleFilled(centre, radius, IM_COL32(25, 32, 28, 210), 48);
    for (const MinimapPicture::Stroke& street : map.streets)
        draw->AddLine(at(street.from), at(street.to), IM_COL32(150, 150, 160, 255), 5);
    for (const MinimapPicture::Stroke& leg : map.route)
        draw->AddLine(at(leg.from), at(leg.to), IM_COL32(40, 255, 140, 255), 4);
    for (const MinimapPicture::Marker& marker : map.markers) {
        draw->AddCircleFilled(at(marker.at), 6, IM_COL32(255, 200, 40, 255));
        if (!marker.icon.empty())
            draw->AddText(ImVec2(at(marker.at).x + 8, at(marker.at).y - 8), IM_COL32(255, 255, 255, 255),
                          marker.icon.c_str());
    }
    // The view's own place, pointing ahead.
    draw->AddTriangleFilled(ImVec2(centre.x, centre.y - 9), ImVec2(centre.x - 6, centre.y + 6),
                            ImVec2(centre.x + 6, centre.y + 6), IM_COL32(255, 90, 40, 255));
    draw->AddCircle(centre, radius, IM_COL32(220, 220, 220, 200), 48, 2);
}
