// Screen placement of a UI element. The object's Transform holds the position
// in screen units; the anchored position is its local x and y.
#pragma once

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"

class RectTransform : public Component {
public:
    Vec2 sizeDelta{100, 100};

    Vec2 anchoredPosition() const {
        const Vec3& p = transform().localPosition();
        return {p.x, p.y};
    }
    void SetAnchoredPosition(const Vec2& p) {
        Vec3 local = transform().localPosition();
        transform().SetLocalPosition({p.x, p.y, local.z});
    }
    Vec3 position() const { return transform().position(); }
    void SetPosition(const Vec3& p) { transform().SetPosition(p); }
};
