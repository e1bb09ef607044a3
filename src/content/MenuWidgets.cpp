/*
 * Creates the menu's elements in a fixed pattern: UiFactory makes the object, Place gives it its
 * anchor, offset and size, and the colours and text follow. Group and Dialog return objects to
 * fill, while the other builders return the component, whose object the caller reaches through
 * gameObject().
 */
#include "content/MenuWidgets.h"

#include "content/UiFactory.h"
#include "platform/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

namespace MenuWidgets {

GameObject& Group(GameObject& parent, const std::string& name, bool active, Vec2 anchor, Vec2 offset, Vec2 size) {
    GameObject& group = UiFactory::Panel(parent, name, active);
    Place(group, anchor, offset, size);
    return group;
}

GameObject& Dialog(GameObject& parent, const std::string& name, bool active, Vec2 size) {
    // Callers get only the box back and reach this outer panel through its parent, so the box must
    // stay its direct child.
    GameObject& dialog = Panel(parent, name, active);
    dialog.AddComponent<Image>().color = kDimColor;
    GameObject& box = Group(dialog, "Box", true, UiAnchor::Center, {0, 0}, size);
    box.AddComponent<Image>().color = kPanelColor;
    return box;
}

Image& Picture(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 offset, Vec2 size, Color color,
               const std::string& sprite) {
    Image& image = UiFactory::MakeImage(parent, name);
    Place(image.gameObject(), anchor, offset, size);
    image.color = color;
    // Without a sprite name the image remains a plain area in its colour.
    if (!sprite.empty()) image.sprite = Sprite::Get(sprite);
    return image;
}

Text& Label(GameObject& parent, const std::string& name, const std::string& text, Vec2 anchor, Vec2 offset,
            Vec2 size, int fontSize) {
    Text& label = UiFactory::MakeText(parent, name, text);
    Place(label.gameObject(), anchor, offset, size);
    label.fontSize = fontSize;
    label.color = kTextColor;
    return label;
}

Button& LabelButton(GameObject& parent, const std::string& name, const std::string& label, std::function<void()> onClick,
                    Vec2 anchor, Vec2 offset, Vec2 size, Color color) {
    Button& button = UiFactory::MakeButton(parent, name, std::move(onClick));
    Place(button.gameObject(), anchor, offset, size);
    // Relies on MakeButton having put an Image on the button.
    button.gameObject().GetComponent<Image>()->color = color;
    Text& text = UiFactory::MakeText(button.gameObject(), "Label", label);
    text.gameObject().GetComponent<RectTransform>()->Stretch(4);
    // Tall buttons get larger text: a height of 70 gives 30, one of 64 gives 22.
    text.fontSize = size.y >= 70 ? 30 : 22;
    return button;
}

// Finds the text by its name, so the name given in LabelButton must match.
Text& LabelOf(Button& button) { return *button.gameObject().Find("Label")->GetComponent<Text>(); }

}  // namespace MenuWidgets
