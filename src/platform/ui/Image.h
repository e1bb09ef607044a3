// A picture on screen, with a fill amount for bars and rings.
#pragma once

#include <algorithm>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/ui/Sprite.h"

class Image : public Component {
public:
    // How a part fill shows: a bar growing from the left or the bottom, or a
    // ring closing clockwise from the top (a countdown).
    enum class FillMethod { Horizontal, Vertical, Radial };

    const Sprite* sprite = nullptr;
    Color color = Colors::White;
    FillMethod fillMethod = FillMethod::Horizontal;

    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.0f, 1.0f); }

private:
    float fillAmount_ = 1.0f;
};
