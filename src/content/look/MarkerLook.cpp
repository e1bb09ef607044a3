/*
 * Builds marker models from simple shapes in code and keeps some of them turning. Each look fills
 * a MeshBuilder, then hangs the result under the given object through LookParts::Attach. Moving
 * parts get a child object of their own carrying a Spinner, so the marker itself stays still.
 * Spinner takes its resting place in Start, so the child's local position must be set before that
 * runs.
 */
#include "content/look/MarkerLook.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "content/look/LookParts.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshBuilder.h"

namespace {
// The alpha in `color` gives the transparency, while the glow is the same hue scaled: red 0.75 at
// glow 0.5 emits 0.375.
std::shared_ptr<Material> SeeThrough(const char* name, Color color, float glow) {
    return LookParts::Glowing(name, color, {color.r * glow, color.g * glow, color.b * glow, 1});
}
}  // namespace

void Spinner::Start() { rest_ = transform().localPosition(); }

// Sets rotation and position afresh from the clock, so no error builds up, but any other local
// rotation on the object is overwritten. At 120 degrees a second, t = 4 gives 480, wrapped to 120.
void Spinner::Update() {
    const float t = Time::time();
    transform().SetLocalRotation(glm::angleAxis(glm::radians(std::fmod(t * degreesPerSecond, 360.0f)), kUp));
    transform().SetLocalPosition(rest_ + Vec3(0, std::sin(t * 2.5f) * bob, 0));
}

namespace MarkerLook {

void Coin(GameObject& coin) {
    GameObject& spinning = GameObject::Create("Spinning", &coin);
    spinning.transform().SetLocalPosition({0, 1.0f, 0});
    spinning.AddComponent<Spinner>();
    MeshBuilder mesh("Coin");
    // The right-hand matrix applies first: it centres the 0.12 thick disc on the origin, then the
    // turn stands it on edge so it spins about its middle.
    mesh.Place(glm::rotate(glm::mat4(1), glm::radians(90.0f), kRight) * glm::translate(glm::mat4(1), {0, -0.06f, 0}));
    mesh.Paint({1.0f, 0.80f, 0.20f, 1}).Cylinder({0, 0, 0}, 0.5f, 0.12f, 20);
    // Thicker than the disc by 0.01 at both ends, so the inner circle stands proud of the faces.
    mesh.Paint({0.85f, 0.62f, 0.10f, 1}).Cylinder({0, -0.01f, 0}, 0.32f, 0.14f, 16);
    LookParts::Attach(spinning, "Look", mesh.Build(),
                      LookParts::Glowing("Coin", Colors::White, {0.35f, 0.25f, 0.05f, 1}));
}

void Ring(GameObject& ring, float radius) {
    MeshBuilder mesh("CheckpointRing");
    mesh.Place(glm::rotate(glm::mat4(1), glm::radians(90.0f), kRight));
    mesh.Paint({0.2f, 0.95f, 1.0f, 1}).Ring({0, 0, 0}, radius, 0.22f, 32, 8);
    LookParts::Attach(ring, "Look", mesh.Build(), LookParts::Glowing("Ring", Colors::White, {0.1f, 0.5f, 0.6f, 1}))
        .castShadows = false;
}

void MissionBeacon(GameObject& marker) {
    MeshBuilder beam("Beacon");
    beam.Paint({0.75f, 0.45f, 1.0f, 1}).Cylinder({0, 0, 0}, 1.6f, 24, 16);
    LookParts::Attach(marker, "Beam", beam.Build(), SeeThrough("Beacon", {0.75f, 0.45f, 1.0f, 0.28f}, 0.5f))
        .castShadows = false;
    // At radius 2.2 the ring lies clear of the beam, which is 1.6 in radius.
    GroundRing(marker, {0.75f, 0.45f, 1.0f, 1}, 2.2f);
    GameObject& star = GameObject::Create("Star", &marker);
    star.transform().SetLocalPosition({0, 3.0f, 0});
    star.AddComponent<Spinner>().degreesPerSecond = 90;
    MeshBuilder diamond("Diamond");
    // Place affects only shapes added after it: this cone points up, and the next is flipped to
    // point down, making a diamond 1.6 tall.
    diamond.Paint({1.0f, 0.85f, 0.3f, 1}).Cone({0, 0, 0}, 0.6f, 0, 0.8f, 4).Place(glm::rotate(glm::mat4(1), glm::radians(180.0f), kRight));
    diamond.Cone({0, 0, 0}, 0.6f, 0, 0.8f, 4);
    LookParts::Attach(star, "Look", diamond.Build(), LookParts::Glowing("Star", Colors::White, {0.5f, 0.4f, 0.1f, 1}));
}

void GroundRing(GameObject& marker, Color color, float radius, float ground) {
    MeshBuilder mesh("GroundRing");
    // Flattens before lifting, so the 0.05 of clearance is not scaled down too.
    mesh.Place(glm::translate(glm::mat4(1), {0, 0.05f, 0}) * glm::scale(glm::mat4(1), {1, 0.15f, 1}));
    mesh.Paint(color).Ring({0, 0, 0}, radius, 0.22f, 32, 6);
    GameObject& holder = GameObject::Create("GroundRing", &marker);
    holder.transform().SetLocalPosition({0, ground, 0});
    // The default bob of 0.15 would carry the ring below the ground, as it sits only 0.05 above.
    holder.AddComponent<Spinner>().bob = 0;
    LookParts::Attach(holder, "Look", mesh.Build(),
                      LookParts::Glowing("GroundRing", Colors::White, {color.r * 0.6f, color.g * 0.6f, color.b * 0.6f, 1}))
        .castShadows = false;
}

void FailBarrier(GameObject& zone, const BoxCollider& shape) {
    const Vec3 half = shape.size * 0.5f, c = shape.center;
    // A zone reaching under the street stands its barrier on the street.
    const float street = -zone.transform().position().y;
    // Works in the zone's own space, with the street at world height 0. A box 4 tall centred on a
    // zone at height 1 spans -2 to 2; the street is at -1, so the wall starts there and its 3
    // metres are cut to 2.5.
    const float bottom = std::max(c.y - half.y, street), height = std::min(c.y + half.y - bottom, 2.5f);
    MeshBuilder posts("FailBarrier");
    const Vec3 corners[4] = {{c.x - half.x, bottom, c.z - half.z}, {c.x + half.x, bottom, c.z - half.z},
                             {c.x + half.x, bottom, c.z + half.z}, {c.x - half.x, bottom, c.z + half.z}};
    for (int i = 0; i < 4; ++i) {
        const Vec3 a = corners[i], b = corners[(i + 1) % 4];
        const float length = glm::length(b - a);
        const Vec3 along = (b - a) / std::max(length, 1e-3f);
        // Red and white boards on short posts, a board every two metres.
        for (float s = 0; s < length; s += 2.0f) {
            // Boards are centred on their two-metre step: a 4 metre side has them at 1 and 3, red
            // then white.
            const Vec3 at = a + along * (s + 1.0f);
            posts.Paint({0.3f, 0.3f, 0.3f, 1}).Box(at + Vec3(0, 0.5f, 0), {0.08f, 1.0f, 0.08f});
            const bool red = static_cast<int>(s / 2) % 2 == 0;
            posts.Paint(red ? Color{0.9f, 0.12f, 0.1f, 1} : Color{0.97f, 0.97f, 0.97f, 1});
            // Sides run along x or z, some backwards, so abs keeps the sizes positive. Along x the
            // board is 1.9 by 0.28 by 0.06, leaving a 0.1 gap to the next.
            posts.Box(at + Vec3(0, 0.85f, 0), glm::abs(along) * 1.9f + Vec3(0, 0.28f, 0) + glm::abs(glm::cross(kUp, along)) * 0.06f);
        }
    }
    LookParts::Attach(zone, "Barrier", posts.Build(), LookParts::Painted());
    MeshBuilder wall("FailWall");
    wall.Paint({1, 0.15f, 0.1f, 1});
    for (int i = 0; i < 4; ++i) {
        const Vec3 a = corners[i], b = corners[(i + 1) % 4];
        const Vec3 out = glm::normalize(glm::cross(b - a, kUp));
        // Two quads with opposite winding and normals let the wall be seen from inside the zone as
        // well as outside.
        wall.Quad(a, b, b + Vec3(0, height, 0), a + Vec3(0, height, 0), out);
        wall.Quad(b, a, a + Vec3(0, height, 0), b + Vec3(0, height, 0), -out);
    }
    LookParts::Attach(zone, "Wall", wall.Build(), SeeThrough("FailWall", {1, 0.15f, 0.1f, 0.22f}, 0.3f)).castShadows = false;
}

void Parcel(GameObject& parcel) {
    MeshBuilder box("Parcel");
    box.Paint({0.78f, 0.62f, 0.40f, 1}).Box({0, 0, 0}, {0.45f, 0.09f, 0.45f});
    // The box's top is at 0.045, and this thin patch reaches 0.0485, so the two surfaces don't
    // flicker against each other.
    box.Paint({0.85f, 0.15f, 0.10f, 1}).Box({0, 0.046f, 0}, {0.25f, 0.005f, 0.25f});
    LookParts::Attach(parcel, "Look", box.Build(), LookParts::Painted());
}

void Bag(GameObject& bag) {
    MeshBuilder box("Bag");
    box.Paint({0.85f, 0.15f, 0.10f, 1}).Box({0, 1.2f, -0.3f}, {0.45f, 0.45f, 0.3f});
    // Half sunk into the bag's face at z = -0.15, and 0.025 wider than the bag on both sides.
    box.Paint({0.15f, 0.15f, 0.15f, 1}).Box({0, 1.3f, -0.14f}, {0.5f, 0.05f, 0.05f});
    LookParts::Attach(bag, "Look", box.Build(), LookParts::Painted());
}

}  // namespace MarkerLook
