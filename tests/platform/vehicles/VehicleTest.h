// Vans and motorbikes on a flat test ground.
#pragma once

#include "../physics/PhysicsTest.h"
#include "platform/vehicles/BikeController.h"
#include "platform/vehicles/CarController.h"

namespace {

// The returned reference is to an object the engine owns; it is dead after GameObject::Destroy or
// Engine::Reset.
inline GameObject& MakeVan(const Vec3& position, const std::string& name = "Van") {
    GameObject& van = GameObject::Create(name);
    van.transform().SetPosition(position);
    auto& shell = van.AddComponent<BoxCollider>();
    shell.size = Vec3(2, 1.2f, 4.5f);
    // Half the height of 1.2, which puts the underside at the object's origin; tests read the
    // origin's y as ground clearance.
    shell.center = Vec3(0, 0.6f, 0);
    Rigidbody& body = van.AddComponent<Rigidbody>();
    body.mass = 1500;
    body.drag = 0.01f;
    van.AddComponent<CarController>();
    return van;
}

inline GameObject& MakeBike(const Vec3& position) {
    GameObject& bike = GameObject::Create("Bike");
    bike.transform().SetPosition(position);
    auto& frame = bike.AddComponent<BoxCollider>();
    frame.size = Vec3(0.4f, 0.7f, 1.8f);
    frame.center = Vec3(0, 0.45f, 0);
    Rigidbody& body = bike.AddComponent<Rigidbody>();
    body.mass = 200;
    body.drag = 0.01f;
    bike.AddComponent<BikeController>();
    return bike;
}

// Heading in the ground plane: 0 along +z, 90 along +x, negative towards -x. It wraps at 180, so a
// turn past half a circle changes sign.
inline float YawDegrees(const Transform& t) {
    Vec3 f = t.forward();
    return glm::degrees(std::atan2(f.x, f.z));
}

}  // namespace
