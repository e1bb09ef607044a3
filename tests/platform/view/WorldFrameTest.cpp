/*
 * Builds small scenes of boxes, lights and particle effects, plans one frame of each and checks
 * what the plan holds: which things are drawn and in what order, how they are lit and shadowed,
 * and what sky, fog and weather do. The helpers add objects to the scene, and Plan collects the
 * scene afresh before planning, so a change made between two plans shows in the second. Draws are
 * told apart by the name of their material, which Crate sets to the name of the object. Expected
 * results follow from distances to the eye, so moving the default view or a crate can change what
 * a test means.
 */
#include <gtest/gtest.h>

#include "GameTest.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Light.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/RenderSettings.h"
#include "platform/view/SceneDrawList.h"
#include "platform/view/SkyCells.h"
#include "platform/view/WorldFrame.h"

namespace {
const ViewPose kView{{0, 10, -20}, {0, 0, 0}};  // looking along +z, down at the origin
constexpr float kAspect = 16.0f / 9.0f;
}  // namespace

class WorldFrameTest : public GameTest {
  protected:
    // The material carries the object's name, which is what Names reads back. An alpha below 1
    // puts the crate in the blended list instead of the opaque one. The renderer is returned so
    // that a test can mark it static, turn it or give it other meshes; left alone, the crate
    // counts as a moving thing.
    MeshRenderer& Crate(const std::string& name, Vec3 at, float alpha = 1, std::shared_ptr<Mesh> mesh = nullptr) {
        GameObject& object = Make(name);
        object.transform().SetPosition(at);
        auto& renderer = object.AddComponent<MeshRenderer>();
        renderer.mesh = mesh ? mesh : crate;
        auto material = std::make_shared<Material>(name);
        material->color.a = alpha;
        renderer.materials.push_back(material);
        return renderer;
    }
    // Position and tilt are the same for each lamp. The 60 degree tilt makes a directional light
    // shine downwards, which the shadow tests need; a test that cares where a point light hangs
    // moves it afterwards.
    Light& Lamp(const std::string& name, LightType type, float intensity, bool shadows = false) {
        GameObject& object = Make(name);
        object.transform().SetPosition({2, 5, 2});
        object.transform().SetRotation(EulerDegrees(60, 20, 0));
        auto& light = object.AddComponent<Light>();
        light.type = type;
        light.intensity = intensity;
        light.shadows = shadows;
        return light;
    }
    ParticleEffect& Shower(ParticleLook look) {
        auto& effect = Make("Shower").AddComponent<ParticleEffect>();
        effect.look = look;
        // Long enough that no test outlasts the shower, so it ends only when Stop is called.
        effect.duration = 1e6f;
        effect.count = 400;
        // Makes the drops fall round the viewed place, so the object needs no position of its own.
        effect.aroundView = true;
        effect.Play();
        return effect;
    }
    // Choice 3 is the highest quality used here and 0 the lowest. Time is passed in, not read from
    // a clock, so two plans of an unchanged scene can be compared at chosen moments.
    WorldFrame Plan(int choice = 3, float time = 1, const ViewPose& view = kView) {
        list = SceneDrawList::Collect();
        return WorldFrame::Plan(list, view, kAspect, RenderQuality::ForChoice(choice), time);
    }
    // Keeps the order of the list, so comparing the result checks the drawing order as well as
    // what is drawn.
    static std::vector<std::string> Names(const std::vector<const DrawMesh*>& draws) {
        std::vector<std::string> names;
        for (const DrawMesh* d : draws) names.push_back(d->material->name);
        return names;
    }

    // The box is given by its centre and full size, so a crate placed at y = 1 reaches from the
    // ground at 0 up to 2.
    std::shared_ptr<Mesh> crate = MeshBuilder().Box({0, 0, 0}, {2, 2, 2}).Build();
    // Kept on the fixture because a frame's draw lists are plain pointers to draws and the frame
    // outlives the call to Plan. The next Plan replaces the list, so read a frame's draw lists
    // before planning again.
    SceneDrawList list;
};

// Near and Far are in sight. Behind lies at z = -60, at the back of an eye at z = -20; Beyond is
// past the drawing reach, and Aside is 300 m to the side but only 40 m ahead. Glass goes farthest
// first because each pane is blended over what is already drawn behind it.
TEST_F(WorldFrameTest, OnlyWhatIsInSightIsDrawnNearestFirstAndGlassFarthestFirst) {
    Crate("Near", {0, 1, 5});
    Crate("Far", {3, 1, 60});
    Crate("Behind", {0, 1, -60});
    Crate("Beyond", {0, 1, 1000});
    Crate("Aside", {300, 1, 20});
    Crate("GlassNear", {-2, 1, 10}, 0.5f);
    Crate("GlassFar", {-2, 1, 40}, 0.5f);
    const WorldFrame frame = Plan();
    EXPECT_EQ(Names(frame.opaque), (std::vector<std::string>{"Near", "Far"}));
    EXPECT_EQ(Names(frame.blended), (std::vector<std::string>{"GlassFar", "GlassNear"}));
    // The lowest choice draws less far: 60 m is still in, beyond its reach is not.
    Crate("Distant", {0, 1, 200});
    // Distant is about 220 m from the eye. Choice 3 reaches it, giving Near, Far and Distant;
    // choice 0 keeps only the first two. The glass is in the other list and does not count.
    EXPECT_EQ(Plan(3).opaque.size(), 3u);
    EXPECT_EQ(Plan(0).opaque.size(), 2u);
}

TEST_F(WorldFrameTest, TheFlatGroundIsDrawnAfterWhatStandsOnItAndItsPaintBeforeTheRoad) {
    // Only 0.04 m thick, so lying down it counts as flat ground. Road and Paint share it and
    // differ in height by 0.03 m.
    const auto slab = MeshBuilder().Box({0, 0, 0}, {30, 0.04f, 30}).Build();
    Crate("Road", {0, 0, 8}, 1, slab);
    Crate("Paint", {0, 0.03f, 8}, 1, slab);
    Crate("Kerb", {0, 0.15f, 8}, 1, MeshBuilder().Box({0, 0, 0}, {30, 0.3f, 2}).Build());
    Crate("Crate", {0, 1, 40});
    Crate("Near", {0, 1, 5});
    // A slab stood on its edge is a wall, not ground.
    Crate("Wall", {4, 0.5f, 20}, 1, slab).transform().SetRotation(EulerDegrees(90, 0, 0));
    // The kerb stands 0.3 m tall and the wall on its edge: both are drawn with what stands, by distance.
    const WorldFrame frame = Plan();
    // Among the standing things the order allows for size, not just the centre. The centre of the
    // kerb is about 29.7 m from the eye and that of Near about 26.6 m, yet the 30 m wide kerb
    // comes first. Paint goes before Road because it lies on top of it.
    EXPECT_EQ(Names(frame.opaque), (std::vector<std::string>{"Kerb", "Wall", "Near", "Crate", "Paint", "Road"}));
    // Only the paint and the road read the ground's light map.
    EXPECT_EQ(frame.groundFrom, 4u);
}

// The scene is planned with no light, then with a directional light that casts shadows, then with
// a second one that does not. The first kind is taken as the sun and the second as a lightning
// flash.
TEST_F(WorldFrameTest, TheSunCastsShadowsWhereItShinesAndTheLightningFlashes) {
    Crate("Here", {0, 1, 0});
    Crate("FarAway", {500, 1, 500});
    WorldFrame noSun = Plan();
    EXPECT_FALSE(noSun.sun);
    EXPECT_EQ(noSun.shadowMapSize, 0);
    EXPECT_TRUE(noSun.movingCasters.empty());

    Light& sun = Lamp("Sun", LightType::Directional, 0.9f, true);
    WorldFrame day = Plan();
    EXPECT_TRUE(day.sun);
    EXPECT_LT(day.sunDirection.y, 0) << "the light travels down";
    EXPECT_EQ(day.shadowMapSize, RenderQuality::ForChoice(3).shadowMapSize);
    EXPECT_EQ(Names(day.movingCasters), (std::vector<std::string>{"Here"})) << "only near the view";
    EXPECT_TRUE(day.staticCasters.empty());
    EXPECT_EQ(Plan(0).shadowMapSize, 0) << "the lowest choice has no shadow map";
    EXPECT_EQ(day.flash, 0);

    Lamp("Flash", LightType::Directional, 4);
    EXPECT_GT(Plan().flash, 0);
    // The flash is still lit here, so this also shows that a directional light without shadows is
    // not taken for the sun.
    sun.SetEnabled(false);
    EXPECT_FALSE(Plan().sun);
}

// Moving and static things are shadowed in different ways: the static Block goes into the list for
// the shadow map, while Van is flattened onto the street by a matrix.
TEST_F(WorldFrameTest, AMovingThingsShadowLiesFlatOnTheStreetAlongTheSunlight) {
    Crate("Van", {0, 1, 0});
    Crate("Block", {6, 1, 0}).isStatic = true;
    // Near the viewed place but behind the eye, where its shadow cannot be seen; in sight but too far.
    Crate("VanBehind", {0, 1, -45});
    Crate("VanFar", {0, 1, 70});
    Light& sun = Lamp("Sun", LightType::Directional, 0.9f, true);
    const WorldFrame day = Plan();
    EXPECT_EQ(Names(day.movingCasters), (std::vector<std::string>{"Van"}));
    EXPECT_EQ(Names(day.staticCasters), (std::vector<std::string>{"Block"}));

    // A point on the top of the van, which spans 0 to 2 in height and -1 to 1 to each side.
    const Vec3 roof(0.5f, 2, -0.5f);
    // Dropping w without dividing by it is right only because the sun's rays are parallel, which
    // leaves w at 1.
    const Vec3 flat = Vec3(day.flatten * glm::vec4(roof, 1));
    const float plane = flat.y;
    EXPECT_GT(plane, 0.15f) << "above the pavements";
    EXPECT_LT(plane, 0.25f);
    const Vec3 along = glm::normalize(flat - roof);
    // The dot product of two unit vectors is 1 when they point the same way; 0.999 allows under 3
    // degrees between them.
    EXPECT_GT(glm::dot(along, day.sunDirection), 0.999f) << "the roof's shadow lies down the sunlight";
    // A point already on the plane must stay where it is; if it moved, shadows would slide away
    // from where they belong.
    const Vec3 onPlane(3, plane, 4);
    EXPECT_LT(glm::length(Vec3(day.flatten * glm::vec4(onPlane, 1)) - onPlane), 1e-4f);


    // The shade keeps the sky's share of the light: less of it under a stronger sun.
    for (float channel : {day.flatShade.r, day.flatShade.g, day.flatShade.b}) {
        EXPECT_GT(channel, 0.1f);
        EXPECT_LT(channel, 0.9f);
    }
    sun.intensity = 2;
    EXPECT_LT(Plan().flatShade.g, day.flatShade.g);
    sun.shadows = false;
    EXPECT_TRUE(Plan().movingCasters.empty()) << "no sun shadows, no flat ones";
}

// West and East span about 180 m and fit in one map. Adding Outskirts at x = 400 stretches the
// city to nearly 500 m, and from then on the map covers just the surroundings of the view.
TEST_F(WorldFrameTest, TheStillCitysShadowMapLiesOverAllOfItWhileItFitsAndFollowsTheViewOnceItDoesNot) {
    Lamp("Sun", LightType::Directional, 0.9f, true);
    Crate("West", {-90, 1, 0}).isStatic = true;
    Crate("East", {90, 1, 30}).isStatic = true;
    // The ground reaches far beyond the city, but casts nothing.
    Crate("Ground", {0, 0, 0}, 1, MeshBuilder().Box({0, 0, 0}, {900, 0.04f, 900}).Build()).isStatic = true;
    // Across the map, x and y run from -1 to 1. Depth is not checked, and no divide by w is needed
    // since the rays of the sun are parallel.
    auto inMap = [](const WorldFrame& frame, const Vec3& at) {
        const Vec3 place = Vec3(frame.shadowViewProjection * glm::vec4(at, 1));
        return std::max(std::abs(place.x), std::abs(place.y)) < 1;
    };
    const WorldFrame here = Plan();
    EXPECT_EQ(Names(here.staticCasters), (std::vector<std::string>{"West", "East"}));
    EXPECT_TRUE(inMap(here, {-90, 2, 0}));
    EXPECT_TRUE(inMap(here, {90, 2, 30}));
    EXPECT_EQ(Plan(3, 1, {{80, 10, 10}, {80, 0, 30}}).shadowKey, here.shadowKey)
        << "moving about a city that fits does not draw the map again";

    Crate("Outskirts", {400, 1, 0}).isStatic = true;
    const WorldFrame wide = Plan();
    EXPECT_EQ(Names(wide.staticCasters), (std::vector<std::string>{"West", "East"})) << "only round the view";
    const WorldFrame wideThere = Plan(3, 1, {{400, 10, -30}, {400, 0, -10}});
    EXPECT_EQ(Names(wideThere.staticCasters), (std::vector<std::string>{"Outskirts"}));
    EXPECT_TRUE(inMap(wideThere, {400, 2, 0}));
    // The key stands for the contents of the map: an equal key means the drawn map can be kept, a
    // different one that it must be drawn again. If it stayed the same here, the shadows of West
    // and East would be used round Outskirts.
    EXPECT_NE(wide.shadowKey, wideThere.shadowKey);
}

TEST_F(WorldFrameTest, TheHorizonLiesWhereALevelLookFarAheadMeetsTheView) {
    // Looking a little down the street from behind a rider: above the middle of the view, where a far
    // point at eye height lies.
    const WorldFrame down = Plan(3, 1, {{0, 3, -10}, {0, 1.5f, 10}});
    // The point is at the height of the eye and 5000 m ahead, so it lies almost on the horizon.
    // Dividing by w gives its height in the view, from -1 at the bottom edge to 1 at the top,
    // which is also the scale of horizonHeight.
    const glm::vec4 far = down.viewProjection * glm::vec4(0, 3, 5000, 1);
    EXPECT_NEAR(down.horizonHeight, far.y / far.w, 1e-3f);
    EXPECT_GT(down.horizonHeight, 0.1f);
    EXPECT_LT(down.horizonHeight, 1);
    EXPECT_LT(Plan(3, 1, {{0, 2, 0}, {0, 6, 20}}).horizonHeight, 0) << "looking up, it is low in the view";
    EXPECT_GT(Plan(3, 1, {{0, 40, 0}, {0, 0, 1}}).horizonHeight, 1) << "looking nearly straight down, out of sight";
}

// The same lamp is planned under a dark sky and again under a bright one with a sun. Its glow must
// be there in the first and gone in the second.
TEST_F(WorldFrameTest, NightIsDarkAndItsLampsGlowWhileDaylightHidesThem) {
    Crate("Here", {0, 1, 0});
    Lamp("StreetLamp", LightType::Point, 1.2f).range = 16;
    auto sky = std::make_shared<Material>("Night");
    sky->color = {0.03f, 0.05f, 0.13f, 1};
    RenderSettings::SetSkybox(sky);
    const WorldFrame night = Plan();
    EXPECT_GT(night.darkness, 0.9f);
    EXPECT_FALSE(night.glows.empty());

    // The skybox material is recoloured in place and not set again.
    sky->color = {0.40f, 0.62f, 0.92f, 1};
    Lamp("Sun", LightType::Directional, 0.9f, true);
    const WorldFrame day = Plan();
    EXPECT_EQ(day.darkness, 0);
    EXPECT_TRUE(day.glows.empty());
    auto brightness = [](const Color& c) { return c.r + c.g + c.b; };
    // The day's sky and sun together are weighed against the night's sky alone, as the night scene
    // has no sun.
    EXPECT_GT(brightness(day.skyAmbient) + brightness(day.sunColor), 3 * brightness(night.skyAmbient))
        << "night is lit by far less";
}

TEST_F(WorldFrameTest, RainWetsTheStreetsAndSnowLiesOnlyInTheirOwnWeather) {
    struct Case {
        ParticleLook look;
        float wet, snow;
    };
    for (const Case& c : {Case{ParticleLook::Rain, 1, 0}, Case{ParticleLook::Snow, 0, 1}}) {
        ParticleEffect& shower = Shower(c.look);
        WorldFrame frame = Plan();
        EXPECT_EQ(frame.wet, c.wet);
        EXPECT_EQ(frame.snow, c.snow);
        // Each particle is two triangles of three vertices, so 400 drops give 2400 vertices.
        // Choice 1 draws half of the drops, which gives 1200.
        EXPECT_EQ(frame.particles.size(), 400u * 6) << "two triangles a drop or flake";
        // Drops fall round the viewed place, whatever the effect's own position.
        for (const EffectVertex& v : frame.particles) {
            EXPECT_LT(std::abs(v.position.x - kView.target.x), 25);
            EXPECT_LT(std::abs(v.position.z - kView.target.z), 25);
        }
        EXPECT_EQ(Plan(1).particles.size(), 200u * 6) << "a lower choice draws a share";
        // The next pass adds a shower of its own, so this one has to end here or rain would still
        // be falling in the snow case.
        shower.Stop();
        frame = Plan();
        EXPECT_TRUE(frame.particles.empty());
        EXPECT_EQ(frame.wet, 0);
    }
}

// The scene is not stepped between the two plans, so the fall must come from the time handed to
// Plan, here 0.05 s apart.
TEST_F(WorldFrameTest, RainFallsAsTimeGoesOn) {
    Shower(ParticleLook::Rain);
    const WorldFrame first = Plan(3, 1.0f), later = Plan(3, 1.05f);
    ASSERT_EQ(first.particles.size(), later.particles.size());
    int fell = 0;
    // Compares vertices by index, so a drop must keep its place in the list from one plan to the
    // next.
    for (size_t i = 0; i < first.particles.size(); ++i) fell += later.particles[i].position.y < first.particles[i].position.y;
    // Of 2400 vertices more than 2160 must be lower. The tenth left over lets a drop start again
    // at the top without failing the test.
    EXPECT_GT(fell, static_cast<int>(first.particles.size() * 9 / 10));
}

// Here the scene is stepped and Plan gets the same time throughout, so the ageing comes from the
// effect itself. It is looked at after 6, 48 and 68 steps; its one second ends between the last
// two.
TEST_F(WorldFrameTest, ABurstSpreadsFromItsPlaceAndFadesAsItEnds) {
    GameObject& spot = Make("Coins");
    spot.transform().SetPosition({4, 1, 4});
    auto& burst = spot.AddComponent<ParticleEffect>();
    burst.look = ParticleLook::Sparks;
    burst.duration = 1;
    burst.count = 50;
    burst.radius = 2;
    burst.Play();
    Step(6);
    const WorldFrame early = Plan();
    ASSERT_EQ(early.particles.size(), 50u * 6);
    for (const EffectVertex& v : early.particles) EXPECT_LT(glm::length(v.position - Vec3(4, 1, 4)), 4);
    const float earlyAlpha = early.particles.front().color.a;
    Step(42);
    ASSERT_TRUE(burst.isPlaying());
    EXPECT_LT(Plan().particles.front().color.a, earlyAlpha);
    Step(20);
    EXPECT_TRUE(Plan().particles.empty()) << "over after its duration";
}

// The block fills x from -15 to 15, y from 0 to 20 and z from 7 to 13. Seen from the eye at height
// 2 and z = -20, it covers what lies at z = 30 up to a height of about 35 and out to about 28 on
// each side. HiddenVan is inside that, Tower reaches 40 and Aside stands at x = 30. Rider is
// covered too, but is drawn because of the Player tag.
TEST_F(WorldFrameTest, WhatASolidBlockHidesIsNotDrawnButThePlayerAlwaysIs) {
    const ViewPose street{{0, 2, -20}, {0, 2, 0}};
    const auto blockMesh = MeshBuilder().Box({0, 0, 0}, {30, 20, 6}).Build();
    // Only a block with a solid box hides things. The box comes from the bounds of the mesh, so it
    // is in the block's own space and moves with it.
    auto solid = [&](MeshRenderer& block) -> MeshRenderer& {
        block.solidLow = blockMesh->boundsLow();
        block.solidHigh = blockMesh->boundsHigh();
        return block;
    };
    MeshRenderer& block = solid(Crate("Block", {0, 10, 10}, 1, blockMesh));
    block.isStatic = true;
    Crate("HiddenVan", {0, 1, 30});
    Crate("Rider", {3, 1, 30}).gameObject().tag = "Player";
    Crate("Tower", {0, 20, 30}, 1, MeshBuilder().Box({0, 0, 0}, {2, 40, 2}).Build());
    Crate("Aside", {30, 1, 30});
    Crate("Ahead", {0, 1, 0});
    Lamp("Sun", LightType::Directional, 0.9f, true);
    const WorldFrame frame = Plan(3, 1, street);
    EXPECT_EQ(Names(frame.opaque), (std::vector<std::string>{"Block", "Ahead", "Tower", "Rider", "Aside"}));
    const std::vector<std::string> casters = Names(frame.movingCasters);
    EXPECT_EQ(std::count(casters.begin(), casters.end(), "HiddenVan"), 0) << "its shadow lies behind the block too";
    EXPECT_EQ(std::count(casters.begin(), casters.end(), "Ahead"), 1);
    EXPECT_EQ(Names(frame.staticCasters), (std::vector<std::string>{"Block"})) << "the still city's map keeps all";

    // From inside the block, or with the block turned off the grid, it hides nothing.
    EXPECT_EQ(Plan(3, 1, {{0, 10, 10}, {0, 10, 30}}).opaque.size(), 4u) << "the eye sees all that lies ahead";
    // Once the block is turned by 30 degrees its sides no longer follow the axes, and it stops
    // hiding things: all six objects are drawn, HiddenVan among them.
    block.transform().SetRotation(EulerDegrees(0, 30, 0));
    EXPECT_EQ(Plan(3, 1, street).opaque.size(), 6u);
}

TEST_F(WorldFrameTest, TheSkyIsLeftOutWhereASolidBlockStandsInFrontOfIt) {
    // Down a street from a rider's height, a tall block along its right.
    const ViewPose street{{0, 2, -20}, {0, 2, 0}};
    const auto blockMesh = MeshBuilder().Box({0, 0, 0}, {20, 40, 60}).Build();
    MeshRenderer& block = Crate("Block", {14, 20, 20}, 1, blockMesh);
    // Planned before the block is given its solid box, this is the count that the later one is
    // measured against. The block is drawn in both cases.
    const size_t open = Plan(3, 1, street).skyCells.size();
    EXPECT_GE(open, SkyGrid::kColumns * SkyGrid::kRows / 2) << "a block that is not solid hides no sky";
    block.solidLow = blockMesh->boundsLow();
    block.solidHigh = blockMesh->boundsHigh();
    const size_t behindTheBlock = Plan(3, 1, street).skyCells.size();
    // The bounds are loose on purpose of shape: the block must remove over a quarter of the cells,
    // but more than a quarter of them must stay.
    EXPECT_LT(behindTheBlock, open * 3 / 4);
    EXPECT_GT(behindTheBlock, open / 4) << "the sky down the street and over the left";
}

TEST_F(WorldFrameTest, AThingWhollyPastTheDetailDistanceIsDrawnWithItsFewerFaces) {
    // The same shape as the crate. The test compares mesh pointers, so it need not really have
    // fewer faces.
    const auto fewer = MeshBuilder().Box({0, 0, 0}, {2, 2, 2}).Build();
    for (float z : {5.0f, 35.0f}) {
        MeshRenderer& tree = Crate("Tree", {0, 1, z});
        tree.farMesh = fewer;
    }
    Lamp("Sun", LightType::Directional, 0.9f, true);
    auto meshes = [](const std::vector<const DrawMesh*>& draws) {
        std::vector<const Mesh*> out;
        for (const DrawMesh* d : draws) out.push_back(d->mesh);
        return out;
    };
    // The far one is 54 m from the eye: choice 1 keeps every face to 40 m, choice 3 to 90 m.
    const WorldFrame low = Plan(1);
    EXPECT_EQ(meshes(low.opaque), (std::vector<const Mesh*>{crate.get(), fewer.get()}));
    EXPECT_EQ(meshes(low.movingCasters), meshes(low.opaque)) << "a flat shadow is drawn from the same look";
    EXPECT_EQ(meshes(Plan(3).opaque), (std::vector<const Mesh*>{crate.get(), crate.get()}));
}

// Near is about 100 m from the eye and InTheFog about 180 m, on either side of the 125 m where
// this fog hides things. The lamp hangs at the farther distance and must keep its glow.
TEST_F(WorldFrameTest, NothingTheFogHidesWhollyIsDrawnWhileFarLampsStillGlow) {
    Crate("Near", {0, 1, 80});
    Crate("InTheFog", {0, 1, 160});
    Lamp("StreetLamp", LightType::Point, 1.2f).transform().SetPosition({0, 5, 160});
    auto sky = std::make_shared<Material>("Night");
    sky->color = {0.03f, 0.05f, 0.13f, 1};
    RenderSettings::SetSkybox(sky);
    EXPECT_EQ(Names(Plan().opaque), (std::vector<std::string>{"Near", "InTheFog"})) << "no fog: all within reach";
    RenderSettings::SetFog(true);
    RenderSettings::SetFogDensity(0.02f);  // a night's: all but gone past 125 m
    const WorldFrame night = Plan();
    EXPECT_EQ(Names(night.opaque), (std::vector<std::string>{"Near"}));
    EXPECT_FALSE(night.glows.empty()) << "a lamp's glow is not fogged, and shows from afar";
}

