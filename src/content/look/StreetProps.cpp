/*
 * Adds street furniture to meshes under construction and lays it out along a stretch of road.
 * Along works out the positions and calls Lamp, Tree and Bench twice for each item, once for the
 * full mesh and once for the far one, with the same base so both agree. Every choice that varies
 * comes from Hash and the seed, not from a running random state.
 */
#include "content/look/StreetProps.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/Light.h"

namespace {
constexpr float kLampHeight = 5.6f;
constexpr float kLampSpacing = 14;

// Unsigned arithmetic wraps by definition, so negative inputs are fine. The low 16 bits are scaled
// to 0..1, both ends included.
float Hash(int a, int b) {
    uint32_t n = static_cast<uint32_t>(a) * 2654435761U ^ static_cast<uint32_t>(b) * 40503U;
    n = (n ^ (n >> 15U)) * 2246822519U;
    return static_cast<float>((n ^ (n >> 13U)) & 0xffffU) / 65535.0f;
}

// Turns +z onto `facing` about the vertical.
glm::mat4 Facing(Vec3 base, Vec3 facing) {
    // The rotation applies first, about the item's own origin, and then the move. A facing of (1,
    // 0, 0) gives atan2(1, 0), a quarter turn from +z to +x.
    return glm::translate(glm::mat4(1), base) * glm::rotate(glm::mat4(1), std::atan2(facing.x, facing.z), kUp);
}
}  // namespace

namespace StreetProps {

void Lamp(MeshBuilder& mesh, Vec3 base, Vec3 towardRoad, Detail detail) {
    const bool full = detail == Detail::Full;
    mesh.Place(Facing(base, towardRoad));
    mesh.Paint({0.22f, 0.24f, 0.26f, 1});
    mesh.Cylinder({0, 0, 0}, 0.1f, kLampHeight, full ? 8 : 4);
    mesh.Box({0, kLampHeight, 0.6f}, {0.08f, 0.08f, 1.3f});
    mesh.Box({0, kLampHeight - 0.1f, 1.2f}, {0.35f, 0.15f, 0.5f});
    mesh.Paint({1.0f, 0.95f, 0.75f, 1});
    mesh.Box({0, kLampHeight - 0.2f, 1.2f}, {0.28f, 0.05f, 0.42f});
    // Put back so that shapes added later to the shared mesh don't inherit this lamp's placement.
    mesh.Place(glm::mat4(1));
}

void Tree(MeshBuilder& mesh, Vec3 base, float size, Detail detail) {
    // Odd counts of sides far off keep the round parts inside the full ones' outline.
    const bool full = detail == Detail::Full;
    mesh.Place(glm::translate(glm::mat4(1), base) * glm::scale(glm::mat4(1), Vec3(size)));
    mesh.Paint({0.40f, 0.27f, 0.16f, 1});
    // The trunk ends at 2.4, inside the crown, which reaches down to 3.3 - 1.5 = 1.8.
    mesh.Cone({0, 0, 0}, 0.18f, 0.12f, 2.4f, full ? 7 : 5);
    mesh.Paint({0.22f + 0.1f * size, 0.48f, 0.20f, 1});
    if (full)
        mesh.Sphere({0, 3.3f, 0}, 1.5f, 9, 6);
    else
        mesh.Sphere({0, 3.3f, 0}, 1.5f, 7, 5);
    mesh.Paint({0.18f, 0.42f + 0.05f * size, 0.17f, 1});
    if (full)
        mesh.Sphere({0.6f, 3.9f, 0.3f}, 1.0f, 8, 5);
    else
        mesh.Sphere({0.6f, 3.9f, 0.3f}, 1.0f, 5, 3);
    mesh.Place(glm::mat4(1));
}

void Bench(MeshBuilder& mesh, Vec3 base, Vec3 facing, Detail detail) {
    mesh.Place(Facing(base, facing));
    mesh.Paint({0.55f, 0.36f, 0.20f, 1});
    mesh.Box({0, 0.45f, 0}, {1.6f, 0.08f, 0.45f});
    mesh.Box({0, 0.8f, -0.22f}, {1.6f, 0.35f, 0.06f});
    if (detail == Detail::Full) {
        mesh.Paint({0.2f, 0.2f, 0.22f, 1});
        for (float x : {-0.7f, 0.7f}) mesh.Box({x, 0.22f, 0}, {0.08f, 0.45f, 0.4f});
    }
    mesh.Place(glm::mat4(1));
}

void Along(MeshBuilder& mesh, MeshBuilder& far, GameObject& lights, Vec3 from, Vec3 to, float carriage, float width,
           int seed) {
    // The two ends must differ, since a zero vector can't be normalized.
    const Vec3 along = glm::normalize(to - from);
    const Vec3 side = glm::cross(kUp, along);
    const float length = glm::length(to - from);
    // Both are distances from the centre line. With a carriage of 6 and a width of 10, lamps stand
    // at 3.45 and trees at 4, halfway between 3 and 5.
    const float kerb = carriage / 2 + 0.45f, middle = (carriage + width) / 4;
    // A 50 m stretch gets 3 lamps, at 1/6, 1/2 and 5/6 of its length; one shorter than 14 m still
    // gets 1.
    const int lamps = std::max(1, static_cast<int>(length / kLampSpacing));
    for (int i = 0; i < lamps; ++i) {
        const float s = i % 2 ? 1.0f : -1.0f;
        const Vec3 base = from + along * (length * (static_cast<float>(i) + 0.5f) / static_cast<float>(lamps)) +
                          side * s * kerb + Vec3(0, 0.15f, 0);
        Lamp(mesh, base, -side * s);
        Lamp(far, base, -side * s, Detail::Far);
        GameObject& lamp = GameObject::Create("Lamp", &lights);
        // Follows the lamp head 1.2 m out over the road and sits just under its glowing panel,
        // whose lower face is at 5.375 m.
        lamp.transform().SetPosition(base - side * s * 1.2f + Vec3(0, kLampHeight - 0.3f, 0));
        auto& light = lamp.AddComponent<Light>();
        light.type = LightType::Point;
        light.range = 16;
        light.intensity = 1.2f;
        light.color = {1.0f, 0.82f, 0.55f, 1};
    }
    for (float s : {-1.0f, 1.0f}) {
        // Each draw has its own second key, so changing one leaves the others as they were. Trees
        // fall between 0.25 and 0.75 of the length, clear of the bench at 0.15.
        const float at = 0.25f + 0.5f * Hash(seed, s > 0 ? 1 : 2);
        const Vec3 base = from + along * (length * at) + side * s * middle + Vec3(0, 0.15f, 0);
        const float size = 0.8f + 0.4f * Hash(seed, s > 0 ? 3 : 4);
        Tree(mesh, base, size);
        Tree(far, base, size, Detail::Far);
    }
    if (Hash(seed, 5) < 0.5f) {
        const Vec3 base = from + along * (length * 0.15f) + side * middle * 1.1f + Vec3(0, 0.15f, 0);
        Bench(mesh, base, -side);
        Bench(far, base, -side, Detail::Far);
    }
}

std::shared_ptr<Mesh> Pole() {
    MeshBuilder mesh("Pole");
    for (int band = 0; band < 4; ++band) {
        mesh.Paint(band % 2 ? Color{0.95f, 0.95f, 0.95f, 1} : Color{0.85f, 0.15f, 0.12f, 1});
        mesh.Cylinder({0, 0.5f * static_cast<float>(band), 0}, 0.12f, 0.5f, 8);
    }
    mesh.Paint({0.2f, 0.2f, 0.2f, 1});
    mesh.Cylinder({0, 0, 0}, 0.2f, 0.08f, 10);
    return mesh.Build();
}

}  // namespace StreetProps
