#include "platform/Transform.h"

#include <algorithm>

#include "platform/GameObject.h"

Transform* Transform::parent() const {
    GameObject* p = owner_.parent();
    return p ? &p->transform() : nullptr;
}

Vec3 Transform::position() const {
    const Transform* p = parent();
    if (!p) return localPosition_;
    return p->position() + p->rotation() * (p->lossyScale() * localPosition_);
}

Quat Transform::rotation() const {
    const Transform* p = parent();
    return p ? glm::normalize(p->rotation() * localRotation_) : localRotation_;
}

Vec3 Transform::lossyScale() const {
    const Transform* p = parent();
    return p ? p->lossyScale() * localScale_ : localScale_;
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

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
    Vec3 s = lossyScale();
    Vec3 unrotated = glm::inverse(rotation()) * (world - position());
    auto safe = [](float v) { return v == 0 ? 1.0f : v; };
    return Vec3(unrotated.x / safe(s.x), unrotated.y / safe(s.y), unrotated.z / safe(s.z));
}

void Transform::Rotate(const Vec3& eulerDegrees) {
    SetLocalRotation(localRotation_ * EulerDegrees(eulerDegrees.x, eulerDegrees.y, eulerDegrees.z));
}

uint64_t Transform::version() const {
    const Transform* p = parent();
    return p ? std::max(ownVersion_, p->version()) : ownVersion_;
}
