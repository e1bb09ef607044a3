#include "content/UiFactory.h"

#include "platform/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace UiFactory {

GameObject& Panel(GameObject& parent, const std::string& name, bool active) {
    GameObject& panel = GameObject::Create(name, &parent);
    panel.AddComponent<RectTransform>();
    panel.SetActive(active);
    return panel;
}

Button& MakeButton(GameObject& parent, const std::string& name, std::function<void()> onClick) {
    GameObject& object = Panel(parent, name, true);
    object.AddComponent<Image>();
    Button& button = object.AddComponent<Button>();
    if (onClick) button.onClick.AddListener(std::move(onClick));
    return button;
}

Text& MakeText(GameObject& parent, const std::string& name, const std::string& text) {
    Text& label = Panel(parent, name, true).AddComponent<Text>();
    label.text = text;
    return label;
}

Image& MakeImage(GameObject& parent, const std::string& name) {
    return Panel(parent, name, true).AddComponent<Image>();
}

}  // namespace UiFactory
