/*
 * Stretches a two-point line between its ends and slides the texture along it. DrawArrow picks the
 * mode, fixed positions or two live objects, and LateUpdate redraws in that mode every frame.
 * Awake supplies the renderer and the material that Draw relies on.
 */
#include "delivery/ArrowDirectionLine.h"

#include <glm/geometric.hpp>

#include "platform/Log.h"
#include "platform/Time.h"

void ArrowDirectionLine::Awake() {
    LineRenderer* line = GetComponent<LineRenderer>();
    if (!line) {
        Log::Warning("Arrow strip '" + gameObject().name + "' has no line renderer; it gets a blank one");
        line = &gameObject().AddComponent<LineRenderer>();
    }
    line->SetPositionCount(2);
    lineRenderer = line;
    lineMaterial = line->material();
}

void ArrowDirectionLine::LateUpdate() {
    if (!lineRenderer) return;
    if (useCustomPositions) {
        Draw(customStart, customEnd);
        return;
    }
    if (!pointA || !pointB) {
        // Nothing in LateUpdate turns the strip back on, so a lost point hides it until the next
        // DrawArrow.
        lineRenderer->SetEnabled(false);
        return;
    }
    Draw(pointA->transform().position(), pointB->transform().position());
}

void ArrowDirectionLine::Draw(const Vec3& start, const Vec3& end) {
    Vec3 lift(0, yOffset, 0);
    lineRenderer->SetPosition(0, start + lift);
    lineRenderer->SetPosition(1, end + lift);
    // The repeat count grows with the length so the arrows keep their size: 10 units at a tiling
    // of 1 give 10 repeats.
    lineMaterial->mainTextureScale = Vec2(glm::distance(start, end) * textureTiling, 1);
    textureOffset -= Time::deltaTime() * textureScrollSpeed;
    lineMaterial->mainTextureOffset = Vec2(textureOffset, 0);
}

void ArrowDirectionLine::DrawArrow(const Vec3& fromPosition, const Vec3& toPosition) {
    customStart = fromPosition;
    customEnd = toPosition;
    useCustomPositions = true;
    SetShown(true);
}

void ArrowDirectionLine::DrawArrow(GameObject* from, GameObject* to) {
    if (!from || !to) return;
    pointA = from;
    pointB = to;
    useCustomPositions = false;
    SetShown(true);
}

void ArrowDirectionLine::DisableArrow() {
    useCustomPositions = false;
    SetShown(false);
}

void ArrowDirectionLine::SetShown(bool shown) {
    if (lineRenderer) lineRenderer->SetEnabled(shown);
}
