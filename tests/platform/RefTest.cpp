/*
 * Checks when a Ref goes empty and how it compares. Refs are taken before a Destroy and read on
 * both sides of the frame step that carries it out.
 */
#include <gtest/gtest.h>

#include "GameTest.h"

namespace {
class Marker : public Component {};

class RefTest : public GameTest {};

TEST_F(RefTest, EmptiesWhenItsObjectIsDestroyedAtTheEndOfTheFrame) {
    auto& parent = Make("Parent");
    auto& child = Make("Child", &parent);
    Ref<GameObject> parentRef(parent), childRef(child);
    Ref<Marker> markerRef(child.AddComponent<Marker>());
    Ref<Component> baseRef = markerRef;

    GameObject::Destroy(&parent);
    // Destroy takes effect at the end of the frame, so the refs still resolve here; after the step
    // the child and its component have gone with the parent.
    EXPECT_EQ(parentRef.get(), &parent);
    EXPECT_TRUE(markerRef);
    Step();

    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(markerRef);
    EXPECT_FALSE(baseRef);
    EXPECT_EQ(markerRef.get(), nullptr);
}

TEST_F(RefTest, DestroyingAComponentLeavesItsObject) {
    auto& object = Make();
    Ref<GameObject> objectRef(object);
    Ref<Marker> markerRef(object.AddComponent<Marker>());
    GameObject::Destroy(markerRef.get());
    // The object stops finding the component at once, even before the step.
    EXPECT_EQ(object.GetComponent<Marker>(), nullptr);
    Step();
    EXPECT_FALSE(markerRef);
    EXPECT_EQ(objectRef.get(), &object);
    EXPECT_TRUE(object.components().empty());
}

TEST_F(RefTest, NeverResolvesToTheNextObjectInItsSlot) {
    auto& first = Make("First");
    Ref<GameObject> old(first);
    ObjectTable::Handle oldHandle = first.handle();
    GameObject::Destroy(&first);
    Step();

    auto& second = Make("Second");
    // The rest proves something only if the slot is reused. With equal indexes, another part of
    // the handle must tell the two objects apart.
    ASSERT_EQ(second.handle().index, oldHandle.index);
    EXPECT_FALSE(old);
    EXPECT_NE(old, Ref<GameObject>(second));
    EXPECT_EQ(Ref<GameObject>(second).get(), &second);
}

TEST_F(RefTest, EmptyRefsCompareEqualAndReset) {
    Ref<GameObject> a, b(nullptr);
    EXPECT_EQ(a, b);
    auto& object = Make();
    Ref<GameObject> c(object);
    EXPECT_TRUE(c);
    c.reset();
    EXPECT_FALSE(c);
}
}  // namespace
