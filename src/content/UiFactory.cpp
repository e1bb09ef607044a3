/*
 * Makes the basic interface elements that the scene builders put together. Nearly everything
 * starts from Panel, which creates a child object with a stretched RectTransform; the other makers
 * add a picture, text or control to it and return a reference to the new part. Place then replaces
 * the stretch with a fixed position and size. The styling helpers look for an existing part first,
 * so calling them again changes that part and does not add a second one.
 */
#include "content/UiFactory.h"

#include "content/ModalPanel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

namespace UiFactory {

GameObject& Panel(GameObject& parent, const std::string& name, bool active) {
    GameObject& panel = GameObject::Create(name, &parent);
    panel.AddComponent<RectTransform>().Stretch();
    panel.SetActive(active);
    return panel;
}

Button& MakeButton(GameObject& parent, const std::string& name, std::function<void()> onClick) {
    GameObject& object = Panel(parent, name, true);
    object.AddComponent<Image>().color = UiColors::Button;
    Button& button = object.AddComponent<Button>();
    // An empty function is not registered, so a caller may pass nullptr and add its listener
    // later.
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

GameObject& Place(GameObject& element, Vec2 anchor, Vec2 offset, Vec2 size) {
    RectTransform* rect = element.GetComponent<RectTransform>();
    // Lets an object that was not made by Panel be placed too.
    if (!rect) rect = &element.AddComponent<RectTransform>();
    rect->Place(anchor, offset, size);
    return element;
}

Text& Label(Button& button, const std::string& text, int fontSize) {
    // Searches by the name "Label", so a text that a caller has added under this name is reused,
    // with its text and size overwritten.
    GameObject* object = button.gameObject().Find("Label");
    Text* label = object ? object->GetComponent<Text>() : nullptr;
    if (!label) label = &MakeText(button.gameObject(), "Label");
    label->text = text;
    label->fontSize = fontSize;
    return *label;
}

Button& Icon(Button& button, const std::string& sprite, Color tint) {
    Image* face = button.GetComponent<Image>();
    // The face belongs to the button's own object, not to a child. Icon and Face write the same
    // colour, so the later call wins.
    if (!face) face = &button.gameObject().AddComponent<Image>();
    face->sprite = Sprite::Get(sprite);
    face->color = tint;
    return button;
}

Button& Face(Button& button, Color color) {
    Image* face = button.GetComponent<Image>();
    if (!face) face = &button.gameObject().AddComponent<Image>();
    face->color = color;
    return button;
}

GameObject& MakeModal(GameObject& parent, const std::string& name, Vec2 size, bool active) {
    GameObject& panel = Panel(parent, name, active);
    // The dim picture sits on the panel itself and covers the whole parent, while the box is its
    // first child. Whatever the caller adds to the panel afterwards is therefore drawn over the
    // box.
    panel.AddComponent<ModalPanel>();
    panel.AddComponent<Image>().color = UiColors::Dim;
    Place(MakeImage(panel, "Box"), UiAnchor::Center, {0, 0}, size).color = UiColors::Box;
    return panel;
}

Image& Backing(GameObject& element, Color color) {
    Image* image = element.GetComponent<Image>();
    if (!image) image = &element.AddComponent<Image>();
    image->color = color;
    return *image;
}

InputField& MakeInputField(GameObject& parent, const std::string& name) {
    GameObject& object = Panel(parent, name, true);
    // The picture shares the object with the field, so callers can recolour the backing by asking
    // the field's object for its Image.
    object.AddComponent<Image>();
    return object.AddComponent<InputField>();
}

ScrollRect& MakeScrollView(GameObject& parent, const std::string& name, float contentWidth, float contentHeight) {
    GameObject& view = Panel(parent, name, true);
    view.AddComponent<Image>();
    ScrollRect& scroll = view.AddComponent<ScrollRect>();
    // The nesting is view, viewport, content: the viewport keeps the size of the view, and only
    // the content has a size of its own.
    GameObject& viewport = Panel(view, "Viewport", true);
    viewport.GetComponent<RectTransform>()->Stretch();
    GameObject& content = Panel(viewport, "Content", true);
    auto& rect = *content.GetComponent<RectTransform>();
    // Anchors and pivot all at the top left: the content then keeps the exact size given here
    // whatever the view's size, and position 0, 0 lines up its top left corner with the
    // viewport's.
    rect.anchorMin = rect.anchorMax = rect.pivot = {0, 1};
    rect.sizeDelta = {contentWidth, contentHeight};
    rect.SetAnchoredPosition({0, 0});
    scroll.content = &content;
    return scroll;
}

}  // namespace UiFactory
