/*
 * Walks NavMeshAgents through a small city and checks that they arrive, go round buildings and
 * each other, and join and leave the crowd. SetUp builds the navmesh from a floor with the
 * buildings cut out; an agent near it joins Navigation's crowd, is given a destination, and moves
 * as Step runs frames until hasPath turns false. An agent may be made before there is a navmesh,
 * but its destinations are refused until one is built.
 */
#include <gtest/gtest.h>

#include <optional>

#include "GameTest.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshBuilder.h"
#include "platform/navigation/Navigation.h"

namespace {
// A 3 x 3 block city: 30 m buildings on 40 m centres, 10 m streets between and around them.
constexpr float kBlockPitch = 40;
// Half of 30 m. The first building covers 5 to 35 on each axis, which puts the middles of the
// streets at 0, 40, 80 and 120.
constexpr float kBuildingHalf = 15;

Vec3 BuildingCenter(int column, int row) { return {20 + column * kBlockPitch, 0, 20 + row * kBlockPitch}; }

bool InsideABuilding(const Vec3& p) {
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row) {
            Vec3 c = BuildingCenter(column, row);
            if (std::abs(p.x - c.x) < kBuildingHalf && std::abs(p.z - c.z) < kBuildingHalf) return true;
        }
    return false;
}

float Flat(const Vec3& a, const Vec3& b) { return glm::distance(Vec2(a.x, a.z), Vec2(b.x, b.z)); }
}  // namespace

class NavMeshAgentTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        // A fatal failure here makes gtest skip the test body, so no test runs without its city.
        ASSERT_TRUE(BuildCity());
    }

    // The floor reaches from 60 - 65 = -5 to 125, half a street beyond the outermost street
    // middles. Obstacles are given by centre and half size, so a box centred at height 5 stands
    // from 0 to 10. Tests call this again once a navmesh has been unloaded.
    static bool BuildCity() {
        NavMeshBuilder builder;
        builder.AddWalkableRectangle({60, 0, 60}, {130, 130});
        for (int column = 0; column < 3; ++column)
            for (int row = 0; row < 3; ++row)
                builder.AddObstacle(BuildingCenter(column, row) + Vec3(0, 5, 0),
                                    {kBuildingHalf, 5, kBuildingHalf});
        return builder.Build();
    }

    NavMeshAgent& MakeAgent(const std::string& name, const Vec3& at) {
        auto& o = Make(name);
        o.transform().SetPosition(at);
        return o.AddComponent<NavMeshAgent>();
    }

    // Runs until the agent has arrived or `seconds` are up; true when it arrived.
    bool WalkUntilArrived(NavMeshAgent& agent, float seconds, bool* enteredABuilding = nullptr) {
        for (int frame = 0; frame < static_cast<int>(seconds / kFrame); ++frame) {
            Step();
            if (enteredABuilding && InsideABuilding(agent.transform().position())) *enteredABuilding = true;
            // An agent that never had a path also counts as arrived, so callers first assert that
            // SetDestination succeeded.
            if (!agent.hasPath()) return true;
        }
        return false;
    }
};

TEST_F(NavMeshAgentTest, WalksAroundBuildingsToItsDestination) {
    // From the west street to the street between the second and third column: the two
    // buildings on the straight line must be walked round.
    auto& agent = MakeAgent("Courier", {0, 0, 20});
    const Vec3 goal{80, 0, 20};
    ASSERT_TRUE(agent.inCrowd());
    ASSERT_TRUE(agent.SetDestination(goal));
    EXPECT_TRUE(agent.hasPath());
    Step();
    // Even hugging the walls it is more: about 15.8 m to the corner (5, 5), 70 m along the two
    // buildings and 15.8 m to the goal, 101.6 in all.
    EXPECT_GT(agent.remainingDistance(), 80 + 2 * 10) << "the way round is longer than the straight line";

    bool enteredABuilding = false;
    ASSERT_TRUE(WalkUntilArrived(agent, 60, &enteredABuilding));
    EXPECT_FALSE(enteredABuilding);
    EXPECT_LT(Flat(agent.transform().position(), goal), 0.2f);
    EXPECT_FALSE(agent.hasPath());
    EXPECT_FLOAT_EQ(agent.remainingDistance(), 0);

    std::vector<Vec3> corners = Navigation::Get().FindPath({0, 0, 20}, goal);
    ASSERT_GE(corners.size(), 3u);
    for (const Vec3& corner : corners) EXPECT_FALSE(InsideABuilding(corner));
}

TEST_F(NavMeshAgentTest, WalkersMeetingHeadOnStepAroundEachOther) {
    auto& north = MakeAgent("North", {0, 0, 10});
    auto& south = MakeAgent("South", {0, 0, 30});
    // Each is sent to where the other starts, along the same line, so walking straight on would
    // bring them into each other.
    ASSERT_TRUE(north.SetDestination({0, 0, 30}));
    ASSERT_TRUE(south.SetDestination({0, 0, 10}));
    float closest = 1e9f;
    for (int frame = 0; frame < 60 * 20 && (north.hasPath() || south.hasPath()); ++frame) {
        Step();
        closest = std::min(closest, Flat(north.transform().position(), south.transform().position()));
    }
    EXPECT_FALSE(north.hasPath());
    EXPECT_FALSE(south.hasPath());
    EXPECT_GT(closest, 0.9f * (north.radius + south.radius));
}

// Walkers see each other only once near, so each way of meeting must still bring them round
// each other: across a junction, catching up from behind, and into someone standing in the way.
TEST_F(NavMeshAgentTest, WalkersWhoseWaysMeetKeepApartAndArrive) {
    struct Meeting {
        const char* name;
        Vec3 firstFrom, firstTo;
        float firstSpeed;
        Vec3 secondFrom;
        std::optional<Vec3> secondTo;  // none: it stands where it is
        float secondSpeed;
    };
    // In the first, both are 15 m from (40, 0, 40) at 2 m/s and would meet there after 7.5 s. In
    // the second, the gap of 4 m closes at 3.5 - 1 = 2.5 m/s, so it would be gone after 1.6 s if
    // neither turned aside. In the third, the one standing is halfway along the walker's 20 m.
    const Meeting meetings[] = {
        {"across a junction", {40, 0, 25}, {40, 0, 55}, 2, {25, 0, 40}, Vec3(55, 0, 40), 2},
        {"catching up", {0, 0, 10}, {0, 0, 40}, 3.5f, {0, 0, 14}, Vec3(0, 0, 34), 1},
        {"someone standing in the way", {0, 0, 10}, {0, 0, 30}, 2, {0, 0, 20}, std::nullopt, 2},
    };
    for (const Meeting& m : meetings) {
        SCOPED_TRACE(m.name);
        auto& first = MakeAgent("First", m.firstFrom);
        auto& second = MakeAgent("Second", m.secondFrom);
        first.speed = m.firstSpeed;
        second.speed = m.secondSpeed;
        ASSERT_TRUE(first.SetDestination(m.firstTo));
        if (m.secondTo) {
            ASSERT_TRUE(second.SetDestination(*m.secondTo));
        }
        float closest = 1e9f;
        // A second walker without a destination has no path from the start, so the first alone
        // decides when this ends.
        for (int frame = 0; frame < 60 * 40 && (first.hasPath() || second.hasPath()); ++frame) {
            Step();
            closest = std::min(closest, Flat(first.transform().position(), second.transform().position()));
        }
        EXPECT_FALSE(first.hasPath());
        EXPECT_FALSE(second.hasPath());
        EXPECT_GT(closest, 0.9f * (first.radius + second.radius));
        GameObject::Destroy(&first.gameObject());
        GameObject::Destroy(&second.gameObject());
        // Destroyed agents are out of the crowd after a step; without it they could still be there
        // when the next pair starts.
        Step();
    }
}

TEST_F(NavMeshAgentTest, KeepsToItsSpeedAndFacesWhereItWalks) {
    auto& agent = MakeAgent("Courier", {0, 0, 0});
    agent.speed = 2;
    ASSERT_TRUE(agent.SetDestination({100, 0, 0}));
    Vec3 previous = agent.transform().position();
    float fastest = 0;
    for (int frame = 0; frame < 180; ++frame) {
        Step();
        Vec3 now = agent.transform().position();
        fastest = std::max(fastest, Flat(now, previous) / kFrame);
        previous = now;
    }
    EXPECT_LE(fastest, 2.0f + 1e-3f);
    EXPECT_GT(fastest, 1.9f);
    EXPECT_GT(glm::dot(agent.transform().forward(), Vec3(1, 0, 0)), 0.99f);
}

TEST_F(NavMeshAgentTest, StoppedAgentStaysPutThenResumes) {
    auto& agent = MakeAgent("Courier", {0, 0, 0});
    const Vec3 goal{40, 0, 80};
    ASSERT_TRUE(agent.SetDestination(goal));
    RunFor(2);
    agent.Stop();
    EXPECT_TRUE(agent.isStopped());
    Vec3 stoppedAt = agent.transform().position();
    EXPECT_GT(Flat(stoppedAt, {0, 0, 0}), 3) << "it had walked before the stop";

    RunFor(3);
    EXPECT_LT(Flat(agent.transform().position(), stoppedAt), 1e-3f);
    EXPECT_TRUE(agent.hasPath());
    // Stopping keeps the path, and the destination held is the point on the navmesh nearest the
    // goal, not the goal as given.
    EXPECT_EQ(agent.destination(), Navigation::Get().ClosestPoint(goal));
    agent.SetDestination({0, 0, 120});  // a new destination while stopped is kept, not walked to
    RunFor(1);
    EXPECT_LT(Flat(agent.transform().position(), stoppedAt), 1e-3f);

    agent.Resume();
    EXPECT_FALSE(agent.isStopped());
    ASSERT_TRUE(WalkUntilArrived(agent, 60));
    EXPECT_LT(Flat(agent.transform().position(), {0, 0, 120}), 0.2f);
}

TEST_F(NavMeshAgentTest, JoinsTheCrowdWhileEnabled) {
    auto& agent = MakeAgent("Courier", {0, 0, 0});
    auto& other = MakeAgent("Customer", {5, 0, 0});
    EXPECT_EQ(Navigation::Get().agentsInCrowd(), 2);
    agent.SetEnabled(false);
    EXPECT_FALSE(agent.inCrowd());
    EXPECT_EQ(Navigation::Get().agentsInCrowd(), 1);
    agent.SetEnabled(true);
    EXPECT_EQ(Navigation::Get().agentsInCrowd(), 2);
    GameObject::Destroy(&other.gameObject());
    Step();
    EXPECT_EQ(Navigation::Get().agentsInCrowd(), 1);

    // A walker kept across a scene load waits for the next scene's navmesh.
    agent.gameObject().DontDestroyOnLoad();
    Engine::Get().UnloadSceneObjects();
    EXPECT_FALSE(Navigation::Get().loaded());
    EXPECT_FALSE(agent.inCrowd());
    // Building is enough to bring the kept agent back into the crowd; nothing is called on the
    // agent itself.
    ASSERT_TRUE(BuildCity());
    EXPECT_TRUE(agent.inCrowd());

    // Reset goes further than the scene unload and lets go of the kept agent too, so a new navmesh
    // finds nobody to take in.
    Engine::Reset();
    EXPECT_FALSE(Navigation::Get().loaded());
    EXPECT_EQ(Navigation::Get().agentsInCrowd(), 0);
    ASSERT_TRUE(BuildCity());
    EXPECT_EQ(Navigation::Get().agentsInCrowd(), 0) << "nothing of the last scene comes back";
}

TEST_F(NavMeshAgentTest, AgentsMadeBeforeTheNavmeshJoinWhenItIsBuilt) {
    // Undoes the city from SetUp, so the agent is made with no navmesh to join.
    Navigation::Get().Unload();
    auto& agent = MakeAgent("Courier", {0, 0, 0});
    EXPECT_FALSE(agent.SetDestination({40, 0, 0}));
    EXPECT_TRUE(Logged("NavMeshAgent 'Courier' is not on a navmesh"));
    ASSERT_TRUE(BuildCity());
    EXPECT_TRUE(agent.inCrowd());
    EXPECT_TRUE(agent.SetDestination({40, 0, 0}));
}

TEST_F(NavMeshAgentTest, BadPlacesAreRefusedWithALogLine) {
    auto& agent = MakeAgent("Courier", {0, 0, 0});
    EXPECT_FALSE(agent.SetDestination({500, 0, 500}));
    EXPECT_TRUE(Logged("NavMeshAgent 'Courier': destination is not near the navmesh"));
    EXPECT_FALSE(agent.hasPath());
    // The nearest street is 15 m from the building's centre, farther than ClosestPoint looks.
    EXPECT_FALSE(Navigation::Get().ClosestPoint({60, 0, 60}).has_value()) << "the middle building is cut out";
    EXPECT_TRUE(Navigation::Get().FindPath({0, 0, 0}, {500, 0, 500}).empty());

    auto& lost = MakeAgent("Lost", {500, 0, 500});
    EXPECT_FALSE(lost.inCrowd());
    EXPECT_TRUE(Logged("NavMeshAgent 'Lost' is not near the navmesh"));
    // Warp brings in an agent that was made too far off to join: it needs only the new place to be
    // near the navmesh.
    EXPECT_TRUE(lost.Warp({0, 0, 40}));
    EXPECT_LT(Flat(lost.transform().position(), {0, 0, 40}), 0.3f);
}

TEST_F(NavMeshAgentTest, BuilderRefusesBadGeometry) {
    NavMeshBuilder empty;
    EXPECT_FALSE(empty.Build());
    EXPECT_TRUE(Logged("Navmesh not built: no walkable triangles were given"));

    NavMeshBuilder bad;
    // Each call breaks one rule: index 2 with only two points, then two indices where a triangle
    // needs three. Neither adds a triangle, so the count stays 0.
    bad.AddWalkableTriangles({{0, 0, 0}, {1, 0, 0}}, {0, 1, 2});
    bad.AddWalkableTriangles({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1});
    EXPECT_EQ(bad.triangleCount(), 0u);
    EXPECT_TRUE(Logged("index 2 is out of range"));
    EXPECT_TRUE(Logged("index count is not a multiple of 3"));

    NavMeshBuilder covered;  // the only floor lies under a box
    covered.AddWalkableRectangle({0, 0, 0}, {10, 10});
    // The box reaches 6 m each way from the middle and the floor only 5, so nothing walkable is
    // left around its edge.
    covered.AddObstacle({0, 1, 0}, {6, 2, 6});
    EXPECT_FALSE(covered.Build());
    EXPECT_TRUE(Logged("Navmesh not built: no walkable area is left"));
}
