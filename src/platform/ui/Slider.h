// A value picked between a minimum and a maximum.
#pragma once

#include <algorithm>

#include "platform/Component.h"
#include "platform/ui/EventList.h"

class Slider : public Component {
public:
    float minValue = 0, maxValue = 1;
    EventList<float> onValueChanged;

    float value() const { return value_; }
    void SetValue(float v) {
        float clamped = std::clamp(v, minValue, maxValue);
        if (clamped == value_) return;
        value_ = clamped;
        onValueChanged.Invoke(value_);
    }
    // Sets the value without telling the listeners (used when restoring a saved setting).
    void SetValueWithoutNotify(float v) { value_ = std::clamp(v, minValue, maxValue); }

private:
    float value_ = 0;
};
