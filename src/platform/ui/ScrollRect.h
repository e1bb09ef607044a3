// A scrolling view over a content object; positions run from 0 to 1.
#pragma once

#include <algorithm>

#include "platform/Component.h"
#include "platform/GameObject.h"

// Keeps a scroll position as one fraction per axis, starting at 0 across and 1 up; the setters
// ignore the axis flags and leave the content object alone.
class ScrollRect : public Component {
public:
    Ref<GameObject> content;
    bool horizontal = true, vertical = true;

    float horizontalNormalizedPosition() const { return horizontal_; }
    float verticalNormalizedPosition() const { return vertical_; }
    // Out-of-range input lands on the nearer end: 1.3 becomes 1.
    void SetHorizontalNormalizedPosition(float p) { horizontal_ = std::clamp(p, 0.0f, 1.0f); }
    void SetVerticalNormalizedPosition(float p) { vertical_ = std::clamp(p, 0.0f, 1.0f); }

private:
    float horizontal_ = 0, vertical_ = 1;
};
