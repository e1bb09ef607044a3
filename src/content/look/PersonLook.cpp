/*
 * Builds a blocky person from painted meshes and swings its limbs every frame. Attach makes the
 * body and four joints, then gives a FigurePose references to them and to the person's Animator
 * and RigBuilder. From then on Update eases those inputs and the figure's own movement into two
 * blends, walking and carrying, and mixes the limb angles from them. Start must record a position
 * before the first Update measures a step.
 */
#include "content/look/PersonLook.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "content/look/LookParts.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/animation/Animator.h"
#include "platform/animation/RigBuilder.h"
#include "platform/render/MeshBuilder.h"

namespace {
// Metres above the figure's origin. The hip height matches the leg, whose sole lies 0.84 + 0.04 +
// 0.045 = 0.925 below its joint, so the feet land at about zero.
constexpr float kHip = 0.92f, kShoulder = 1.42f;
constexpr float kStride = 35;      // degrees each way at a full walk
constexpr float kCarryArms = -75;  // degrees: arms held out in front
constexpr float kWalkingPace = 0.3f;  // metres per second over the ground that counts as walking

// Hangs down from its origin, so turning the joint swings the limb from its top end.
std::shared_ptr<Mesh> Limb(const char* name, Color cloth, Color end, float length, float thick) {
    MeshBuilder mesh(name);
    mesh.Paint(cloth).Box({0, -length / 2, 0}, {thick, length, thick});
    mesh.Paint(end).Box({0, -length - 0.04f, 0.03f}, {thick * 1.05f, 0.09f, thick * 1.4f});
    return mesh.Build();
}

std::shared_ptr<Mesh> Body(const PersonStyle& style, LookParts::Detail detail) {
    const bool full = detail == LookParts::Detail::Full;
    MeshBuilder body(full ? "Body" : "Body far");
    body.Paint(style.trousers).Box({0, kHip + 0.05f, 0}, {0.36f, 0.16f, 0.22f});
    body.Paint(style.shirt).Box({0, (kHip + kShoulder) / 2 + 0.08f, 0}, {0.42f, 0.52f, 0.24f});
    body.Paint(style.skin).Box({0, kShoulder + 0.12f, 0}, {0.1f, 0.1f, 0.1f});
    body.Paint(style.skin).Sphere({0, kShoulder + 0.27f, 0}, 0.13f, full ? 10 : 6, full ? 7 : 4);
    body.Paint(style.hair).Sphere({0, kShoulder + 0.31f, -0.02f}, 0.125f, full ? 10 : 6, full ? 5 : 3);
    if (full) {
        body.Paint({0.1f, 0.1f, 0.1f, 1}).Box({-0.045f, kShoulder + 0.28f, 0.12f}, {0.03f, 0.03f, 0.02f});
        body.Box({0.045f, kShoulder + 0.28f, 0.12f}, {0.03f, 0.03f, 0.02f});
    }
    if (style.cap) {
        body.Paint(style.shirt).Cylinder({0, kShoulder + 0.33f, -0.01f}, 0.14f, 0.08f, full ? 10 : 6);
        body.Box({0, kShoulder + 0.345f, 0.14f}, {0.2f, 0.03f, 0.14f});
    }
    return body.Build();
}

GameObject& Joint(GameObject& parent, const char* name, Vec3 at, std::shared_ptr<Mesh> mesh) {
    GameObject& joint = GameObject::Create(name, &parent);
    joint.transform().SetLocalPosition(at);
    LookParts::Attach(joint, "Look", std::move(mesh), LookParts::Painted());
    return joint;
}

// Closes part of the gap each frame: at rate 8 and 0.02 s it covers 16 %. The clamp lets a frame
// of 0.125 s or longer land on the target instead of overshooting.
float Approach(float value, float target, float rate) {
    return value + (target - value) * std::clamp(rate * Time::deltaTime(), 0.0f, 1.0f);
}

void Turn(GameObject* limb, float degrees) {
    if (limb) limb->transform().SetLocalRotation(glm::angleAxis(glm::radians(degrees), kRight));
}
}  // namespace

// Without this the first Update would measure its step from the zero vector and could take it for
// walking.
void FigurePose::Start() { last_ = transform().position(); }

void FigurePose::Update() {
    const float dt = Time::deltaTime();
    const Vec3 now = transform().position();
    Vec3 moved = now - last_;
    moved.y = 0;
    last_ = now;
    // Tests dt first because it divides. Height is already dropped, so rising or falling isn't
    // walking; at 0.02 s a frame the threshold is a 6 mm step.
    const bool pacing = dt > 0 && glm::length(moved) / dt > kWalkingPace;
    const bool walking = !seated && ((animator && animator->GetBool("isWalking")) || pacing);
    float carry = 0;
    // The strongest active layer decides: weights of 0.4 and 0.7 give 0.7, not their sum.
    if (rig)
        for (size_t i = 0; i < rig->layers.size(); ++i)
            if (rig->layerActive(i)) carry = std::max(carry, std::clamp(rig->layers[i].weight, 0.0f, 1.0f));
    walk_ = Approach(walk_, walking ? 1.0f : 0.0f, 8);
    carry_ = Approach(carry_, carry, 8);
    phase_ += dt * 7.5f * walk_;

    const float swing = std::sin(phase_) * kStride * walk_;
    const float breathe = std::sin(Time::time() * 1.7f) * 2.5f * (1 - walk_);
    // Sits after the blends, so walkBlend and carryBlend stay current while the fixed angles hold
    // the pose.
    if (seated) {
        Turn(leftLeg.get(), -85);
        Turn(rightLeg.get(), -85);
        Turn(leftArm.get(), -55);
        Turn(rightArm.get(), -55);
        return;
    }
    Turn(leftLeg.get(), swing);
    Turn(rightLeg.get(), -swing);
    const float armLeft = -swing * 0.8f + breathe, armRight = swing * 0.8f - breathe;
    // Moves each arm from its walking angle toward the carrying one: at 28 degrees with carry_ at
    // 0.5 it gets 28 + (-75 - 28) * 0.5 = -23.5.
    Turn(leftArm.get(), armLeft + (kCarryArms - armLeft) * carry_);
    Turn(rightArm.get(), armRight + (kCarryArms - armRight) * carry_);
}

namespace PersonLook {

FigurePose& Attach(GameObject& person, const PersonStyle& style, bool seated) {
    GameObject& figure = GameObject::Create("Figure", &person);
    LookParts::Attach(figure, "Body", Body(style, LookParts::Detail::Full), LookParts::Painted()).farMesh =
        Body(style, LookParts::Detail::Far);

    auto& pose = figure.AddComponent<FigurePose>();
    // Looked up once, so these components must be on the person before Attach runs. Update copes
    // with either being empty.
    pose.animator = person.GetComponent<Animator>();
    pose.rig = person.GetComponent<RigBuilder>();
    pose.seated = seated;
    pose.leftArm = &Joint(figure, "LeftArm", {-0.27f, kShoulder, 0}, Limb("Arm", style.shirt, style.skin, 0.58f, 0.11f));
    pose.rightArm = &Joint(figure, "RightArm", {0.27f, kShoulder, 0}, Limb("Arm", style.shirt, style.skin, 0.58f, 0.11f));
    pose.leftLeg = &Joint(figure, "LeftLeg", {-0.1f, kHip, 0}, Limb("Leg", style.trousers, {0.12f, 0.1f, 0.1f, 1}, 0.84f, 0.15f));
    pose.rightLeg = &Joint(figure, "RightLeg", {0.1f, kHip, 0}, Limb("Leg", style.trousers, {0.12f, 0.1f, 0.1f, 1}, 0.84f, 0.15f));
    return pose;
}

PersonStyle Style(int n) {
    static constexpr std::array<PersonStyle, 6> kStyles = {{
        {{0.85f, 0.25f, 0.20f, 1}, {0.18f, 0.20f, 0.30f, 1}, {0.92f, 0.74f, 0.60f, 1}, {0.35f, 0.22f, 0.12f, 1}, false},
        {{0.25f, 0.60f, 0.35f, 1}, {0.40f, 0.32f, 0.25f, 1}, {0.55f, 0.38f, 0.26f, 1}, {0.08f, 0.06f, 0.05f, 1}, false},
        {{0.95f, 0.80f, 0.25f, 1}, {0.25f, 0.28f, 0.45f, 1}, {0.80f, 0.60f, 0.46f, 1}, {0.60f, 0.45f, 0.20f, 1}, false},
        {{0.55f, 0.30f, 0.65f, 1}, {0.15f, 0.15f, 0.18f, 1}, {0.40f, 0.27f, 0.18f, 1}, {0.05f, 0.05f, 0.05f, 1}, false},
        {{0.95f, 0.95f, 0.95f, 1}, {0.30f, 0.45f, 0.70f, 1}, {0.95f, 0.80f, 0.68f, 1}, {0.85f, 0.70f, 0.40f, 1}, false},
        {{0.30f, 0.35f, 0.40f, 1}, {0.55f, 0.50f, 0.42f, 1}, {0.70f, 0.52f, 0.40f, 1}, {0.45f, 0.45f, 0.45f, 1}, false},
    }};
    // Brings a negative n into range as well: -1 % 6 is -1, plus 6 is 5, the last row.
    return kStyles[static_cast<size_t>(((n % 6) + 6) % 6)];
}

}  // namespace PersonLook
