/*
 * Checks the questions code can ask of the physics world: rays, sphere overlaps, and lists of
 * solids in a box. A fixture sets up a ground, a car and a zone above it, and the tests add, move,
 * switch off or destroy objects around them. Many ask straight after a change, without a step,
 * because queries must answer for the world as it stands now. Names are sorted before lists are
 * compared, so the order of results is left open.
 */
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "PhysicsTest.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"

namespace {
constexpr int kRoadLayer = 8;
constexpr int kCarLayer = 9;
}  // namespace

// The three objects stand in one column at the origin: the ground's top is at y = 0, the car spans
// 0 to 2 and the zone 3 to 5. The distances expected below come from these heights, so moving one
// of them here changes the numbers in several tests.
class QueryTest : public PhysicsTest {
  protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        // The ground and the car get layers of their own, so that a mask can pick either one
        // without the other.
        MakeGround().layer = kRoadLayer;
        car = &MakeBox("Car", Vec3(0, 1, 0), Vec3(2, 2, 2));
        car->layer = kCarLayer;
        zone = &MakeZone("Zone", Vec3(0, 4, 0), Vec3(2, 2, 2));
    }
    // Plain pointers to objects made through GameObject::Create; the fixture does not delete them.
    // They are set anew in SetUp for each test.
    GameObject* car = nullptr;
    GameObject* zone = nullptr;
};

TEST_F(QueryTest, RaycastFindsTheNearestColliderOnTheMask) {
    struct Case {
        uint32_t mask;
        bool triggers;
        const char* expected;
        float distance;
    };
    // The ray starts at y = 10, so a distance is 10 less the height of the top it meets: 5 for the
    // zone, 8 for the car, 10 for the ground. The first two rows differ just in whether zones
    // count.
    const Case cases[] = {
        {LayerMask::kEverything, false, "Car", 8},
        {LayerMask::kEverything, true, "Zone", 5},
        {LayerMask::Of(kRoadLayer), false, "Ground", 10},
        {LayerMask::Of({kRoadLayer, kCarLayer}), false, "Car", 8},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        // The direction is 2 long on purpose: distances must still come out in metres, not in
        // multiples of the vector given.
        ASSERT_TRUE(Physics::Raycast(Vec3(0, 10, 0), Vec3(0, -2, 0), 50, hit, c.mask, c.triggers))
            << c.expected;
        EXPECT_EQ(hit.collider->gameObject().name, c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.expected;
        EXPECT_NEAR(hit.point.y, 10 - c.distance, 1e-3f) << c.expected;
        EXPECT_GT(hit.normal.y, 0.99f) << c.expected;
    }
}

TEST_F(QueryTest, RaycastMissesBeyondItsReachOrOffItsMask) {
    RaycastHit hit;
    // A reach of 7.5 ends at y = 2.5, half a metre above the car. It does pass through the zone,
    // so this also shows that zones are left out unless asked for.
    EXPECT_FALSE(Physics::Raycast(Vec3(0, 10, 0), Vec3(0, -1, 0), 7.5f, hit));
    // Nothing in the fixture is put on layer 3, so the ray passes through the car and the ground
    // alike.
    EXPECT_FALSE(Physics::Raycast(Vec3(0, 10, 0), Vec3(0, -1, 0), 50, hit, LayerMask::Of(3)));
    EXPECT_FALSE(Physics::Raycast(Vec3(0, 10, 0), Vec3(0, 1, 0), 50, hit));
}

TEST_F(QueryTest, RaycastWithoutDirectionLogsAndMisses) {
    RaycastHit hit;
    // A zero vector has no direction to normalise, so the query gives up and says so in the log
    // instead of dividing by its length.
    EXPECT_FALSE(Physics::Raycast(Vec3(0, 10, 0), Vec3(0, 0, 0), 50, hit));
    EXPECT_TRUE(Logged("Raycast with no direction"));
}

TEST_F(QueryTest, RaycastNamesTheBodyPartItHit) {
    GameObject& van = MakeBox("Van", Vec3(10, 1, 0), Vec3(2, 1, 4));
    GameObject& roof = MakeBox("Roof", Vec3(10, 2, 0), Vec3(1, 1, 1), &van);
    Rigidbody& body = AddBody(van);
    body.isKinematic = true;

    RaycastHit hit;
    // Straight down the middle the roof is met first, its top at 2.5. The collider is the roof's
    // own, while the rigidbody is the one on its parent.
    ASSERT_TRUE(Physics::Raycast(Vec3(10, 10, 0), Vec3(0, -1, 0), 50, hit));
    EXPECT_EQ(hit.collider, roof.GetComponent<BoxCollider>());
    EXPECT_EQ(hit.rigidbody, &body);
    // The roof reaches z = 0.5 and the van z = 2, so at 1.5 the ray misses the one and lands on
    // the other.
    ASSERT_TRUE(Physics::Raycast(Vec3(10, 10, 1.5f), Vec3(0, -1, 0), 50, hit));
    EXPECT_EQ(hit.collider, van.GetComponent<BoxCollider>());
}

// Rays meet a shape where its faces are, however it is turned or fixed to its
// body, pass by the corners of its bounds, and leave out a shape they start in.
TEST_F(QueryTest, RaycastMeetsTurnedShapesAndPartsAtTheirFaces) {
    GameObject& diamond = MakeBox("Diamond", Vec3(20, 1, 0), Vec3(2, 2, 2));
    // Turned by 45 degrees, the box points a corner at the ray. The corner is sqrt(2), about
    // 1.414, from the centre instead of 1.
    diamond.transform().SetRotation(glm::angleAxis(glm::radians(45.0f), kUp));
    MakeBox("Wall", Vec3(30, 1, 0), Vec3(2, 2, 10));
    GameObject& ramp = MakeBox("Ramp", Vec3(40, 1, 0), Vec3(2, 2, 2));
    ramp.transform().SetRotation(glm::angleAxis(glm::radians(30.0f), Vec3(1, 0, 0)));
    GameObject& ball = GameObject::Create("Ball");
    ball.transform().SetPosition(Vec3(50, 1, 0));
    ball.AddComponent<SphereCollider>().radius = 1;
    // The shed is there for a ray to start in. The fence behind it is the next thing along x, with
    // its near face at 64.
    MakeBox("Shed", Vec3(60, 1, 0), Vec3(2, 2, 2));
    MakeBox("Fence", Vec3(65, 1, 0), Vec3(2, 2, 2));
    GameObject& van = MakeBox("Van", Vec3(70, 1, 0), Vec3(2, 1, 4));
    GameObject& tail = MakeBox("Tail", Vec3(70, 1, -3), Vec3(1, 1, 3), &van);
    // The quarter turn lays the tail's 3 m along x, from 68.5 to 71.5. Had the turn been lost, its
    // near face would be at 69.5 and the ray from 65 would measure 4.5, not 3.5.
    tail.transform().SetRotation(glm::angleAxis(glm::radians(90.0f), kUp));
    AddBody(van, false).isKinematic = true;

    struct Case {
        const char* name;
        Vec3 origin, direction;
        const char* met;
        float distance;
        float tolerance;  // a ball is met by Bullet's own cast, to within its centimetre
    };
    // The second ray runs at z = 1.45, just outside the diamond's corner at 1.414, and must go on
    // to the wall's face at 29, which is 19 from its start. For the tipped box, the top face lies
    // 1 m from the centre along its normal, so 1 / cos(30), about 1.155, straight up: the ray
    // travels 9 - 1.155 = 7.845.
    const Case cases[] = {
        {"a turned box's corner", Vec3(10, 1, 0), Vec3(1, 0, 0), "Diamond", 10 - std::sqrt(2.0f), 1e-3f},
        {"past the corner of its bounds", Vec3(10, 1, 1.45f), Vec3(1, 0, 0), "Wall", 19, 1e-3f},
        {"a box tipped over", Vec3(40, 10, 0), Vec3(0, -1, 0), "Ramp", 9 - 1 / std::cos(glm::radians(30.0f)), 1e-3f},
        {"a ball", Vec3(50, 10, 0), Vec3(0, -1, 0), "Ball", 8, 0.02f},
        {"from inside a box", Vec3(60, 1, 0), Vec3(1, 0, 0), "Fence", 4, 1e-3f},
        {"a body's turned part", Vec3(65, 1, -3), Vec3(1, 0, 0), "Tail", 3.5f, 1e-3f},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(c.origin, c.direction, 30, hit)) << c.name;
        EXPECT_EQ(hit.collider->gameObject().name, c.met) << c.name;
        EXPECT_NEAR(hit.distance, c.distance, c.tolerance) << c.name;
    }
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(40, 10, 0), Vec3(0, -1, 0), 30, hit));
    EXPECT_NEAR(hit.normal.y, std::cos(glm::radians(30.0f)), 1e-3f) << "the tipped face's normal";
    // The absolute value is taken because the sign of z depends on which way the box tips, and the
    // slope alone matters here.
    EXPECT_NEAR(std::abs(hit.normal.z), 0.5f, 1e-3f);
    ASSERT_TRUE(Physics::Raycast(Vec3(65, 1, -3), Vec3(1, 0, 0), 30, hit));
    // The part is turned against its body, yet the hit still has to name the body it belongs to.
    EXPECT_EQ(hit.rigidbody, van.GetComponent<Rigidbody>());
    EXPECT_NEAR(hit.normal.x, -1, 1e-3f);
}

TEST_F(QueryTest, OverlapFindsWhatStandsThereAndNotWhatWasDeactivated) {
    auto names = [](const std::vector<Collider*>& found) {
        std::vector<std::string> out;
        for (Collider* c : found) out.push_back(c->gameObject().name);
        std::sort(out.begin(), out.end());
        return out;
    };
    // The sphere spans y 1.5 to 3.5, which takes in the car's top at 2 and the zone's bottom at 3
    // but not the ground. Overlaps count zones by default, unlike rays; the next call turns that
    // off.
    EXPECT_EQ(names(Physics::OverlapSphere(Vec3(0, 2.5f, 0), 1)), (std::vector<std::string>{"Car", "Zone"}));
    EXPECT_EQ(names(Physics::OverlapSphere(Vec3(0, 2.5f, 0), 1, LayerMask::kEverything, false)),
              (std::vector<std::string>{"Car"}));
    // This sphere reaches down to -0.5 and so touches the ground too; the mask is what keeps it
    // out.
    EXPECT_EQ(names(Physics::OverlapSphere(Vec3(0, 1, 0), 1.5f, LayerMask::Of(kCarLayer))),
              (std::vector<std::string>{"Car"}));
    EXPECT_TRUE(Physics::OverlapSphere(Vec3(20, 1, 20), 0.5f).empty());

    car->SetActive(false);
    // The same sphere without a mask: the ground remains, the deactivated car is gone, and the
    // zone starts above its top at 2.5.
    EXPECT_EQ(names(Physics::OverlapSphere(Vec3(0, 1, 0), 1.5f)), (std::vector<std::string>{"Ground"}));
}

TEST_F(QueryTest, QueriesSeeObjectsMovedByCodeBeforeTheNextStep) {
    car->transform().SetPosition(Vec3(30, 1, 0));

    RaycastHit hit;
    // No step has run since the move, so the query itself has to take the new position in. The
    // overlap below checks that the old place was given up as well.
    ASSERT_TRUE(Physics::Raycast(Vec3(30, 10, 0), Vec3(0, -1, 0), 50, hit));
    EXPECT_EQ(hit.collider->gameObject().name, "Car");
    EXPECT_TRUE(Physics::OverlapSphere(Vec3(0, 1, 0), 0.5f).empty());
}

// What code moves is looked up by the object it moved: every collider an object holds, one
// switched off and on again, and one on an object made where a destroyed one was, must follow.
TEST_F(QueryTest, EveryColliderOfAMovedObjectFollowsIt) {
    struct Case {
        const char* name;
        std::function<GameObject&()> make;
        bool secondColliderOnTop = false;
    };
    const Case cases[] = {
        {"two colliders on one object",
         [] () -> GameObject& {
             GameObject& post = MakeBox("Moved", Vec3(0, 1, 10), Vec3(1, 1, 1));
             // The second box sits 3 m above the first on the same object, so it spans y 3.5 to
             // 4.5 and a ray at y = 4 meets it alone.
             auto& top = post.AddComponent<BoxCollider>();
             top.size = Vec3(1, 1, 1);
             top.center = Vec3(0, 3, 0);
             return post;
         },
         true},
        {"a collider switched off and on",
         [] () -> GameObject& {
             GameObject& post = MakeBox("Moved", Vec3(0, 1, 10), Vec3(1, 1, 1));
             post.GetComponent<BoxCollider>()->SetEnabled(false);
             RaycastHit ignored;
             // The answer does not matter. Asking while the collider is off makes the world take
             // note of that, where off and on again between two queries might pass unseen.
             Physics::Raycast(Vec3(0, 10, 10), Vec3(0, -1, 0), 50, ignored);
             post.GetComponent<BoxCollider>()->SetEnabled(true);
             return post;
         }},
        {"an object made after another was destroyed",
         [this] () -> GameObject& {
             GameObject::Destroy(&MakeBox("Gone", Vec3(0, 1, 10), Vec3(1, 1, 1)));
             // The step lets the destruction go through before the next object is made, so that
             // the new one comes after the old one is gone.
             Step();
             return MakeBox("Moved", Vec3(0, 1, 10), Vec3(1, 1, 1));
         }},
        {"a body with its collider",
         [] () -> GameObject& {
             GameObject& crate = MakeBox("Moved", Vec3(0, 1, 10), Vec3(1, 1, 1));
             AddBody(crate, false);
             return crate;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& moved = c.make();
        // The step settles the object at its first place, so the move that follows is a change to
        // something the world already knows.
        Step();
        moved.transform().SetPosition(Vec3(40, 1, 0));
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(Vec3(40, 10, 0), Vec3(0, -1, 0), 50, hit));
        EXPECT_EQ(&hit.collider->gameObject(), &moved);
        // The ray at the old place may well hit the ground, so a hit by itself is no failure; it
        // must not be a hit on the moved object.
        EXPECT_FALSE(Physics::Raycast(Vec3(0, 10, 10), Vec3(0, -1, 0), 50, hit) &&
                     &hit.collider->gameObject() == &moved)
            << "nothing of it is left where it stood";
        if (c.secondColliderOnTop) {
            ASSERT_TRUE(Physics::Raycast(Vec3(40, 4, -10), Vec3(0, 0, 1), 50, hit));
            EXPECT_EQ(&hit.collider->gameObject(), &moved) << "its second collider went with it";
        }
        // The cases all end at the same spot, so an object left standing would be met by the next
        // case's ray.
        GameObject::Destroy(&moved);
        Step();
    }
}

TEST_F(QueryTest, OverlapWithoutRadiusLogsAndFindsNothing) {
    // The centre lies inside the car, so an empty answer comes from the radius being refused and
    // not from an empty place.
    EXPECT_TRUE(Physics::OverlapSphere(Vec3(0, 1, 0), 0).empty());
    EXPECT_TRUE(Logged("OverlapSphere needs a positive radius"));
}

// The bounds cover the shape (so a ray that meets the shape is inside them),
// come once per collider of a body, and leave out zones, other layers and
// whatever lies outside the box.
TEST_F(QueryTest, SolidsInBoxListsEachColliderInTheBoundsOfWhatItBelongsTo) {
    GameObject& van = MakeBox("Van", Vec3(10, 1, 0), Vec3(2, 1, 4));
    MakeBox("Roof", Vec3(10, 2, 0), Vec3(1, 1, 1), &van);
    AddBody(van).isKinematic = true;
    MakeBox("FarAway", Vec3(60, 1, 0), Vec3(1, 1, 1));
    car->transform().SetPosition(Vec3(0, 1, 5));  // moved by code since the last step

    // The list starts with one blank entry. Were it not emptied, that entry would still be in the
    // list when the names are read below.
    std::vector<SolidBounds> found{{}};  // emptied first
    Physics::SolidsInBox(Vec3(-20, 0.5f, -20), Vec3(20, 6, 20), LayerMask::kEverything & ~LayerMask::Of(kRoadLayer),
                         found);
    std::vector<std::string> names;
    for (const SolidBounds& solid : found) {
        names.push_back(solid.object->name);
        if (solid.object->name == "Car") {
            // The bounds may be larger than the shape but not smaller, hence comparisons to one
            // side. The car, 2 deep and now at z = 5, needs at least 4 to 6.
            EXPECT_LE(solid.min.z, 4.0f);
            EXPECT_GE(solid.max.z, 6.0f);
        } else {  // the van and its roof: the whole body's bounds
            // The van spans y 0.5 to 1.5 and the roof 1.5 to 2.5, so each entry has to cover both.
            // The roof alone would end at z = -0.5; reaching -2 shows that it carries the van's
            // bounds.
            EXPECT_LE(solid.min.y, 0.5f);
            EXPECT_GE(solid.max.y, 2.5f);
            EXPECT_LE(solid.min.z, -2.0f);
        }
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Car", "Roof", "Van"}));

    Physics::SolidsInBox(Vec3(-20, 0.5f, -20), Vec3(20, 6, 20), LayerMask::Of(kCarLayer), found);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].object, car);

    // The corners are swapped. The list still holds the car from the query before, so a refused
    // box has to empty it as well as log.
    Physics::SolidsInBox(Vec3(1, 1, 1), Vec3(0, 0, 0), LayerMask::kEverything, found);
    EXPECT_TRUE(found.empty());
    EXPECT_TRUE(Logged("SolidsInBox needs a box whose corners are in order"));
}

// The two halves of SolidsInBox: the colliders on no body, and the parts of bodies less those
// passed over, each of them looked for in the box only.
TEST_F(QueryTest, FixedAndBodySolidsSplitTheSolidsInTheBox) {
    GameObject& van = MakeBox("Van", Vec3(10, 1, 0), Vec3(2, 1, 4));
    GameObject& roof = MakeBox("Roof", Vec3(10, 2, 0), Vec3(1, 1, 1), &van);
    AddBody(van).isKinematic = true;
    GameObject& bike = MakeBox("Bike", Vec3(-10, 1, 0), Vec3(1, 1, 2));
    AddBody(bike);
    GameObject& farBike = MakeBox("FarBike", Vec3(60, 1, 0), Vec3(1, 1, 2));
    AddBody(farBike);
    MakeBox("FarAway", Vec3(60, 1, 0), Vec3(1, 1, 1));
    // The box starts at y = 0.5, above the ground's top, which keeps the ground out even where the
    // mask takes in all layers.
    const Vec3 low(-20, 0.5f, -20), high(20, 6, 20);
    auto names = [](const std::vector<SolidBounds>& found) {
        std::vector<std::string> list;
        // The bike is a free body and comes back marked as pushed; the van is kinematic and does
        // not.
        for (const SolidBounds& s : found) list.push_back(s.object->name + (s.pushed ? " pushed" : ""));
        std::sort(list.begin(), list.end());
        return list;
    };

    std::vector<SolidBounds> found{{}};  // emptied first
    Physics::FixedSolidsInBox(low, high, LayerMask::kEverything, found);
    EXPECT_EQ(names(found), (std::vector<std::string>{"Car"}));

    Physics::BodySolidsInBox(low, high, LayerMask::kEverything, {}, found);
    EXPECT_EQ(names(found), (std::vector<std::string>{"Bike pushed", "Roof", "Van"}));
    const auto roofBounds = std::find_if(found.begin(), found.end(), [&](const SolidBounds& s) { return s.object == &roof; });
    ASSERT_NE(roofBounds, found.end());
    EXPECT_LE(roofBounds->min.z, -2.0f) << "a part has its whole body's bounds";

    std::vector<const GameObject*> passOver{&van, &bike};
    // The list has to be in pointer order before it is handed over, since it is searched and not
    // read through. An unsorted one could let objects on it slip back in.
    std::sort(passOver.begin(), passOver.end());
    Physics::BodySolidsInBox(low, high, LayerMask::kEverything, passOver, found);
    // Passing over the van does not pass over its roof: the list is matched against the object
    // each collider is on, not the body it is part of.
    EXPECT_EQ(names(found), (std::vector<std::string>{"Roof"}));

    van.layer = kCarLayer;
    // The layer, too, is that of the part's own object: the van now matches and its roof does not.
    // The car is on this layer as well but has no body, so it stays out.
    Physics::BodySolidsInBox(low, high, LayerMask::Of(kCarLayer), {}, found);
    EXPECT_EQ(names(found), (std::vector<std::string>{"Van"}));

    Physics::BodySolidsInBox(Vec3(1), Vec3(0), LayerMask::kEverything, {}, found);
    EXPECT_TRUE(found.empty());
    EXPECT_TRUE(Logged("SolidsInBox needs a box whose corners are in order"));
}

// The list passed over is searched, not read through: whichever of a row of bodies are on it,
// however many, those and only those are left out.
TEST_F(QueryTest, BodySolidsLeaveOutExactlyThoseOnTheListPassedOver) {
    std::vector<GameObject*> bodies;
    for (int i = 0; i < 9; ++i) {
        // The row runs from x = -20 to 20 in steps of 5, all of it within the box asked about
        // below.
        bodies.push_back(&MakeBox("Body" + std::to_string(i), Vec3(i * 5.0f - 20, 1, 10), Vec3(1)));
        AddBody(*bodies.back(), false).isKinematic = true;
    }
    PhysicsStep();
    // None, the first, the last, the middle, both ends, a run, every other one from either start,
    // and all: the places where a search through a sorted list could go one too far or stop one
    // short.
    const std::vector<std::vector<int>> passOvers = {
        {}, {0}, {8}, {4}, {0, 8}, {1, 2, 3}, {0, 2, 4, 6, 8}, {1, 3, 5, 7}, {0, 1, 2, 3, 4, 5, 6, 7, 8},
    };
    for (const std::vector<int>& left : passOvers) {
        std::vector<const GameObject*> passOver;
        for (int i : left) passOver.push_back(bodies[i]);
        std::sort(passOver.begin(), passOver.end());
        std::vector<SolidBounds> found;
        Physics::BodySolidsInBox(Vec3(-30, 0, 0), Vec3(30, 5, 20), LayerMask::kEverything, passOver, found);
        std::vector<std::string> names, expected;
        for (const SolidBounds& s : found) names.push_back(s.object->name);
        // The expected names are those not on the list. With single digits, sorting them as text
        // gives the same order as the numbers.
        for (int i = 0; i < 9; ++i)
            if (std::find(left.begin(), left.end(), i) == left.end()) expected.push_back("Body" + std::to_string(i));
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, expected) << left.size() << " passed over";
    }
}

// Bodies and their parts as they are at the time of asking: a part put on a body after an earlier
// question, a part taken off and a body that left are seen as they now stand.
TEST_F(QueryTest, BodySolidsFollowPartsAndBodiesThatComeAndGo) {
    GameObject& van = MakeBox("Van", Vec3(0, 1, 0), Vec3(2, 1, 4));
    AddBody(van).isKinematic = true;
    GameObject& bike = MakeBox("Bike", Vec3(5, 1, 0), Vec3(1, 1, 2));
    Rigidbody& bikeBody = AddBody(bike, false);
    auto found = [] {
        std::vector<SolidBounds> solids;
        Physics::BodySolidsInBox(Vec3(-20, 0, -20), Vec3(20, 6, 20), LayerMask::kEverything, {}, solids);
        std::vector<std::string> names;
        for (const SolidBounds& s : solids) names.push_back(s.object->name);
        std::sort(names.begin(), names.end());
        return names;
    };
    // This first question comes before the changes on purpose: whatever is kept from it must not
    // be what the later ones are answered with.
    EXPECT_EQ(found(), (std::vector<std::string>{"Bike", "Van"}));
    GameObject& roof = MakeBox("Roof", Vec3(0, 2, 0), Vec3(1), &van);
    EXPECT_EQ(found(), (std::vector<std::string>{"Bike", "Roof", "Van"}));
    roof.GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_EQ(found(), (std::vector<std::string>{"Bike", "Van"}));
    // Switching off the Rigidbody leaves the bike's collider in place, but it is then on no body
    // and so drops out of this list.
    bikeBody.SetEnabled(false);
    EXPECT_EQ(found(), (std::vector<std::string>{"Van"}));
}

// What the fixed list is kept by: every change to a collider on no body moves the version on,
// and nothing a body or a zone does.
TEST_F(QueryTest, TheFixedSolidsVersionMovesOnWithEveryChangeToAFixedCollider) {
    GameObject& van = MakeBox("Van", Vec3(10, 1, 0), Vec3(2, 1, 4));
    auto& body = AddBody(van);
    body.isKinematic = true;
    GameObject& post = MakeBox("Post", Vec3(-10, 1, 0), Vec3(1, 2, 1));
    Physics::FixedSolidsVersion();
    struct Case {
        const char* change;
        std::function<void()> make;
        bool moves;
    };
    // The cases share one world and run in this order: the post has to be switched off before
    // switching it on can be a change.
    const Case cases[] = {
        {"a fixed collider moved", [&] { post.transform().SetPosition(Vec3(-12, 1, 0)); }, true},
        {"a fixed collider resized", [&] { post.GetComponent<BoxCollider>()->size = Vec3(2, 2, 2); }, true},
        {"a fixed collider added", [&] { MakeBox("Crate", Vec3(0, 1, 8), Vec3(1, 1, 1)); }, true},
        {"a fixed collider switched off", [&] { post.SetActive(false); }, true},
        {"a fixed collider switched on", [&] { post.SetActive(true); }, true},
        {"a body moved", [&] { body.MovePosition(Vec3(12, 1, 0)); }, false},
        {"a zone moved", [&] { zone->transform().SetPosition(Vec3(0, 5, 0)); }, false},
        {"a step with nothing changed", [&] { Engine::Get().Step(0.02f); }, false},
    };
    for (const Case& c : cases) {
        // Read afresh for each case, so one case's change is not counted for the next. The test
        // asks whether the number differs, not by how much.
        const uint64_t before = Physics::FixedSolidsVersion();
        c.make();
        EXPECT_EQ(Physics::FixedSolidsVersion() != before, c.moves) << c.change;
    }
}

// An object moved by code takes all its colliders along, on a body or not, however many it has.
TEST_F(QueryTest, EveryColliderOfAMovedObjectGoesWithIt) {
    for (bool onBody : {false, true})
        for (int count : {1, 2, 3}) {
            GameObject& sign = GameObject::Create("Sign");
            sign.transform().SetPosition(Vec3(20, 1, 20));
            std::vector<BoxCollider*> boards;
            for (int i = 0; i < count; ++i) {
                boards.push_back(&sign.AddComponent<BoxCollider>());
                // Boards are stacked 2 m apart, at y = 1, 3 and 5, so a ray at each height tells
                // them apart.
                boards.back()->center = Vec3(0, i * 2.0f, 0);
            }
            if (onBody) AddBody(sign, false).isKinematic = true;
            PhysicsStep();
            // The step before this has settled the boards at their first place; no step follows,
            // so the rays must find them moved by the query itself.
            sign.transform().SetPosition(Vec3(-20, 1, -20));
            for (int i = 0; i < count; ++i) {
                RaycastHit hit;
                const bool found = Physics::Raycast(Vec3(-20, 1 + i * 2.0f, -30), Vec3(0, 0, 1), 20, hit);
                // The hit has to be this very board: one that lagged behind would not be made up
                // for by another on the same object.
                EXPECT_TRUE(found && hit.collider == boards[i]) << onBody << " " << count << " board " << i;
                EXPECT_FALSE(Physics::Raycast(Vec3(20, 1 + i * 2.0f, 10), Vec3(0, 0, 1), 20, hit))
                    << onBody << " " << count << " board " << i << " left behind";
            }
            // The next sign is moved to the same place, where boards left from this one would
            // stand in its rays.
            GameObject::Destroy(&sign);
            PhysicsStep();
        }
}
