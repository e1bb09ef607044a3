#include <gtest/gtest.h>

#include <functional>

#include "GameTest.h"

namespace {
void ExpectNear(const Vec3& actual, const Vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// Parent at (10, 0, 0), turned a quarter about up, scaled 2: its local +x
// points along world -z and is twice as long.
class TransformTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        parent = &Make("Parent");
        parent->transform().SetLocalPosition({10, 0, 0});
        parent->transform().SetLocalRotation(EulerDegrees(0, 90, 0));
        parent->transform().SetLocalScale({2, 2, 2});
        child = &Make("Child", parent);
    }
    GameObject* parent = nullptr;
    GameObject* child = nullptr;
};

TEST_F(TransformTest, ChildWorldPlacementGoesThroughTheParent) {
    child->transform().SetLocalPosition({1, 0, 0});
    child->transform().SetLocalRotation(EulerDegrees(0, 90, 0));
    child->transform().SetLocalScale({1, 3, 1});

    ExpectNear(child->transform().position(), {10, 0, -2});
    ExpectNear(child->transform().forward(), {0, 0, -1});
    ExpectNear(child->transform().lossyScale(), {2, 6, 2});
}

TEST_F(TransformTest, SettingWorldValuesSolvesForLocalOnes) {
    child->transform().SetPosition({10, 4, 6});
    child->transform().SetRotation(IdentityRotation());

    ExpectNear(child->transform().localPosition(), {-3, 2, 0});
    ExpectNear(child->transform().position(), {10, 4, 6});
    ExpectNear(child->transform().forward(), kForward);
}

TEST_F(TransformTest, PointConversionsAreInverses) {
    const Vec3 local{0.5f, -1, 3};
    Vec3 world = parent->transform().TransformPoint(local);
    ExpectNear(world, {16, -2, -1});
    ExpectNear(parent->transform().InverseTransformPoint(world), local);
}

TEST_F(TransformTest, ReparentingKeepsWorldPlacementOnlyWhenAsked) {
    auto& other = Make("Other");
    child->transform().SetLocalPosition({1, 0, 0});

    child->SetParent(&other);
    ExpectNear(child->transform().position(), {10, 0, -2});
    ExpectNear(child->transform().forward(), {1, 0, 0});
    ExpectNear(child->transform().lossyScale(), {2, 2, 2});

    child->SetParent(parent, false);
    ExpectNear(child->transform().localPosition(), {10, 0, -2});
    ExpectNear(child->transform().lossyScale(), {4, 4, 4});

    child->SetParent(&other);
    ExpectNear(child->transform().localScale(), {4, 4, 4});
}

TEST_F(TransformTest, EulerAnglesRollThenPitchThenYaw) {
    ExpectNear(EulerDegrees(0, 90, 90) * kRight, kUp);
    ExpectNear(EulerDegrees(90, 90, 0) * kForward, -kUp);
    ExpectNear(EulerDegrees(0, 90, 0) * kForward, kRight);
}

TEST_F(TransformTest, RotateTurnsAboutTheObjectsOwnAxes) {
    child->transform().SetLocalRotation(EulerDegrees(0, 0, 90));
    child->transform().Rotate({0, 90, 0});
    // A yaw about its own up turns forward to its own right, which the roll has pointed up.
    ExpectNear(child->transform().localRotation() * kForward, kUp);
}

TEST_F(TransformTest, VersionGrowsWithEveryMoveOfTheObjectOrAnAncestor) {
    auto& low = Make("Low");
    uint64_t v0 = child->transform().version();
    parent->transform().SetLocalPosition({0, 1, 0});
    uint64_t v1 = child->transform().version();
    EXPECT_GT(v1, v0);
    child->SetParent(&low);
    // The new parent has moved less often than the old one: a count could go down here.
    EXPECT_GT(child->transform().version(), v1);
}

// World values are kept between reads: every change above an object that was
// read before must still reach it, whichever ancestor changed and however.
TEST_F(TransformTest, KeptWorldValuesFollowEveryChangeAboveThem) {
    auto& grandchild = Make("Grandchild", child);
    grandchild.transform().SetLocalPosition({0, 0, 1});
    auto& other = Make("Other");
    other.transform().SetLocalPosition({0, 5, 0});
    struct Case {
        const char* name;
        std::function<void()> change;
    } cases[] = {
        {"parent moved", [&] { parent->transform().SetLocalPosition({0, 3, 0}); }},
        {"parent turned", [&] { parent->transform().SetLocalRotation(EulerDegrees(0, -45, 0)); }},
        {"parent scaled", [&] { parent->transform().SetLocalScale({3, 1, 1}); }},
        {"child moved twice", [&] {
             child->transform().SetLocalPosition({1, 0, 0});
             child->transform().SetLocalPosition({2, 0, 0});
         }},
        {"child moved under another parent", [&] { child->SetParent(&other, false); }},
        {"new parent moved", [&] { other.transform().SetLocalPosition({7, 0, 0}); }},
    };
    for (const auto& c : cases) {
        (void)grandchild.transform().position();  // the value is kept from here
        c.change();
        // What the chain gives when walked from the top, one local step at a time.
        const Transform& p = *child->transform().parent();
        const Vec3 childWorld = p.position() + p.rotation() * (p.lossyScale() * child->transform().localPosition());
        const Quat childRotation = glm::normalize(p.rotation() * child->transform().localRotation());
        const Vec3 childScale = p.lossyScale() * child->transform().localScale();
        SCOPED_TRACE(c.name);
        ExpectNear(grandchild.transform().position(), childWorld + childRotation * (childScale * Vec3(0, 0, 1)));
    }
}
}  // namespace
