// Position, rotation and scale of a GameObject, local to its parent. The
// world values are kept from their last use and marked stale, with those of
// every object below, when a placement changes: reading them costs the same
// however deep the object hangs, and a subtree already stale is not walked
// again.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Math.h"
#include "platform/Object.h"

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

    Vec3 position() const { return World().worldPosition_; }
    Quat rotation() const { return World().worldRotation_; }
    Vec3 lossyScale() const { return World().worldScale_; }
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
    uint64_t version() const { return World().worldVersion_; }

    // The physics world follows what code moves without walking the whole
    // scene: a watched transform is listed each time its world placement goes
    // stale (its own move or an ancestor's), and the watcher takes the list.
    // Watches count, so a collider and a body on one object each hold one.
    void Watch();
    void Unwatch();
    // Hands over what was listed since the last call, each object once (read
    // as empty for objects destroyed since); `into` is cleared first.
    static void TakeWatchedMoves(std::vector<Ref<GameObject>>& into);

  private:
    // Stamps come from one process-wide counter: a sum of per-transform counts
    // could come out equal after a move to another parent.
    void Touch();
    void MarkStale();
    // Brings the world values up to date from the parent's.
    void Refresh() const;
    const Transform& World() const {
        if (stale_) Refresh();
        return *this;
    }
    static inline uint64_t lastStamp_ = 0;
    GameObject& owner_;
    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_ = IdentityRotation();
    Vec3 localScale_{1, 1, 1};
    uint64_t ownVersion_ = 0;
    // A stale transform's subtree is stale too: Refresh of a child refreshes its parent first.
    mutable bool stale_ = true;
    mutable Vec3 worldPosition_{0, 0, 0};
    mutable Quat worldRotation_ = IdentityRotation();
    mutable Vec3 worldScale_{1, 1, 1};
    mutable uint64_t worldVersion_ = 0;
    int watchers_ = 0;
    bool listed_ = false;  // waiting in the watched moves, so it is listed once however often it moves
    void ListMove();
    friend class GameObject;
};
