// Questions asked of the physics world (ray casts, overlap tests) and its
// world-wide settings. Queries see objects moved by code since the last step.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/Math.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/SolidBounds.h"

class Collider;
class GameObject;

class Physics {
  public:
    // The nearest collider on `layerMask` along the ray, up to maxDistance.
    // Trigger zones are passed through unless includeTriggers is set.
    static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                        uint32_t layerMask = LayerMask::kEverything, bool includeTriggers = false);
    // Every enabled collider on `layerMask` that overlaps the sphere, each once.
    // Trigger zones count unless includeTriggers is cleared.
    static std::vector<Collider*> OverlapSphere(const Vec3& center, float radius,
                                                uint32_t layerMask = LayerMask::kEverything,
                                                bool includeTriggers = true);
    // Whether OverlapSphere would find anything, without listing it.
    static bool CheckSphere(const Vec3& center, float radius, uint32_t layerMask = LayerMask::kEverything,
                            bool includeTriggers = true);
    // The bounds of every solid thing (no trigger zone) whose bounds overlap the box, once for each
    // of its colliders on `layerMask`: for code that asks many small questions about one area, so
    // it asks the world once and looks the boxes over itself. `found` is cleared first.
    static void SolidsInBox(const Vec3& min, const Vec3& max, uint32_t layerMask, std::vector<SolidBounds>& found);
    // SolidsInBox's list split in two, for code that keeps the still part between questions: the
    // colliders on no body, which move only when code moves them, and the parts of bodies, less
    // those of the objects in `passOver` (sorted). The bodies are looked over one by one, not the
    // city's fixed colliders round them.
    static void FixedSolidsInBox(const Vec3& min, const Vec3& max, uint32_t layerMask,
                                 std::vector<SolidBounds>& found);
    static void BodySolidsInBox(const Vec3& min, const Vec3& max, uint32_t layerMask,
                                const std::vector<const GameObject*>& passOver, std::vector<SolidBounds>& found);
    // Changes whenever a collider on no body comes, goes, moves or changes shape: while it stays
    // the same, FixedSolidsInBox would list the same. A change of layer leaves it as it is.
    static uint64_t FixedSolidsVersion();

    static Vec3 gravity();
    static void SetGravity(const Vec3& gravity);

    // Bullet objects currently in the world: zero once every collider and body is gone.
    static size_t WorldObjectCount();

    // A run of queries from code that sets no collider or body fields while it
    // runs (the traffic's rays, one per car): the fields of the whole scene are
    // looked over at its first query only, the later ones follow what moved.
    class QueryBatch {
      public:
        QueryBatch();
        ~QueryBatch();
        QueryBatch(const QueryBatch&) = delete;
        QueryBatch& operator=(const QueryBatch&) = delete;
    };
};
