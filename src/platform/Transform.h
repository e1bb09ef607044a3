// Position, rotation and scale of a GameObject, local to its parent, with the
// world values derived through the parent chain on demand.
#pragma once

#include <cstdint>

#include "platform/Math.h"

class GameObject;

class Transform {
  public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    GameObject& gameObject() const { return owner_; }
    Transform* parent() const;

    const Vec3& localPosition() const { return localPosition_; }
    const Quat& localRotation() const { return localRotation_; }
    const Vec3& localScale() const { return localScale_; }
    void SetLocalPosition(const Vec3& p) {
        localPosition_ = p;
        Touch();
    }
    void SetLocalRotation(const Quat& q) {
        localRotation_ = glm::normalize(q);
        Touch();
    }
    void SetLocalScale(const Vec3& s) {
        localScale_ = s;
        Touch();
    }

    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    void SetPosition(const Vec3& world);
    void SetRotation(const Quat& world);
    void SetPositionAndRotation(const Vec3& world, const Quat& rotation) {
        SetPosition(world);
        SetRotation(rotation);
    }

    Vec3 forward() const { return rotation() * kForward; }
    Vec3 right() const { return rotation() * kRight; }
    Vec3 up() const { return rotation() * kUp; }

    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;
    void Translate(const Vec3& worldDelta) { SetPosition(position() + worldDelta); }
    void Rotate(const Vec3& eulerDegrees);  // about the local axes, like a turn of the object itself

    // Grows on every change of this transform or one of its ancestors'
    // placement, so the physics world can tell a teleport from its own motion.
    uint64_t version() const;

  private:
    // Stamps come from one process-wide counter: a sum of per-transform counts
    // could come out equal after a move to another parent.
    void Touch() { ownVersion_ = ++lastStamp_; }
    static inline uint64_t lastStamp_ = 0;
    GameObject& owner_;
    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_ = IdentityRotation();
    Vec3 localScale_{1, 1, 1};
    uint64_t ownVersion_ = 0;
    friend class GameObject;
};
