/*
 * Zoom and pan are worked out each frame from the total time and the scale and position recorded
 * at start, so they do not drift; only rotation builds up frame by frame.
 */
#include "ambience/BackgroundMotion.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Time.h"

void BackgroundMotion::Start() {
    initialScale_ = transform().localScale();
    startPosition_ = transform().localPosition();
}

void BackgroundMotion::Update() {
    const float t = Time::time();
    // With no zoom there is no wave to follow (and its period would be zero): the scale stays.
    if (zoomAmount > 0) {
        const float period = 2 * zoomAmount;
        // With the defaults the period is 0.2: at 0.75 seconds r is 0.15 and z is 0.05, on the way
        // back down from 0.1.
        const float r = std::clamp(t * zoomSpeed - std::floor(t * zoomSpeed / period) * period, 0.0f, period);
        const float z = zoomAmount - std::abs(r - zoomAmount);
        transform().SetLocalScale(initialScale_ + Vec3(z, z, z));
    }
    if (enablePan)
        transform().SetLocalPosition(startPosition_ +
                                     Vec3(std::sin(t * panSpeed.x) * 10, std::cos(t * panSpeed.y) * 10, 0));
    if (enableRotation) transform().Rotate(Vec3(0, 0, rotationSpeed * Time::deltaTime()));
}
