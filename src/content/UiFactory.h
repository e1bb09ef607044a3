// Small builders for HUD elements, so the scene builders read as a list of
// panels and buttons with their names.
#pragma once

#include <functional>
#include <string>

class Button;
class GameObject;
class Image;
class Text;

namespace UiFactory {
GameObject& Panel(GameObject& parent, const std::string& name, bool active);
Button& MakeButton(GameObject& parent, const std::string& name, std::function<void()> onClick);
Text& MakeText(GameObject& parent, const std::string& name, const std::string& text = "");
Image& MakeImage(GameObject& parent, const std::string& name);
}  // namespace UiFactory
