// The loose copy of a street pole: inactive until a hit knocks it over, then a
// body that flies off, and gone again 6 seconds later.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Routine.h"

class Collider;
class Rigidbody;

class ReusableStreetPole : public Component {
  public:
    void Awake() override;
    void Activate(const Vec3& force, const Vec3& torque);

  private:
    Routine PutAway();

    Ref<Rigidbody> body_;
    Ref<Collider> collider_;
};
