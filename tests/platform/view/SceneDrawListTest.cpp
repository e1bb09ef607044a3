/*
 * Builds small scenes from game objects and components, calls SceneDrawList::Collect and checks
 * what it gathers to be drawn and in which colours. A list is a snapshot: a change to the scene
 * shows only in the next Collect, so the tests change something and collect again. The counts hold
 * only while the scene has nothing in it but what the test made. Colours of colliders come from
 * ShapePalette, which the first test asks directly.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <set>

#include "GameTest.h"
#include "platform/minimap/MinimapRoute.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/RenderSettings.h"
#include "platform/roads/RoadNetwork.h"
#include "platform/view/SceneDrawList.h"
#include "platform/view/ShapePalette.h"

namespace {
// The 1 in w lets the matrix's translation act on the point. The result's w is dropped without a
// divide, which suits model matrices that only move, turn and scale.
Vec3 Apply(const glm::mat4& m, const Vec3& p) { return Vec3(m * glm::vec4(p, 1)); }

void ExpectNear(const Vec3& actual, const Vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// A tuple brings the ordering that std::set needs. It compares the floats exactly, so colours
// count as the same only when all four parts are equal.
std::tuple<float, float, float, float> Key(const Color& c) { return {c.r, c.g, c.b, c.a}; }

// The game's own kinds of component, drawn as what they derive from, or not at all.
class Signboard : public MeshRenderer {};
class Gauge : public Component {};
}  // namespace

class SceneDrawListTest : public GameTest {
  protected:
    // Hands back the collider, from which callers reach the object through gameObject(). The
    // default cube of 2 m is as tall as it is wide, so it does not pass for a flat slab of road.
    BoxCollider& Box(const std::string& name, const std::string& tag, bool trigger, Vec3 size = {2, 2, 2}) {
        GameObject& object = Make(name);
        object.tag = tag;
        auto& box = object.AddComponent<BoxCollider>();
        box.size = size;
        box.isTrigger = trigger;
        return box;
    }
    // The object must exist by that name, as the result of the search is used at once without a
    // check for null.
    static Collider* Find(const std::string& name) {
        return GameObject::FindByPath(name)->GetComponent<Collider>();
    }
};

TEST_F(SceneDrawListTest, EveryKindOfZoneHasItsOwnSeeThroughColourAndSolidThingsAreOpaque) {
    // Each tag also serves as its object's name, which is how Find("Getin") reaches the zone made
    // in this loop further down.
    const std::vector<std::string> zones = {"ParkingPoint", "Order_Pickup", "Fail",
                                            "Pickups",      "CheckPoint",   "Getin"};
    std::set<std::tuple<float, float, float, float>> zoneColours;
    for (const std::string& tag : zones) {
        Color c = ShapePalette::ForCollider(Box(tag, tag, true));
        EXPECT_LT(c.a, 1) << tag;
        zoneColours.insert(Key(c));
    }
    // A set drops duplicates, so two zones of one colour would leave fewer than six entries.
    EXPECT_EQ(zoneColours.size(), zones.size()) << "two kinds of zone look alike";
    EXPECT_EQ(Key(ShapePalette::ForCollider(Box("GetinBike", "GetinBike", true))),
              Key(ShapePalette::ForCollider(*Find("Getin"))))
        << "both get-in zones are white";
    EXPECT_LT(ShapePalette::ForCollider(Box("Something", "Untagged", true)).a, 1);

    const Color player = ShapePalette::ForCollider(Box("Van", "Player", false));
    const Color traffic = ShapePalette::ForCollider(Box("Car", "Vehicle", false));
    const Color building = ShapePalette::ForCollider(Box("Block", "Untagged", false, {30, 12, 30}));
    // Only 0.2 m thick over 40 by 12 m, against the building's height of 12 m: the shape decides
    // here, as both carry the tag Untagged.
    const Color road = ShapePalette::ForCollider(Box("Street", "Untagged", false, {40, 0.2f, 12}));
    for (const Color& c : {player, traffic, building, road}) EXPECT_EQ(c.a, 1);
    EXPECT_EQ(Key(road), Key(ShapePalette::kRoad)) << "a flat slab is ground, not a building";
    std::set<std::tuple<float, float, float, float>> solids = {Key(player), Key(traffic), Key(building),
                                                               Key(road)};
    EXPECT_EQ(solids.size(), 4u);
    // A trigger tagged as the player is still the player, drawn bright and solid.
    EXPECT_EQ(Key(ShapePalette::ForCollider(Box("Rider", "Player", true))), Key(player));
}

TEST_F(SceneDrawListTest, ShapesStandWhereTheirCollidersAreInTheWorld) {
    GameObject& parent = Make("Parent");
    parent.transform().SetPosition({10, 0, 0});
    parent.transform().SetLocalScale({2, 2, 2});
    GameObject& child = Make("Crate", &parent);
    child.transform().SetLocalPosition({0, 1, 0});
    auto& box = child.AddComponent<BoxCollider>();
    box.size = {1, 2, 3};
    // The centre and size are in the crate's own space, so the parent's scale of 2 acts on both
    // and on the child's offset: the top lies at 2 * (1 + 0.5 + 1) = 5.
    box.center = {0, 0.5f, 0};

    GameObject& pole = Make("Pole");
    pole.transform().SetPosition({0, 0, 5});
    auto& capsule = pole.AddComponent<CapsuleCollider>();
    capsule.radius = 0.5f;
    capsule.height = 4;
    // The shape's model has the capsule standing along its own y, so lying along x has to come
    // from a turn in the matrix.
    capsule.direction = CapsuleCollider::X;

    Make("Ball").AddComponent<SphereCollider>().radius = 3;
    // Has a collider but no triangles, so it must not take a place in the list; the checks below
    // go by position.
    Make("EmptyMesh").AddComponent<MeshCollider>();

    SceneDrawList list = SceneDrawList::Collect();
    // Shapes come in the order their objects were made: crate, pole, ball. The count stops the
    // test first if one is missing, before the indexing below.
    ASSERT_EQ(list.shapes.size(), 3u) << "a mesh with no triangles draws nothing";
    const DrawShape& crate = list.shapes[0];
    EXPECT_EQ(crate.kind, ShapeKind::Box);
    // The unit cube's top corner: parent at x 10 scaled twice, child 1 up, centre 0.5 up, half of 1x2x3.
    ExpectNear(Apply(crate.model, {0.5f, 0.5f, 0.5f}), {10 + 1, 2 * (1 + 0.5f + 1), 2 * 1.5f});

    const DrawShape& capsuleShape = list.shapes[1];
    EXPECT_EQ(capsuleShape.kind, ShapeKind::Capsule);
    // Lying along x: the end of its straight side is 2 - 0.5 from the middle.
    ExpectNear(Apply(capsuleShape.model, {0, capsuleShape.capsuleHalfLength, 0}), {1.5f, 0, 5});
    ExpectNear(Apply(capsuleShape.model, {0, 0, 1}), {0, 0, 5.5f});  // of radius 0.5

    EXPECT_EQ(list.shapes[2].kind, ShapeKind::Sphere);
    EXPECT_FALSE(crate.player);
    // Changes the scene after the first Collect, so the tag shows only in a new list; the old one
    // is still used for the ball below.
    pole.tag = "Player";
    EXPECT_TRUE(SceneDrawList::Collect().shapes[1].player)
        << "the player's shapes are marked to show through walls";
    // The model stretches a sphere of radius 1, so its top at y 1 lands at the collider's radius
    // of 3.
    ExpectNear(Apply(list.shapes[2].model, {0, 1, 0}), {0, 3, 0});
}

TEST_F(SceneDrawListTest, OnlyActiveEnabledThingsAreDrawn) {
    // Three ways to be hidden follow: the object is inactive, the component is disabled, or a
    // parent is inactive while the child itself is still on.
    Box("Hidden", "Untagged", false).gameObject().SetActive(false);
    Box("Off", "Untagged", false).SetEnabled(false);
    GameObject& parent = Make("Folder");
    Make("Inside", &parent).AddComponent<SphereCollider>();
    parent.SetActive(false);
    auto& line = Make("Line").AddComponent<LineRenderer>();
    line.SetPositionCount(3);
    line.SetEnabled(false);
    // A strip needs two points, so this one shows nothing although it is enabled.
    Make("Dot").AddComponent<LineRenderer>().SetPositionCount(1);

    SceneDrawList list = SceneDrawList::Collect();
    EXPECT_TRUE(list.shapes.empty());
    EXPECT_TRUE(list.lines.empty()) << "a disabled strip, and one of a single point, show nothing";

    line.SetEnabled(true);
    // Point 0 is not set and stays at the origin, which is why the expected strip starts at 0,0,0.
    line.SetPosition(1, {5, 0, 0});
    line.SetPosition(2, {5, 0, 5});
    line.sharedMaterial = std::make_shared<Material>();
    // The alpha of 0.2 is there to be ignored: the line must come out with an alpha of 1.
    line.sharedMaterial->color = {0, 0, 1, 0.2f};
    list = SceneDrawList::Collect();
    ASSERT_EQ(list.lines.size(), 1u);
    EXPECT_EQ(list.lines[0].points, (std::vector<Vec3>{{0, 0, 0}, {5, 0, 0}, {5, 0, 5}}));
    EXPECT_EQ(list.lines[0].color, (Color{0, 0, 1, 1})) << "the material's colour, drawn solid";
}

TEST_F(SceneDrawListTest, StreetsOnceEachAndTheRouteOnTopOnlyWhileShown) {
    GameObject& city = Make("City");
    auto& roads = city.AddComponent<RoadNetwork>();
    // Three corners of a square joined by two streets, so a strip for each direction of travel
    // would make four and not two.
    int a = roads.graph.AddNode({0, 0, 0}), b = roads.graph.AddNode({40, 0, 0}),
        c = roads.graph.AddNode({40, 0, 40});
    roads.graph.AddStreet(a, b);
    roads.graph.AddStreet(b, c);
    auto& route = Make("Route").AddComponent<MinimapRoute>();
    route.roads = &roads;
    route.SetStart(Vec3(0, 0, 0));
    route.SetDestination(Vec3(40, 0, 40));
    // An ordinary line that stays in the list throughout: the count is 1 without the route and 2
    // with it.
    auto& arrows = Make("Arrows").AddComponent<LineRenderer>();
    arrows.SetPositionCount(2);

    SceneDrawList list = SceneDrawList::Collect();
    EXPECT_EQ(list.streets.size(), 2u) << "each two-way street is one strip";
    ASSERT_EQ(list.lines.size(), 1u) << "the route is not shown yet";

    route.StartCalculatingAndShowing();
    // The route is checked only after a step has run since it was started.
    Step();
    ASSERT_TRUE(route.visible());
    list = SceneDrawList::Collect();
    ASSERT_EQ(list.lines.size(), 2u);
    // The route comes after the ordinary lines, so that it is drawn on top of them; the last entry
    // is therefore the route and not the arrows.
    const DrawLine& shown = list.lines.back();
    EXPECT_EQ(shown.color, ShapePalette::kRoute);
    ASSERT_EQ(shown.points.size(), route.points().size());
    EXPECT_GT(shown.points.front().y, route.points().front().y)
        << "lifted off the street so it stays visible";

    route.StopAndHide();
    // No step is needed for the route to go: only the arrows are left at once.
    EXPECT_EQ(SceneDrawList::Collect().lines.size(), 1u);
}

TEST_F(SceneDrawListTest, FogComesFromTheSceneSettings) {
    // Expects fog to be off at the start of the test, before anything sets it. The settings are
    // reached through static calls and belong to no object in the scene.
    EXPECT_FALSE(SceneDrawList::Collect().fog);
    RenderSettings::SetFog(true);
    RenderSettings::SetFogDensity(0.02f);
    RenderSettings::SetFogColor({0.5f, 0.5f, 0.6f, 1});
    SceneDrawList list = SceneDrawList::Collect();
    EXPECT_TRUE(list.fog);
    EXPECT_FLOAT_EQ(list.fogDensity, 0.02f);
    EXPECT_EQ(list.fogColor, (Color{0.5f, 0.5f, 0.6f, 1}));
}

TEST_F(SceneDrawListTest, AThingWithAMeshIsDrawnByItAloneAndItsCollidersAreNot) {
    // A mesh of the test's own, copied from what the builder returns, so that its address can be
    // compared with the one in the list.
    auto mesh = std::make_shared<Mesh>(*MeshBuilder().Box({0, 0, 0}, {1, 1, 1}).Build());
    // A van: its box collider on the root, its body mesh on a child.
    GameObject& van = Box("Van", "Player", false).gameObject();
    van.transform().SetPosition({5, 0, 0});
    GameObject& body = Make("Body", &van);
    auto& renderer = body.AddComponent<MeshRenderer>();
    // The mesh is on a child and the collider on the root, and still the mesh stands in for the
    // root's box.
    renderer.mesh = mesh;
    // A zone under the van has no mesh of its own: it is still drawn.
    GameObject& zone = Make("Getin", &van);
    zone.tag = "Getin";
    zone.AddComponent<BoxCollider>().isTrigger = true;
    // A mesh renderer with nothing to draw hides nothing.
    Box("Crate", "Untagged", false).gameObject().AddComponent<MeshRenderer>();

    SceneDrawList list = SceneDrawList::Collect();
    ASSERT_EQ(list.meshes.size(), 1u);
    // The list holds a plain pointer and does not own the mesh, so the mesh must outlive the
    // list's use.
    EXPECT_EQ(list.meshes[0].mesh, mesh.get());
    ASSERT_NE(list.meshes[0].material, nullptr) << "a blank material stands in";
    // Only the van's root is tagged Player; the body takes the mark from its parent.
    EXPECT_TRUE(list.meshes[0].player) << "a part of the player shows through walls";
    ExpectNear(Apply(list.meshes[0].model, {0, 0, 0}), {5, 0, 0});
    std::set<std::string> drawn;
    for (const DrawShape& shape : list.shapes) drawn.insert(shape.color.a < 1 ? "zone" : "solid");
    // Two shapes that give two different words must be one see-through zone and one solid crate.
    EXPECT_EQ(list.shapes.size(), 2u) << "the zone and the crate, not the van's box";
    EXPECT_EQ(drawn, (std::set<std::string>{"zone", "solid"}));

    renderer.SetEnabled(false);
    EXPECT_TRUE(SceneDrawList::Collect().meshes.empty());
}

TEST_F(SceneDrawListTest, LightsShineOnlyWhileOnAndParticlesOnlyWhilePlaying) {
    GameObject& lamp = Make("Lamp");
    lamp.transform().SetPosition({1, 5, 2});
    auto& light = lamp.AddComponent<Light>();
    light.type = LightType::Point;
    light.range = 12;
    auto& rain = Make("Rain").AddComponent<ParticleEffect>();
    rain.look = ParticleLook::Rain;
    // Long enough that the effect cannot run out during the 30 steps below.
    rain.duration = 100;
    rain.Stop();  // it started as it was added

    SceneDrawList list = SceneDrawList::Collect();
    ASSERT_EQ(list.lights.size(), 1u);
    EXPECT_EQ(list.lights[0].position, Vec3(1, 5, 2));
    EXPECT_EQ(list.lights[0].range, 12);
    EXPECT_TRUE(list.particles.empty()) << "not started";
    rain.Play();
    // Thirty steps come to half a second, so a step is a sixtieth. The tolerance of 0.02 below is
    // a little over one step.
    Step(30);
    list = SceneDrawList::Collect();
    ASSERT_EQ(list.particles.size(), 1u);
    EXPECT_EQ(list.particles[0].look, ParticleLook::Rain);
    EXPECT_NEAR(list.particles[0].elapsed, 0.5f, 0.02f);
    light.SetEnabled(false);
    rain.Stop();
    list = SceneDrawList::Collect();
    EXPECT_TRUE(list.lights.empty());
    EXPECT_TRUE(list.particles.empty());
}

TEST_F(SceneDrawListTest, TheSkyIsTheSkyboxColourOrAClearBlue) {
    // Has to be read before SetSkybox, as it stands for a scene with no skybox material.
    const Color clear = SceneDrawList::Collect().sky;
    EXPECT_GT(clear.b, clear.r) << "blue without a skybox";
    auto night = std::make_shared<Material>("Night");
    night->color = {0.03f, 0.05f, 0.13f, 1};
    RenderSettings::SetSkybox(night);
    EXPECT_EQ(SceneDrawList::Collect().sky, night->color);
}

TEST_F(SceneDrawListTest, ACityWithItsOwnStreetMeshesIsNotDrawnAsPlainStrips) {
    GameObject& city = Make("City");
    auto& roads = city.AddComponent<RoadNetwork>();
    // C++ leaves open which of the two nodes is added first, but either way it is one street and
    // one strip.
    roads.graph.AddStreet(roads.graph.AddNode({0, 0, 0}), roads.graph.AddNode({40, 0, 0}));
    EXPECT_EQ(SceneDrawList::Collect().streets.size(), 1u);
    // The quad hangs on a child of the object with the road network. It covers the same 40 m, so
    // the plain strip must go.
    Make("Road", &city).AddComponent<MeshRenderer>().mesh = MeshBuilder().Quad({0, 0, -3}, {40, 0, -3}, {40, 0, 3}, {0, 0, 3}, kUp).Build();
    EXPECT_TRUE(SceneDrawList::Collect().streets.empty());
}

TEST_F(SceneDrawListTest, EachComponentIsDrawnAsWhatItIsFrameAfterFrame) {
    auto mesh = std::make_shared<Mesh>(*MeshBuilder().Box({0, 0, 0}, {1, 1, 1}).Build());
    GameObject& shop = Box("Shop", "Untagged", false).gameObject();
    // A gauge is not drawn. It sits between the box and the sign so that the sign is neither the
    // first nor the second component of the shop.
    shop.AddComponent<Gauge>();
    shop.AddComponent<Signboard>().mesh = mesh;  // after two others, it still stands for the shop's box
    Make("Kiosk").AddComponent<MeshRenderer>().mesh = mesh;
    Box("Crate", "Untagged", false);
    Make("Lamp").AddComponent<Light>();
    Make("Meter").AddComponent<Gauge>();

    // Nothing changes between the two passes, so a differing count would mean that one Collect had
    // left something behind for the next.
    for (int frame = 0; frame < 2; ++frame) {
        const SceneDrawList list = SceneDrawList::Collect();
        // The sign and the kiosk. The shop's box gives way to its sign, and the gauges add to no
        // list.
        EXPECT_EQ(list.meshes.size(), 2u) << "frame " << frame;
        EXPECT_EQ(list.shapes.size(), 1u) << "frame " << frame << ": the crate's box only";
        EXPECT_EQ(list.lights.size(), 1u) << "frame " << frame;
    }
}
