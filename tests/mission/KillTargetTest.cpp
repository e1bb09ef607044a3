/*
 * Checks that a robber with a trigger collider goes down and counts one kill when a body tagged
 * Player reaches it, and that an untagged object leaves it standing. The helpers place the robber
 * and the van; the tests bring an object onto the robber, step the world and read the manager's
 * kill text.
 */
#include "MissionWorld.h"
#include "mission/KillTarget.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"

namespace {

class KillTargetTest : public MissionWorld {
  protected:
    void SetUp() override {
        MissionWorld::SetUp();
        MakeMission({MakeLevel(2)});
        Step();
    }

    GameObject& Robber(const Vec3& at) {
        GameObject& robber = Make("Robber");
        robber.transform().SetPosition(at);
        auto& box = robber.AddComponent<BoxCollider>();
        box.isTrigger = true;
        box.size = {1, 2, 1};
        robber.AddComponent<KillTarget>();
        return robber;
    }

    // A vehicle whose collider sits on a part below the tagged body.
    GameObject& Van(const Vec3& at) {
        GameObject& van = Make("Van");
        van.tag = "Player";
        van.transform().SetPosition(at);
        auto& body = van.AddComponent<Rigidbody>();
        body.isKinematic = true;
        // The part itself is given no tag, so the hit has to be traced up to the van.
        Make("Body", &van).AddComponent<BoxCollider>().size = {2, 2, 4};
        return van;
    }
};

TEST_F(KillTargetTest, PlayerKnocksARobberDownOnce) {
    GameObject& robber = Robber({0, 1, 0});
    GameObject& van = Van({20, 1, 0});
    // Steps with the van 20 units away first, so the contact begins only with the move.
    Step(2);
    van.transform().SetPosition({0, 1, 0});
    Step(3);
    EXPECT_FALSE(robber.activeSelf());
    EXPECT_EQ(gm->killtext->text, "Kill :1/6");
    // The van still stands on the spot, so the revived robber overlaps it again and must not raise
    // the count.
    robber.SetActive(true);
    Step(3);
    EXPECT_EQ(gm->killtext->text, "Kill :1/6") << "a robber counts once";
}

TEST_F(KillTargetTest, AnythingElseLeavesItStanding) {
    GameObject& robber = Robber({0, 1, 0});
    GameObject& crate = Make("Crate");
    crate.transform().SetPosition({0, 1, 0});
    crate.AddComponent<BoxCollider>();
    Step(3);
    EXPECT_TRUE(robber.activeSelf());
    EXPECT_EQ(gm->killtext->text, "");
}

}  // namespace
