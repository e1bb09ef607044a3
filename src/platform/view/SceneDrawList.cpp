/*
 * Walks the scene's objects once and turns their components into flat records for the renderer.
 * Tell sorts each live component into a Part, and Collect's switch hands it to the matching Add
 * function. Meshes, lights, particles and line strips go straight into the list, while collider
 * shapes, road graphs and routes wait in local vectors until the walk ends. Only then is it known
 * which objects have meshes on or below them, and so which plain shapes and streets may be drawn.
 * Fog and sky are read last from RenderSettings.
 */
#include "platform/view/SceneDrawList.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <set>
#include <unordered_set>
#include <utility>

#include "platform/Engine.h"
#include "platform/minimap/MinimapRoute.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/RenderSettings.h"
#include "platform/roads/RoadNetwork.h"
#include "platform/view/ComponentIsA.h"
#include "platform/view/ShapePalette.h"

namespace {
constexpr float kRouteWidth = 1.6f;
constexpr float kRouteLift = 0.25f;  // above the road, so the street does not cover it
constexpr Color kPlainLine{1.0f, 0.95f, 0.45f, 1};
constexpr Color kClearSky{0.45f, 0.66f, 0.92f, 1};

// Static, because draw records keep a bare pointer to it after AddMesh has returned.
const Material& BlankMaterial() {
    static const Material blank;
    return blank;
}

// Applied right to left: scale, then rotation, then position, all taken as the object's world
// values.
glm::mat4 ObjectMatrix(const GameObject& object) {
    const Transform& t = object.transform();
    return glm::translate(glm::mat4(1), t.position()) * glm::mat4_cast(t.rotation()) *
           glm::scale(glm::mat4(1), t.lossyScale());
}

// Turns the capsule's axis onto y, the axis of the unit capsule.
glm::mat4 CapsuleAxis(int direction) {
    // A capsule is the same both ways along its axis, so only the axis matters here, not the sign
    // of the quarter turn.
    if (direction == CapsuleCollider::X) return glm::rotate(glm::mat4(1), glm::radians(-90.0f), kForward);
    if (direction == CapsuleCollider::Z) return glm::rotate(glm::mat4(1), glm::radians(90.0f), kRight);
    return glm::mat4(1);
}

// Fills `shape` and returns true, or returns false for a collider that gets no plain shape. The
// model matrices count on the unit shapes described at DrawShape::model.
bool Shape(const Collider& collider, DrawShape& shape) {
    // Pedestrians' waypoints and a zone watching them are the city's bookkeeping, not places to show.
    if (collider.isTrigger && (collider.seesZones || collider.gameObject().tag == "Waypoint")) return false;
    // The centre is an offset in the object's own space, so it is turned and scaled along with the
    // object.
    const glm::mat4 base =
        ObjectMatrix(collider.gameObject()) * glm::translate(glm::mat4(1), collider.center);
    if (const auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
        shape.kind = ShapeKind::Box;
        shape.model = base * glm::scale(glm::mat4(1), box->size);
    } else if (const auto* sphere = dynamic_cast<const SphereCollider*>(&collider)) {
        shape.kind = ShapeKind::Sphere;
        shape.model = base * glm::scale(glm::mat4(1), Vec3(sphere->radius));
    } else if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(&collider)) {
        shape.kind = ShapeKind::Capsule;
        // The floor keeps the division by the radius below from dividing by zero.
        const float radius = std::max(capsule->radius, 1e-3f);
        shape.model = base * CapsuleAxis(capsule->direction) * glm::scale(glm::mat4(1), Vec3(radius));
        // The height counts both round ends, and the result is in radii because the model already
        // scales by the radius. Height 2 and radius 0.5 give (1 - 0.5) / 0.5 = 1. A height under
        // two radii gives 0, which leaves a plain ball.
        shape.capsuleHalfLength = std::max(0.0f, capsule->height / 2 - radius) / radius;
    } else if (const auto* mesh = dynamic_cast<const MeshCollider*>(&collider)) {
        if (mesh->triangleCount() == 0) return false;
        shape.kind = ShapeKind::Mesh;
        shape.model = base;
        shape.mesh = mesh;
    } else {
        return false;
    }
    shape.color = ShapePalette::ForCollider(collider);
    // Only the collider's own object is asked here, whereas AddMesh also looks at the objects
    // above.
    shape.player = collider.gameObject().tag == "Player";
    return true;
}

void AddLine(const LineRenderer& line, SceneDrawList& list) {
    // A strip needs two points to have any length.
    if (line.positionCount() < 2) return;
    DrawLine strip;
    for (int i = 0; i < line.positionCount(); ++i) strip.points.push_back(line.GetPosition(i));
    const Color authored = line.sharedMaterial ? line.sharedMaterial->color : Colors::White;
    // White is taken to mean that no colour was chosen, so such a line gets the default yellow.
    strip.color = authored == Colors::White ? kPlainLine : authored;
    strip.color.a = 1;
    // Without a texture the strip's colour says all there is, and the material stays null.
    if (line.sharedMaterial && line.sharedMaterial->mainTexture) strip.material = line.sharedMaterial.get();
    list.lines.push_back(std::move(strip));
}

void AddStreets(const RoadGraph& graph, SceneDrawList& list) {
    // Two lanes of one street draw as one strip.
    std::set<std::pair<int, int>> drawn;
    for (size_t lane = 0; lane < graph.laneCount(); ++lane) {
        const RoadLane& l = graph.lane(static_cast<int>(lane));
        if (!graph.HasNode(l.from) || !graph.HasNode(l.to)) continue;
        // The smaller node goes first, so both directions of a street make the same key.
        if (!drawn.insert({std::min(l.from, l.to), std::max(l.from, l.to)}).second) continue;
        list.streets.push_back({graph.node(l.from).position, graph.node(l.to).position});
    }
}

// What a component gives the picture: told once for each type (ToldOnce), by the same seven
// casts in the same order as each frame's walk once made for every component.
enum class Part : uint8_t { Mesh, Light, Effect, Collider, Line, Route, Roads, None };

// The answer is kept for the type and reused, so it must depend on nothing but the type. State
// that can change, such as enabled or playing, is tested outside, by Live and in the steps that
// follow. The first cast that fits wins.
Part Tell(const Component& component) {
    if (dynamic_cast<const MeshRenderer*>(&component)) return Part::Mesh;
    if (dynamic_cast<const Light*>(&component)) return Part::Light;
    if (dynamic_cast<const ParticleEffect*>(&component)) return Part::Effect;
    if (dynamic_cast<const Collider*>(&component)) return Part::Collider;
    if (dynamic_cast<const LineRenderer*>(&component)) return Part::Line;
    if (dynamic_cast<const MinimapRoute*>(&component)) return Part::Route;
    if (dynamic_cast<const RoadNetwork*>(&component)) return Part::Roads;
    return Part::None;
}

bool Live(const Component& component) { return component.enabled() && !component.destroyRequested(); }

void AddLight(const Light& light, SceneDrawList& list) {
    const Transform& t = light.transform();
    list.lights.push_back({light.type, t.position(), t.forward(), light.color, light.intensity, light.range,
                           light.spotAngle, light.shadows});
}

void AddParticles(const ParticleEffect& effect, SceneDrawList& list) {
    if (!effect.isPlaying()) return;
    list.particles.push_back({effect.look, effect.transform().position(), effect.elapsed(), effect.duration,
                              effect.color, effect.radius, effect.count, effect.aroundView});
}

void AddMesh(const MeshRenderer& renderer, SceneDrawList& list) {
    if (!renderer.mesh || renderer.mesh->indices.empty()) return;
    // Only the first material is used; an empty list or a null first entry falls back to the blank
    // one.
    const Material* material = !renderer.materials.empty() && renderer.materials.front()
                                   ? renderer.materials.front().get()
                                   : &BlankMaterial();
    bool player = false;
    // The tag may sit on any object above, so a part deep inside the player still counts. The
    // climb stops at the first match.
    for (const GameObject* up = &renderer.gameObject(); up && !player; up = up->parent()) player = up->tag == "Player";
    // A far mesh without faces counts as none, or the object would vanish in the distance.
    const Mesh* far = renderer.farMesh && !renderer.farMesh->indices.empty() ? renderer.farMesh.get() : nullptr;
    list.meshes.push_back({renderer.mesh.get(), far, material, ObjectMatrix(renderer.gameObject()),
                           renderer.castShadows, player, renderer.isStatic, renderer.solidLow, renderer.solidHigh});
}
}  // namespace

// The list keeps bare pointers to meshes, materials and mesh colliders and owns none of them, so
// it must be used while the scene still holds them.
SceneDrawList SceneDrawList::Collect() {
    SceneDrawList list;
    std::vector<DrawLine> routes;
    // Every object holding a mesh renderer, and every object above one: their colliders and road
    // graphs have a look of their own and are not drawn. Known only once all objects are seen, so
    // what may be drawn plainly waits for the end of the one walk over them.
    std::unordered_set<const GameObject*> withMeshes;
    // Each shape is kept with its object, so that it can be looked up in withMeshes after the
    // walk.
    std::vector<std::pair<const GameObject*, DrawShape>> shapes;
    std::vector<std::pair<const GameObject*, const RoadNetwork*>> roads;
    for (const auto& object : Engine::Get().objects()) {
        if (!object || object->destroyRequested()) continue;
        const MeshRenderer* held = FirstOf<MeshRenderer>(*object);
        // The climb stops at the first object already in the set, since everything above that one
        // was added with it. This runs before the active test below, so a mesh on an inactive
        // object still keeps the plain shapes of the objects above it from being drawn.
        if (held && held->mesh)
            for (const GameObject* up = object.get(); up && withMeshes.insert(up).second; up = up->parent()) {
            }
        if (!object->activeInHierarchy()) continue;
        for (const auto& component : object->components()) {
            if (!Live(*component)) continue;
            const Component* c = component.get();
            switch (ToldOnce<&Tell>(*c)) {
                case Part::Mesh:
                    AddMesh(*static_cast<const MeshRenderer*>(c), list);
                    break;
                case Part::Light:
                    AddLight(*static_cast<const Light*>(c), list);
                    break;
                case Part::Effect:
                    AddParticles(*static_cast<const ParticleEffect*>(c), list);
                    break;
                case Part::Collider: {
                    DrawShape shape;
                    if (Shape(*static_cast<const Collider*>(c), shape)) shapes.emplace_back(object.get(), shape);
                    break;
                }
                case Part::Line:
                    AddLine(*static_cast<const LineRenderer*>(c), list);
                    break;
                case Part::Route: {
                    const auto& route = *static_cast<const MinimapRoute*>(c);
                    if (!route.visible()) break;
                    // The strip has its own copy of the points, so lifting them leaves the route
                    // itself unchanged.
                    DrawLine strip{route.points(), ShapePalette::kRoute, kRouteWidth};
                    for (Vec3& point : strip.points) point.y += kRouteLift;
                    routes.push_back(std::move(strip));
                    break;
                }
                case Part::Roads:
                    roads.emplace_back(object.get(), static_cast<const RoadNetwork*>(c));
                    break;
                case Part::None:
                    break;
            }
        }
    }
    // Safe to decide only now: a child met late in the walk may have put its parent in the set
    // after the parent's collider was seen.
    for (const auto& [object, shape] : shapes)
        if (!withMeshes.count(object)) list.shapes.push_back(shape);
    for (const auto& [object, network] : roads)
        if (!withMeshes.count(object)) AddStreets(network->graph, list);
    // Routes were held back because the walk can meet them before other lines, and they must come
    // last to lie on top.
    list.lines.insert(list.lines.end(), std::make_move_iterator(routes.begin()),
                      std::make_move_iterator(routes.end()));
    list.fog = RenderSettings::fog();
    list.fogDensity = RenderSettings::fogDensity();
    list.fogColor = RenderSettings::fogColor();
    const auto sky = RenderSettings::skybox();
    list.sky = sky ? sky->color : kClearSky;
    return list;
}
