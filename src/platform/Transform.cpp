/*
 * Works out world placement on demand from the chain of parents, and turns world-space requests
 * into local ones. A change stamps the transform and marks its subtree stale; the next world read
 * pulls values down from the ancestors. Watched transforms also put their objects in one shared
 * list, which TakeWatchedMoves empties.
 */
#include "platform/Transform.h"

#include <algorithm>

#include "platform/GameObject.h"

Transform* Transform::parent() const {
    GameObject* p = owner_.parent();
    return p ? &p->transform() : nullptr;
}

void Transform::Touch() {
    // Stamped even if already stale, since MarkStale then returns at once and the version must
    // still grow.
    ownVersion_ = ++lastStamp_;
    MarkStale();
}

namespace {
std::vector<Ref<GameObject>> watchedMoves;
}  // namespace

// Listing happens only on the step from fresh to stale. After taking the list, a watcher has to
// read the world placement, or the next move goes unlisted.
void Transform::MarkStale() {
    if (stale_) return;
    stale_ = true;
    if (watchers_ > 0) ListMove();
    for (GameObject* child : owner_.children()) child->transform().MarkStale();
}

void Transform::Refresh() const {
    const Transform* p = parent();
    if (!p) {
        worldPosition_ = localPosition_;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
        worldVersion_ = ownVersion_;
    } else {
        const Transform& up = p->World();
        // Scale, then rotate, then shift: under an unrotated parent at x = 10 with scale 2, local
        // x = 1 lands at 12.
        worldPosition_ = up.worldPosition_ + up.worldRotation_ * (up.worldScale_ * localPosition_);
        worldRotation_ = glm::normalize(up.worldRotation_ * localRotation_);
        worldScale_ = up.worldScale_ * localScale_;
        // The newest stamp on the way up wins: own 4 under a parent at 7 gives 7.
        worldVersion_ = std::max(ownVersion_, up.worldVersion_);
    }
    stale_ = false;
}

void Transform::SetPosition(const Vec3& world) {
    const Transform* p = parent();
    if (!p) {
        SetLocalPosition(world);
        return;
    }
    SetLocalPosition(p->InverseTransformPoint(world));
}

void Transform::SetRotation(const Quat& world) {
    const Transform* p = parent();
    SetLocalRotation(p ? glm::inverse(p->rotation()) * world : world);
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
    return position() + rotation() * (lossyScale() * local);
}

// Undoes TransformPoint in reverse order: 12 under that parent gives (12 - 10) / 2 = 1. An axis of
// zero scale is divided by 1, which avoids a division by zero.
Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
    Vec3 s = lossyScale();
    Vec3 unrotated = glm::inverse(rotation()) * (world - position());
    auto safe = [](float v) { return v == 0 ? 1.0f : v; };
    return Vec3(unrotated.x / safe(s.x), unrotated.y / safe(s.y), unrotated.z / safe(s.z));
}

void Transform::Rotate(const Vec3& eulerDegrees) {
    SetLocalRotation(localRotation_ * EulerDegrees(eulerDegrees.x, eulerDegrees.y, eulerDegrees.z));
}

void Transform::ListMove() {
    if (listed_) return;
    listed_ = true;
    watchedMoves.emplace_back(owner_);
}

// Lists the object at once, so the watcher learns its starting placement without waiting for a
// move.
void Transform::Watch() {
    ++watchers_;
    ListMove();
}

void Transform::Unwatch() {
    if (watchers_ > 0) --watchers_;
}

void Transform::TakeWatchedMoves(std::vector<Ref<GameObject>>& into) {
    into.clear();
    into.swap(watchedMoves);
    // Lowering the flag lets the next move list the object again.
    for (const Ref<GameObject>& object : into)
        if (object) object->transform().listed_ = false;
}
