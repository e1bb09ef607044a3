/*
 * Builds a person with a parcel and drives AIParcelController through the hand-over, the wait and
 * the walk back. GiveParcel and TakeParcel change the parcel, the rig layer and the log at once,
 * while the idle pose ends only after simulated time that the tests advance with RunFor. The
 * animator's isIdle flag stands for waiting, and the person going inactive stands for having left.
 * BuildPerson has to run first in a test, since it fills the pointers the checks read.
 */
#include <gtest/gtest.h>

#include "GameTest.h"
#include "delivery/AIParcelController.h"
#include "platform/animation/Animator.h"
#include "platform/animation/RigBuilder.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshBuilder.h"

namespace {

// A person at a stop with a parcel in its hands, a carrying pose and a return
// point 6 m away; the navmesh under them only where a test asks for it.
class AIParcelControllerTest : public GameTest {
  protected:
    // The fields are filled between BeginBuild and EndBuild, so the controller has them when it
    // wakes. Each call makes a new person and redirects the fixture's pointers to it, so in a loop
    // the checks read the latest one. The Carry layer starts active only for a giver, matching the
    // parcel in its hands.
    AIParcelController& BuildPerson(ParcelState state, bool withAgent = false) {
        person = &Make("Worker");
        person->transform().SetPosition({0, 0, 0});
        back = &Make("Return point");
        back->transform().SetPosition({6, 0, 0});
        Engine::Get().BeginBuild();
        if (withAgent) person->AddComponent<NavMeshAgent>();
        animator = &person->AddComponent<Animator>();
        rig = &person->AddComponent<RigBuilder>();
        rig->layers = {{"Carry", state == ParcelState::GiveParcel, 1}};
        parcel = &Make("Parcel", person);
        auto& controller = person->AddComponent<AIParcelController>();
        controller.initialState = state;
        controller.returnPoint = back;
        controller.parcel = parcel;
        controller.animator = animator;
        controller.rig = rig;
        Engine::Get().EndBuild();
        return controller;
    }

    GameObject* person = nullptr;
    GameObject* back = nullptr;
    GameObject* parcel = nullptr;
    Animator* animator = nullptr;
    RigBuilder* rig = nullptr;
};

TEST_F(AIParcelControllerTest, StartsIdleHoldingTheParcelOnlyWhenItGivesOne) {
    for (ParcelState state : {ParcelState::GiveParcel, ParcelState::TakeParcel}) {
        BuildPerson(state);
        EXPECT_EQ(parcel->activeSelf(), state == ParcelState::GiveParcel);
        EXPECT_TRUE(animator->GetBool("isIdle"));
    }
}

TEST_F(AIParcelControllerTest, HandOverWaitsThreeSecondsThenWalks) {
    struct Case {
        ParcelState state;
        bool give;
        bool parcelAfter;
        const char* line;
    };
    for (Case c : {Case{ParcelState::GiveParcel, true, false, "AI gave parcel"},
                   Case{ParcelState::TakeParcel, false, true, "AI took parcel"}}) {
        Log::ClearCapture();
        AIParcelController& controller = BuildPerson(c.state);
        c.give ? controller.GiveParcel() : controller.TakeParcel();
        EXPECT_EQ(parcel->activeSelf(), c.parcelAfter) << c.line;
        EXPECT_EQ(rig->layerActive(0), c.parcelAfter) << c.line;
        EXPECT_TRUE(Logged(c.line));
        // 2.9 s is just short of the three-second wait and 2.9 + 0.2 = 3.1 s is just past it, so
        // the pair pins the delay to within 0.2 s.
        RunFor(2.9f);
        EXPECT_TRUE(animator->GetBool("isIdle")) << c.line;
        RunFor(0.2f);
        EXPECT_FALSE(animator->GetBool("isIdle")) << c.line;
    }
}

TEST_F(AIParcelControllerTest, SecondHandOverIsIgnoredEvenBeforeTheWalk) {
    AIParcelController& customer = BuildPerson(ParcelState::TakeParcel);
    customer.TakeParcel();
    RunFor(2.0f);
    customer.TakeParcel();
    customer.GiveParcel();
    EXPECT_EQ(LogCount("AI took parcel"), 1u);
    EXPECT_FALSE(Logged("AI gave parcel"));
    EXPECT_TRUE(parcel->activeSelf());
    // The walk keeps the time of the first hand-over, not of the ignored ones.
    RunFor(1.1f);
    EXPECT_FALSE(animator->GetBool("isIdle"));
    RunFor(10.0f);
    customer.GiveParcel();
    EXPECT_FALSE(Logged("AI gave parcel"));
}

TEST_F(AIParcelControllerTest, LeavesInTheFirstFrameWithinHalfAMetreInThreeDimensions) {
    struct Case {
        Vec3 offset;  // from the return point
        bool leaves;
    };
    // The limit of 0.5 m is inclusive and measured on all axes: (0.4, 0.4, 0) is about 0.57 m away
    // and stays, (0, -0.3, 0.3) is about 0.42 m away and leaves.
    const Case cases[] = {
        {{0.6f, 0, 0}, false},    {{0.45f, 0, 0}, true},    {{0.5f, 0, 0}, true},
        {{0.4f, 0.4f, 0}, false}, {{0, -0.3f, 0.3f}, true}, {{0, 0.51f, 0}, false},
    };
    for (const Case& c : cases) {
        AIParcelController& customer = BuildPerson(ParcelState::TakeParcel);
        customer.TakeParcel();
        person->transform().SetPosition(back->transform().position() + c.offset);
        RunFor(2.9f);
        EXPECT_TRUE(person->activeSelf()) << "still waiting";
        RunFor(0.2f);
        EXPECT_EQ(person->activeSelf(), !c.leaves) << c.offset.x << " " << c.offset.y << " " << c.offset.z;
    }
}

TEST_F(AIParcelControllerTest, WalksOverTheNavmeshToTheReturnPointAndLeaves) {
    // The ground is built before the person, so the agent has a navmesh when it is added.
    NavMeshBuilder ground;
    ground.AddWalkableRectangle({0, 0, 0}, {30, 30});
    ASSERT_TRUE(ground.Build());
    AIParcelController& worker = BuildPerson(ParcelState::GiveParcel, true);
    auto* agent = person->GetComponent<NavMeshAgent>();
    Step();
    EXPECT_TRUE(agent->isStopped());
    worker.GiveParcel();
    RunFor(3.1f);
    EXPECT_FALSE(agent->isStopped());
    float walked = 0;
    // walked adds up seconds, not metres, and ends the loop after about 10 s if the person does
    // not leave.
    while (person->activeSelf() && walked < 10) {
        RunFor(0.1f);
        walked += 0.1f;
    }
    EXPECT_FALSE(person->activeSelf());
    EXPECT_LE(glm::distance(person->transform().position(), back->transform().position()), 0.5f + 0.1f);
}

}  // namespace
