#include "platform/view/HudLayout.h"

#include <glm/geometric.hpp>

#include "platform/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace {
template <class T>
const T* Live(const GameObject& object) {
    const T* component = object.GetComponent<T>();
    return component && component->enabled() ? component : nullptr;
}

bool Visible(const GameObject& object) { return object.activeInHierarchy() && !object.destroyRequested(); }

bool IsCanvas(const GameObject& object) {
    return object.GetComponent<RectTransform>() &&
           (!object.parent() || !object.parent()->GetComponent<RectTransform>());
}

void CollectLabel(const GameObject& object, std::string& label) {
    for (const GameObject* child : object.children()) {
        if (!Visible(*child)) continue;
        if (const Text* text = Live<Text>(*child); text && !text->text.empty())
            label += (label.empty() ? "" : " ") + text->text;
        CollectLabel(*child, label);
    }
}

class Walk {
  public:
    Walk(const GameObject& canvas, HudLayout::FillMemory& filled)
        : origin_(canvas.transform().position()), filled_(filled) {}

    void Elements(const GameObject& object, HudPanel& panel) {
        if (!Visible(object)) return;
        const Vec2 at = Position(object);
        if (const Button* button = Live<Button>(object)) {
            HudElement element;
            element.kind = HudElement::Kind::Button;
            CollectLabel(object, element.label);
            if (element.label.empty()) element.label = object.name;
            element.button = const_cast<Button*>(button);
            element.pressable = button->CanPress();
            element.position = at;
            Add(panel, std::move(element));
            return;  // its texts are its label
        }
        if (const Slider* slider = Live<Slider>(object)) {
            HudElement element;
            element.kind = HudElement::Kind::Slider;
            element.label = object.name;
            element.slider = const_cast<Slider*>(slider);
            element.value = slider->value();
            element.minValue = slider->minValue;
            element.maxValue = slider->maxValue;
            element.position = at;
            Add(panel, std::move(element));
            return;
        }
        if (const InputField* field = Live<InputField>(object)) {
            HudElement element;
            element.kind = HudElement::Kind::Field;
            element.label = object.name;
            element.field = const_cast<InputField*>(field);
            element.text = field->text();
            element.position = at;
            Add(panel, std::move(element));
            return;
        }
        if (const Text* text = Live<Text>(object); text && !text->text.empty()) {
            HudElement element;
            element.label = text->text;
            element.color = text->color;
            element.position = at;
            Add(panel, std::move(element));
        } else if (const Image* image = Live<Image>(object);
                   image && object.children().empty() && Filled(*image)) {
            HudElement element;
            element.kind = HudElement::Kind::Bar;
            element.label = object.name;
            element.color = image->color;
            element.fill = image->fillAmount();
            element.position = at;
            Add(panel, std::move(element));
        }
        for (const GameObject* child : object.children()) Elements(*child, panel);
    }

  private:
    bool Filled(const Image& image) {
        const ObjectTable::Handle handle = image.handle();
        const uint64_t key = uint64_t(handle.index) << 32 | handle.generation;
        if (image.fillAmount() < 1) filled_.insert(key);
        return filled_.count(key) > 0;
    }
    Vec2 Position(const GameObject& object) const {
        const Vec3 offset = object.transform().position() - origin_;
        return {offset.x, offset.y};
    }
    static void Add(HudPanel& panel, HudElement element) {
        element.placed = glm::length(element.position) > 1e-3f;
        panel.elements.push_back(std::move(element));
    }

    Vec3 origin_;
    HudLayout::FillMemory& filled_;
};
}  // namespace

HudLayout HudLayout::Collect(FillMemory& filled) {
    HudLayout layout;
    for (const auto& object : Engine::Get().objects()) {
        if (!object || !Visible(*object) || !IsCanvas(*object)) continue;
        if (layout.canvasSize == Vec2(0, 0))
            layout.canvasSize = object->GetComponent<RectTransform>()->sizeDelta;
        Walk walk(*object, filled);
        // Elements straight on the canvas make a panel of the canvas's own name.
        HudPanel loose;
        loose.name = object->name;
        loose.object = object.get();
        for (GameObject* child : object->children()) {
            if (!Visible(*child)) continue;
            bool isPanel = !Live<Button>(*child) && !Live<Text>(*child) && !Live<Slider>(*child) &&
                           !Live<InputField>(*child) && !child->children().empty();
            if (!isPanel) {
                walk.Elements(*child, loose);
                continue;
            }
            HudPanel panel;
            panel.name = child->name;
            panel.object = child;
            walk.Elements(*child, panel);
            if (!panel.elements.empty()) layout.panels.push_back(std::move(panel));
        }
        if (!loose.elements.empty()) layout.panels.insert(layout.panels.begin(), std::move(loose));
    }
    return layout;
}
