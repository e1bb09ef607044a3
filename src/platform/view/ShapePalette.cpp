/*
 * Chooses one colour for a collider through a fixed series of tests in ForCollider, where the
 * first that fits wins. The object's tag comes first, then the trigger flag, then a colour set on
 * its material, then its shape, and last whether a rigidbody moves it. What passes all of these is
 * taken for a building and shaded by name.
 */
#include "platform/view/ShapePalette.h"

#include <functional>
#include <map>
#include <string>

#include "platform/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Renderer.h"

namespace {
// Each alpha is below 1 so that a zone can be seen through; a new entry should keep to that.
const std::map<std::string, Color, std::less<>>& ZoneColors() {
    static const std::map<std::string, Color, std::less<>> colors = {
        {"ParkingPoint", {0.20f, 0.45f, 1.00f, 0.45f}},
        {"Order_Pickup", {0.15f, 0.95f, 0.30f, 0.45f}},
        {"Fail", {1.00f, 0.15f, 0.10f, 0.40f}},
        {"Pickups", {1.00f, 0.80f, 0.10f, 0.80f}},
        {"CheckPoint", {0.10f, 0.95f, 1.00f, 0.50f}},
        {"Getin", {1.00f, 1.00f, 1.00f, 0.35f}},
        {"GetinBike", {1.00f, 1.00f, 1.00f, 0.35f}},
        {"MidCS", {0.75f, 0.40f, 1.00f, 0.30f}},
        {"Mission_Trigger", {0.75f, 0.40f, 1.00f, 0.30f}},
        {"CarChase", {1.00f, 0.50f, 0.10f, 0.30f}},
        {"MainGate", {0.75f, 0.40f, 1.00f, 0.30f}},
    };
    return colors;
}

const std::map<std::string, Color, std::less<>>& ThingColors() {
    static const std::map<std::string, Color, std::less<>> colors = {
        {"Player", {1.00f, 0.35f, 0.10f, 1}},       {"Vehicle", {1.00f, 0.85f, 0.15f, 1}},
        {"Pedestrian", {0.95f, 0.55f, 0.70f, 1}},   {"Prop", {0.35f, 0.33f, 0.28f, 1}},
    };
    return colors;
}

constexpr Color kOtherZone{0.85f, 0.85f, 0.90f, 0.18f};
constexpr Color kBuilding{0.86f, 0.83f, 0.76f, 1};
constexpr Color kMoving{0.55f, 0.75f, 0.95f, 1};

// Neighbouring buildings share a colour otherwise; a small shade per name keeps them apart.
Color Shaded(Color base, const std::string& name) {
    // The remainder runs from 0 to 99, so the shade runs from 0.88 to 1. The same name gets the
    // same shade throughout a run.
    float shade = 0.88f + 0.12f * static_cast<float>(std::hash<std::string>{}(name) % 100) / 99.0f;
    return {base.r * shade, base.g * shade, base.b * shade, base.a};
}

// A slab much wider than it is tall is a floor or a road, not a building.
bool IsFlat(const Collider& collider) {
    const auto* box = dynamic_cast<const BoxCollider*>(&collider);
    if (!box) return false;
    Vec3 extent = box->size * collider.gameObject().transform().lossyScale();
    // A mirrored object has a negative scale, which would otherwise upset the comparison.
    extent = glm::abs(extent);
    // A box of 20 by 0.5 by 8 is flat, as 0.5 is under 0.8; at a height of 1 it is not.
    return extent.y < 0.1f * std::min(extent.x, extent.z);
}

// Null when there is no material or its colour is white, which counts as not chosen. The pointer
// leads into the material, so callers copy the colour.
const Color* AuthoredColor(const GameObject& object) {
    const auto* renderer = object.GetComponent<Renderer>();
    if (!renderer || renderer->materials.empty() || !renderer->materials.front()) return nullptr;
    const Color& color = renderer->materials.front()->color;
    return color == Colors::White ? nullptr : &color;
}
}  // namespace

namespace ShapePalette {

Color ForCollider(const Collider& collider) {
    const GameObject& object = collider.gameObject();
    // Comes before the trigger test, so a trigger with one of these tags takes the solid colour.
    if (auto it = ThingColors().find(object.tag); it != ThingColors().end()) return it->second;
    if (collider.isTrigger) {
        auto it = ZoneColors().find(object.tag);
        return it != ZoneColors().end() ? it->second : kOtherZone;
    }
    // Alpha is set to 1 because solid things are drawn opaque.
    if (const Color* authored = AuthoredColor(object)) return {authored->r, authored->g, authored->b, 1};
    if (dynamic_cast<const MeshCollider*>(&collider) || IsFlat(collider)) return kRoad;
    if (collider.attachedRigidbody()) return kMoving;
    return Shaded(kBuilding, object.name);
}

}  // namespace ShapePalette
