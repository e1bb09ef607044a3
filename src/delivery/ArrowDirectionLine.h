// A textured arrow strip drawn in the world between two points, its texture
// scrolling from start to end so the arrows seem to flow toward the target.
#pragma once

#include <memory>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"

class ArrowDirectionLine : public Component {
  public:
    Ref<GameObject> pointA, pointB;
    float textureScrollSpeed = 2;
    float textureTiling = 1;
    float yOffset = 0.1f;

    void Awake() override;
    void LateUpdate() override;

    void DrawArrow(const Vec3& fromPosition, const Vec3& toPosition);
    void DrawArrow(GameObject* from, GameObject* to);
    void DisableArrow();

  private:
    void Draw(const Vec3& start, const Vec3& end);
    void SetShown(bool shown);

    Ref<LineRenderer> lineRenderer;
    std::shared_ptr<Material> lineMaterial;
    float textureOffset = 0;
    Vec3 customStart{0}, customEnd{0};
    bool useCustomPositions = false;
};
