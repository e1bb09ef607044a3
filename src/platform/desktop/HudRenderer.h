// Draws a HudLayout with Dear ImGui: the elements the scene placed where they
// stand, and every panel's other elements in a small window of its own,
// stacked in columns from the top left. Call between the window's BeginFrame
// and EndFrame.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/Object.h"
#include "platform/view/HudLayout.h"
#include "platform/view/MinimapPicture.h"

class HudRenderer {
  public:
    using Actions = std::vector<std::function<void()>>;
    // What the player did this frame: buttons pressed, sliders moved, text
    // typed. The caller runs them after the draw, so a press that switches
    // panels cannot change the layout being drawn.
    Actions Draw(const HudLayout& layout, int width, int height);
    // The minimap as a disc in the bottom right corner: streets, the route, markers.
    void DrawMinimap(const MinimapPicture& map, int width, int height);
    // One line of help along the bottom edge (the keys, what the view follows).
    void DrawFooter(const std::string& text, int width, int height);

  private:
    void DrawElement(const HudElement& element, Actions& actions);
    void DrawPanels(const HudLayout& layout, int height, Actions& actions);
    void DrawPlaced(const HudLayout& layout, int width, int height, Actions& actions);

    // Each panel window's height last frame, to place the columns.
    std::map<std::string, float> lastHeights_;
    // A field's text while the player types into it, until the edit ends.
    std::map<const InputField*, std::string> editing_;
};
