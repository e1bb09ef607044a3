// Draws a HudLayout as the game's screen: every element in its own rectangle,
// pictures from IconShapes tinted with their colours, fills as bars and
// rings, buttons with their labels and the key that presses them, texts
// fitted to their boxes. It also turns the mouse into taps: a button is
// pressed when the button goes up over the one it went down on, as a finger
// lifts. Call between the window's BeginFrame and EndFrame.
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
    // typed, views scrolled. The caller runs them after the draw, so a press
    // that switches panels cannot change the layout being drawn.
    // `wheelSteps` scroll the view under the mouse; wheelTaken() tells whether they did.
    Actions Draw(const HudLayout& layout, float wheelSteps);
    bool wheelTaken() const { return wheelTaken_; }
    // The minimap as a disc in the layout's minimap rectangle: streets, the route, markers.
    void DrawMinimap(const MinimapPicture& map, const HudLayout& layout);
    // One small line in the bottom left corner (how fast the window draws).
    void DrawCornerNote(const std::string& text, const HudLayout& layout);

  private:
    void DrawElement(const HudElement& element, Actions& actions, bool covered, Vec2 windowSize);
    void DrawButton(const HudElement& element);
    void DrawSlider(const HudElement& element, Actions& actions);
    void DrawField(const HudElement& element, Actions& actions);
    void Pointer(const HudLayout& layout, float wheelSteps, Actions& actions);

    Ref<Object> pressedOn_;  // the control the mouse button went down on
    Ref<Button> held_;       // the button held down, for buttons that act while held
    Ref<Object> hovered_;
    bool wheelTaken_ = false;
    // A field's text while the player types into it, until the edit ends.
    std::map<const Object*, std::string> editing_;
};
