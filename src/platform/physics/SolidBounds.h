// Where a solid thing of the physics world may be met: the box the world keeps
// round it, a little larger than its shape, so no ray or overlap outside the
// box can touch it.
#pragma once

#include "platform/Math.h"

class GameObject;

struct SolidBounds {
    Vec3 min{0, 0, 0};
    Vec3 max{0, 0, 0};
    GameObject* object = nullptr;  // the collider's: a body of several parts gives one each, in its bounds
    bool pushed = false;           // the physics moves it (not fixed, not moved by code alone)
};
