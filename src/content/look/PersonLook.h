// People as simple jointed figures: hips, body, head, two arms from the
// shoulders and two legs from the hips, each limb its own object so a pose can
// turn it. FigurePose moves them every frame from what the game says: walking
// (the Animator's "isWalking", or the figure's own pace over the ground),
// standing idle, carrying (any active rig layer, by its weight) or seated.
#pragma once

#include <array>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"

class Animator;
class GameObject;
class RigBuilder;
class Transform;

struct PersonStyle {
    Color shirt{0.20f, 0.45f, 0.80f, 1};
    Color trousers{0.20f, 0.22f, 0.28f, 1};
    Color skin{0.87f, 0.68f, 0.54f, 1};
    Color hair{0.20f, 0.14f, 0.10f, 1};
    bool cap = false;  // a delivery rider's cap in the shirt's colour
};

class FigurePose : public Component {
  public:
    Ref<Animator> animator;
    Ref<RigBuilder> rig;
    Ref<GameObject> leftArm, rightArm, leftLeg, rightLeg;
    bool seated = false;

    void Start() override;
    void Update() override;
    float walkBlend() const { return walk_; }
    float carryBlend() const { return carry_; }

  private:
    Vec3 last_{0};
    float phase_ = 0;
    float walk_ = 0;
    float carry_ = 0;
};

namespace PersonLook {
// Builds the figure under `person`, its feet at the person's origin; the pose
// reads the Animator and RigBuilder on `person` when it has them.
FigurePose& Attach(GameObject& person, const PersonStyle& style, bool seated = false);
// The same figures every run: one of a handful of looks for the n-th person.
PersonStyle Style(int n);
}  // namespace PersonLook
