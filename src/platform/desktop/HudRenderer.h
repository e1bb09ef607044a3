// Draws a HudLayout with Dear ImGui: each panel as a small window of its own,
// stacked in columns from the top left, or every element where the scene
// placed it when the layout is positioned. Call between the window's
// BeginFrame and EndFrame.
#pragma once

#include <string>
#include <vector>

#include "platform/Object.h"
#include "platform/view/HudLayout.h"

class HudRenderer {
  public:
    // The buttons clicked this frame. The caller presses them after the draw,
    // so a press that switches panels cannot change the layout being drawn.
    std::vector<Ref<Button>> Draw(const HudLayout& layout, int width, int height);
    // One line of help along the bottom edge (the keys, what the view follows).
    void DrawFooter(const std::string& text, int width, int height);

  private:
    void DrawElement(const HudElement& element, std::vector<Ref<Button>>& clicked);
    void DrawPanels(const HudLayout& layout, int height, std::vector<Ref<Button>>& clicked);
    void DrawPositioned(const HudLayout& layout, int width, int height, std::vector<Ref<Button>>& clicked);
};
