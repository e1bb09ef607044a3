// A small synthetic world for physics tests: a ground slab, boxes, zones, and
// a component that writes down every trigger and contact hook it receives.
#pragma once

#include <string>
#include <vector>

#include "GameTest.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"

// Kept to the including test file: other suites have recorders of their own.
namespace {

class PhysicsHookRecorder : public Component {
  public:
    std::vector<std::string> calls;  // "enter Zone", "exit Zone", "hit Ground"
    std::vector<Collision> collisions;

    void OnTriggerEnter(Collider& other) override { calls.push_back("enter " + other.gameObject().name); }
    void OnTriggerExit(Collider& other) override { calls.push_back("exit " + other.gameObject().name); }
    void OnCollisionEnter(const Collision& collision) override {
        calls.push_back("hit " + collision.gameObject->name);
        collisions.push_back(collision);
    }
};

inline GameObject& MakeBox(const std::string& name, const Vec3& position, const Vec3& size,
                           GameObject* parent = nullptr) {
    GameObject& box = GameObject::Create(name, parent);
    box.transform().SetPosition(position);
    box.AddComponent<BoxCollider>().size = size;
    return box;
}

// Top face at y = 0.
inline GameObject& MakeGround() { return MakeBox("Ground", Vec3(0, -0.5f, 0), Vec3(400, 1, 400)); }

inline GameObject& MakeZone(const std::string& name, const Vec3& position, const Vec3& size) {
    GameObject& zone = MakeBox(name, position, size);
    zone.GetComponent<BoxCollider>()->isTrigger = true;
    return zone;
}

inline Rigidbody& AddBody(GameObject& object, bool gravity = true) {
    Rigidbody& body = object.AddComponent<Rigidbody>();
    body.useGravity = gravity;
    return body;
}

// Frames of exactly one fixed step each.
inline void PhysicsStep(int steps = 1) {
    for (int i = 0; i < steps; ++i) Engine::Get().Step(0.02f);
}

}  // namespace

using PhysicsTest = GameTest;
