// Conversions between our vector types and Bullet's. Platform sources only.
#pragma once

#include <LinearMath/btTransform.h>

#include "platform/Math.h"

// Copies vectors, rotations and placements component by component between our types and Bullet's,
// with no change of axes or units.
inline btVector3 ToBullet(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
inline Vec3 FromBullet(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBullet(const Quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
// Quat takes w first, Bullet takes it last.
inline Quat FromBullet(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform ToBullet(const Vec3& position, const Quat& rotation) {
    return btTransform(ToBullet(rotation), ToBullet(position));
}
