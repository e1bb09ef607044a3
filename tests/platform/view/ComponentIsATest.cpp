/*
 * Checks type questions asked of components through their base class, and the search for the first
 * component of a kind on an object. IsA must see through inheritance, and FirstOf must agree with
 * GetComponent.
 */
#include <gtest/gtest.h>

#include "GameTest.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/view/ComponentIsA.h"

namespace {
class Signboard : public MeshRenderer {};
class Gauge : public Component {};
}  // namespace

class ComponentIsATest : public GameTest {};

TEST_F(ComponentIsATest, EachTypeIsToldByWhatItDerivesFromWhicheverTypeWasAskedFirst) {
    GameObject& shop = Make("Shop");
    const Component& sign = shop.AddComponent<Signboard>();
    const Component& gauge = shop.AddComponent<Gauge>();
    const Component& box = shop.AddComponent<BoxCollider>();
    // The second pass repeats the same questions, so an answer remembered from the first pass must
    // still be right for each pair of types.
    for (int time = 0; time < 2; ++time) {
        EXPECT_TRUE(IsA<MeshRenderer>(sign)) << "asked " << time + 1 << " times";
        EXPECT_TRUE(IsA<Renderer>(sign));
        EXPECT_FALSE(IsA<MeshRenderer>(gauge));
        EXPECT_FALSE(IsA<MeshRenderer>(box));
        EXPECT_TRUE(IsA<Collider>(box));
        EXPECT_FALSE(IsA<Collider>(sign));
    }
}

TEST_F(ComponentIsATest, TheFirstOfAKindPassesOverOneBeingDestroyedAsGetComponentDoes) {
    GameObject& shop = Make("Shop");
    // Comes first on the object and is no MeshRenderer, so the search has to step over it.
    shop.AddComponent<Gauge>();
    auto& old = shop.AddComponent<MeshRenderer>();
    auto& sign = shop.AddComponent<Signboard>();
    EXPECT_EQ(FirstOf<MeshRenderer>(shop), &old);
    GameObject::Destroy(&old);
    // No step has run since Destroy, so the old renderer must be passed over as soon as it is
    // marked, and the derived Signboard found in its place.
    EXPECT_EQ(FirstOf<MeshRenderer>(shop), &sign);
    EXPECT_EQ(FirstOf<MeshRenderer>(shop), shop.GetComponent<MeshRenderer>());
    EXPECT_EQ(FirstOf<BoxCollider>(shop), nullptr);
}
