// One physics step of a busy street: 50 traffic cars on ray-cast wheels and the
// player's van driving through a block of city. Goal: under 2 ms a step on one core.
#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicles/CarController.h"

namespace {

constexpr float kStep = 0.02f;

GameObject& Block(const Vec3& position, const Vec3& size) {
    GameObject& block = GameObject::Create("Block");
    block.transform().SetPosition(position);
    block.AddComponent<BoxCollider>().size = size;
    return block;
}

CarController& Car(const Vec3& position, float headingDegrees) {
    GameObject& car = GameObject::Create("Car");
    car.transform().SetPositionAndRotation(position, EulerDegrees(0, headingDegrees, 0));
    auto& shell = car.AddComponent<BoxCollider>();
    shell.size = Vec3(1.8f, 1.3f, 4.2f);
    shell.center = Vec3(0, 0.65f, 0);
    Rigidbody& body = car.AddComponent<Rigidbody>();
    body.mass = 1300;
    body.drag = 0.01f;
    CarController& controller = car.AddComponent<CarController>();
    controller.StartEngine();
    controller.SetCanControl(true);
    return controller;
}

// Ground, a 6 by 5 grid of blocks, and the cars in both lanes of the seven
// north-south streets between and beside them.
std::vector<CarController*> BuildCity(int trafficCars) {
    Block(Vec3(0, -0.5f, 0), Vec3(400, 1, 400));
    for (int x = 0; x < 6; ++x)
        for (int z = 0; z < 5; ++z) Block(Vec3(-75 + x * 30.0f, 6, -60 + z * 30.0f), Vec3(16, 12, 16));
    std::vector<CarController*> cars;
    for (int i = 0; i < trafficCars; ++i) {
        float street = -90 + (i % 7) * 30.0f;
        bool north = (i / 7) % 2 == 0;
        float z = -90 + (i / 14) * 40.0f;
        cars.push_back(&Car(Vec3(street + (north ? 3 : -3), 0.8f, north ? z : -z), north ? 0 : 180));
    }
    cars.push_back(&Car(Vec3(-60 + 3, 0.8f, 20), 0));  // the player's van
    return cars;
}

void BM_PhysicsStepBusyStreet(benchmark::State& state) {
    Log::SetEcho(false);
    Engine::Reset();
    std::vector<CarController*> cars = BuildCity(static_cast<int>(state.range(0)));
    std::vector<Vec3> spawns;
    for (CarController* car : cars) spawns.push_back(car->transform().position());
    int step = 0;
    auto drive = [&] {
        ++step;
        for (size_t i = 0; i < cars.size(); ++i) {
            Transform& t = cars[i]->transform();
            Vec3 p = t.position();
            // Traffic that leaves the city comes back in at its spawn, as the traffic system recycles cars.
            if (std::abs(p.x) > 120 || std::abs(p.z) > 110 || p.y < -2) {
                t.SetPositionAndRotation(spawns[i], t.rotation());
                cars[i]->GetComponent<Rigidbody>()->SetVelocity(Vec3(0));
            }
            cars[i]->SetThrottle(0.5f);
            cars[i]->SetSteer(0.03f * std::sin(step * 0.05f + static_cast<float>(i)));
        }
    };
    for (int i = 0; i < 100; ++i) {
        drive();
        Engine::Get().Step(kStep);
    }
    for (auto _ : state) {
        drive();
        Engine::Get().Step(kStep);
    }
    // Shows the street really moves: parked or fallen cars would make a cheap step.
    double speedSum = 0;
    int grounded = 0;
    for (CarController* car : cars) {
        speedSum += car->speed();
        grounded += car->grounded() ? 1 : 0;
    }
    state.counters["bodies"] = static_cast<double>(cars.size());
    state.counters["mean_kmh"] = speedSum / static_cast<double>(cars.size());
    state.counters["on_wheels"] = grounded;
    Engine::Reset();
}
BENCHMARK(BM_PhysicsStepBusyStreet)->Arg(50)->Unit(benchmark::kMicrosecond);

// The queries traffic and the bike's reset ask between steps: each one first
// brings the world up to date, so its cost grows with the scene.
void BM_RaycastDownInBusyStreet(benchmark::State& state) {
    Log::SetEcho(false);
    Engine::Reset();
    BuildCity(50);
    for (int i = 0; i < 50; ++i) Engine::Get().Step(kStep);
    int ray = 0;
    for (auto _ : state) {
        RaycastHit hit;
        float x = -100 + static_cast<float>(ray++ % 200);
        benchmark::DoNotOptimize(Physics::Raycast(Vec3(x, 20, 3), Vec3(0, -1, 0), 30, hit));
    }
    Engine::Reset();
}
BENCHMARK(BM_RaycastDownInBusyStreet)->Unit(benchmark::kMicrosecond);

}  // namespace
