/*
 * Checks the bookkeeping of the animation components: the animator keeps its parameters and the
 * list of played states, and the rig builder switches its layers by index.
 */
#include <gtest/gtest.h>

#include "GameTest.h"
#include "platform/animation/Animator.h"
#include "platform/animation/RigBuilder.h"

class AnimatorTest : public GameTest {};

TEST_F(AnimatorTest, RemembersParametersAndEveryPlayedState) {
    auto& animator = Make("Rider").AddComponent<Animator>();
    EXPECT_FALSE(animator.GetBool("Walk"));
    animator.SetBool("Walk", true);
    animator.SetBool("Carry", true);
    animator.SetBool("Carry", false);
    EXPECT_TRUE(animator.GetBool("Walk"));
    EXPECT_FALSE(animator.GetBool("Carry"));

    animator.Play("Idle");
    animator.Play("Wave");
    // A state without a name is logged and dropped, so it neither becomes current nor enters the
    // list.
    animator.Play("");
    EXPECT_EQ(animator.currentState(), "Wave");
    EXPECT_EQ(animator.playedStates(), (std::vector<std::string>{"Idle", "Wave"}));
    EXPECT_TRUE(Logged("state without a name"));
}

TEST_F(AnimatorTest, RigLayerOutOfRangeIsLoggedAndIgnored) {
    auto& rig = Make("Rider").AddComponent<RigBuilder>();
    rig.layers = {{"HoldBox"}, {"HoldBag"}};
    rig.SetLayerActive(1, true);
    // With two layers the valid indices are 0 and 1, so 2 is the first one out of range; it must
    // not grow the list.
    rig.SetLayerActive(2, true);
    EXPECT_FALSE(rig.layerActive(0));
    EXPECT_TRUE(rig.layerActive(1));
    EXPECT_FALSE(rig.layerActive(2));
    EXPECT_EQ(rig.layers.size(), 2u);
    EXPECT_TRUE(Logged("no rig layer 2 of 2"));
}
