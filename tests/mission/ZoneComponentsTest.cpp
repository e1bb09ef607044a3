/*
 * Tests components that react to place: two that answer to bodies entering a trigger box, and one
 * that moves its object along a route. The fixture builds still zones and movers without gravity,
 * and a test teleports a mover and then steps a few frames so that physics can report the contact.
 * The route test needs no zone and checks position against speed and time.
 */
#include <memory>

#include "GameTest.h"
#include "mission/Checkpoint.h"
#include "mission/MakemeInvisible_Script.h"
#include "mission/RouteRider.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"

namespace {

class ZoneComponentsTest : public GameTest {
  protected:
    GameObject& MakeZone(const std::string& name, const Vec3& at) {
        GameObject& zone = Make(name);
        zone.transform().SetPosition(at);
        auto& box = zone.AddComponent<BoxCollider>();
        box.size = {2, 2, 2};
        box.isTrigger = true;
        return zone;
    }

    // A kinematic body without gravity stays where the test puts it, so an enter or exit comes
    // only from SetPosition. The tag is kept apart from the name because the ghost test depends on
    // it.
    GameObject& MakeMover(const std::string& name, const std::string& tag, const Vec3& at) {
        GameObject& mover = Make(name);
        mover.tag = tag;
        mover.transform().SetPosition(at);
        mover.AddComponent<BoxCollider>().size = {0.5f, 0.5f, 0.5f};
        auto& body = mover.AddComponent<Rigidbody>();
        body.useGravity = false;
        body.isKinematic = true;
        return mover;
    }
};

TEST_F(ZoneComponentsTest, CheckpointReportsWhateverEnters) {
    GameObject& zone = MakeZone("Ring", {0, 0, 0});
    int reports = 0;
    zone.AddComponent<Checkpoint>().CheckpointActivated = [&] { ++reports; };
    GameObject& crate = MakeMover("Crate", "Untagged", {10, 0, 0});
    // Lets physics see the crate outside first. It then stays inside for three frames, and the
    // single report shows that entering counts, not staying.
    Step(2);
    crate.transform().SetPosition({0, 0, 0});
    Step(3);
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(LogCount("Activate"), 1u);
}

TEST_F(ZoneComponentsTest, CheckpointWithoutCallbackOnlyLogs) {
    MakeZone("Ring", {0, 0, 0}).AddComponent<Checkpoint>();
    // Made already inside the zone, which still counts as one entry.
    MakeMover("Crate", "Untagged", {0, 0, 0});
    Step(3);
    EXPECT_EQ(LogCount("Activate"), 1u);
}

TEST_F(ZoneComponentsTest, CharacterTurnsGhostlyOnlyForThePlayer) {
    GameObject& character = MakeZone("Pedestrian", {0, 0, 0});
    auto& body = Make("Body", &character).AddComponent<SkinnedMeshRenderer>();
    // The checks compare shared pointers, so the very same material must come back, not merely an
    // equal one.
    auto original = std::make_shared<Material>(Material{"Skin"});
    auto ghost = std::make_shared<Material>(Material{"Ghost"});
    body.materials = {original};
    auto& invisible = character.AddComponent<MakemeInvisible_Script>();
    invisible.OrigionalArray = {original};
    invisible.GhostArray = {ghost};
    invisible.bodymesh = &body;

    GameObject& stranger = MakeMover("Stranger", "Pedestrian", {10, 0, 0});
    GameObject& player = MakeMover("Rider", "Player", {-10, 0, 0});
    Step(2);
    stranger.transform().SetPosition({0, 0, 0});
    Step(3);
    EXPECT_EQ(body.materials.front(), original) << "only the player makes it see-through";

    player.transform().SetPosition({0, 0, 0});
    Step(3);
    EXPECT_EQ(body.materials.front(), ghost);
    // The stranger leaves while the player is still inside, so an exit handler that ignored who
    // left would restore the skin too early.
    stranger.transform().SetPosition({10, 0, 0});
    Step(3);
    EXPECT_EQ(body.materials.front(), ghost) << "the stranger leaving changes nothing";
    player.transform().SetPosition({-10, 0, 0});
    Step(3);
    EXPECT_EQ(body.materials.front(), original);
}

TEST_F(ZoneComponentsTest, RiderFollowsItsRouteAtItsSpeedAndStopsAtTheEnd) {
    GameObject& rival = Make("Rival");
    auto& rider = rival.AddComponent<RouteRider>();
    rider.route = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}};
    rider.speed = 5;
    // The component was added to an active object before its route was set. Switching the object
    // off and on gives it an enable with the route in place, and it must jump to the first point
    // at once, without a frame.
    rival.SetActive(false);
    rival.transform().SetPosition({-4, 0, -4});
    rival.SetActive(true);
    EXPECT_EQ(rival.transform().position(), Vec3(0, 0, 0)) << "starts at the first point";
    // 3 s at speed 5 is 15 units: 10 along x, then 5 along z. The whole route is 20 units or 4 s,
    // so 2 s more carries the rider past the end, where it must stop exactly on the last point.
    RunFor(3.0f);
    Vec3 at = rival.transform().position();
    EXPECT_NEAR(at.x, 10, 1e-3);
    EXPECT_NEAR(at.z, 5, 0.2) << "15 units along the route after 3 s";
    EXPECT_NEAR(glm::dot(rival.transform().forward(), Vec3(0, 0, 1)), 1, 1e-3) << "faces the way it goes";
    RunFor(2.0f);
    EXPECT_TRUE(rider.arrived());
    EXPECT_EQ(rival.transform().position(), Vec3(10, 0, 10));

    rival.SetActive(false);
    rival.SetActive(true);
    EXPECT_EQ(rival.transform().position(), Vec3(0, 0, 0)) << "each enable rides from the start";
    EXPECT_FALSE(rider.arrived());
}

}  // namespace
