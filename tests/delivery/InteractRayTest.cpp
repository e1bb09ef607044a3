/*
 * Tests the look-and-press ray against a lid in front of the rider's camera. As frames run, the
 * ray decides whether the action button and the lid's outline are shown; a press uses the
 * container in view at once and moves the parcel between the hands and its stowed place a second
 * later. The tests turn the camera or change reach and mask, then call Step so that the ray looks
 * again before they read the result.
 */
#include <gtest/gtest.h>

#include "GameTest.h"
#include "delivery/PizzaBagLid.h"
#include "delivery/Player_InteractRayScript.h"
#include "platform/animation/RigBuilder.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Outline.h"
#include "platform/ui/Button.h"
#include "player/TpsController_Custom.h"

namespace {

// The lid's object and the ray's mask must agree on this layer; the off-layer case uses the next
// one, 10.
constexpr int kInteractLayer = 9;

// The on-foot rider with its camera looking along +z at eye height, a bag lid
// 2 m ahead on the interaction layer, and the action button of the HUD.
class InteractRayTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        Engine::Get().BeginBuild();
        GameObject& riderObject = Make("Rider");
        rider = &riderObject.AddComponent<TpsController_Custom>();
        rider->_pizzaProp = &Make("PizzaBox", &riderObject);
        rider->_bagProp = &Make("Bag", &riderObject);
        rider->_pizzaProp->SetActive(false);
        rider->_bagProp->SetActive(false);
        camera = &Make("Camera", &riderObject);
        camera->transform().SetPosition({0, 1.5f, 0});

        GameObject& lidObject = Make("Lid");
        lidObject.layer = kInteractLayer;
        // The lid is at camera height, so a level ray hits it. Its box is 0.6 m deep, which puts
        // the near face at 2 - 0.3 = 1.7 m, beyond the 1.5 m reach tried later and within the 3 m
        // one.
        lidObject.transform().SetPosition({0, 1.5f, 2});
        auto& shape = lidObject.AddComponent<BoxCollider>();
        shape.size = {0.6f, 0.2f, 0.6f};
        shape.isTrigger = true;
        outline = &lidObject.AddComponent<Outline>();
        lid = &lidObject.AddComponent<PizzaBagLid>();
        lid->outline = {outline};

        action = &Make("ActionButton").AddComponent<Button>();
        ray = &Make("Ray").AddComponent<Player_InteractRayScript>();
        ray->interactLayer = LayerMask::Of(kInteractLayer);
        ray->actionButton = action;
        ray->playerCamera = camera;
        ray->_tpsController_Custom = rider;
        Engine::Get().EndBuild();
    }
    void LookAway() { camera->transform().SetRotation(glm::angleAxis(glm::radians(90.0f), kUp)); }
    void LookAtLid() { camera->transform().SetRotation(IdentityRotation()); }
    bool ButtonShown() const { return action->gameObject().activeSelf(); }

    TpsController_Custom* rider = nullptr;
    GameObject* camera = nullptr;
    PizzaBagLid* lid = nullptr;
    Outline* outline = nullptr;
    Button* action = nullptr;
    Player_InteractRayScript* ray = nullptr;
};

TEST_F(InteractRayTest, ActionButtonShowsOnlyWhileTheRayRestsOnAContainer) {
    EXPECT_FALSE(ButtonShown());
    Step();
    EXPECT_TRUE(ButtonShown());
    EXPECT_TRUE(outline->enabled());

    LookAway();
    Step();
    EXPECT_FALSE(ButtonShown());
    EXPECT_FALSE(outline->enabled());

    struct Case {
        const char* name;
        float reach;
        uint32_t mask;
    };
    for (Case c : {Case{"out of reach", 1.5f, LayerMask::Of(kInteractLayer)},
                   Case{"off the layer", 3.0f, LayerMask::Of(kInteractLayer + 1)}}) {
        // Turning back to the lid first leaves the reach or the mask as the one reason for a miss.
        LookAtLid();
        ray->rayDistance = c.reach;
        ray->interactLayer = c.mask;
        Step();
        EXPECT_FALSE(ButtonShown()) << c.name;
        EXPECT_FALSE(outline->enabled()) << c.name;
    }
}

TEST_F(InteractRayTest, PressUsesTheLidAndStowsTheParcelOneSecondLater) {
    rider->havingParcel = true;
    rider->Hold_Pizza(true);
    Step();
    ASSERT_TRUE(action->Press());
    EXPECT_TRUE(lid->IsOpen());
    RunFor(0.9f);
    EXPECT_TRUE(rider->havingParcel);
    EXPECT_FALSE(ray->emptyhand);
    RunFor(0.2f);
    EXPECT_FALSE(rider->havingParcel);
    EXPECT_TRUE(ray->emptyhand);

    // A press while it is stowed takes it out again, even when looking elsewhere.
    LookAway();
    Step();
    ray->InteractPressed();
    RunFor(1.1f);
    EXPECT_TRUE(rider->havingParcel);
    EXPECT_FALSE(ray->emptyhand);
}

TEST_F(InteractRayTest, TwoPressesWithinASecondReverseEachOther) {
    rider->havingParcel = true;
    Step();
    action->Press();
    RunFor(0.5f);
    action->Press();
    EXPECT_FALSE(lid->IsOpen());
    // Each press keeps its own delay: the first stows the parcel 1.0 s after the start, seen here
    // at 1.1 s, and the second takes it out at 1.5 s, seen at 1.6 s.
    RunFor(0.6f);
    EXPECT_FALSE(rider->havingParcel);
    EXPECT_TRUE(ray->emptyhand);
    RunFor(0.5f);
    EXPECT_TRUE(rider->havingParcel);
    EXPECT_FALSE(ray->emptyhand);
}

TEST_F(InteractRayTest, PressWithEmptyHandsAndNothingStowedChangesNothing) {
    Step();
    action->Press();
    RunFor(1.5f);
    EXPECT_FALSE(rider->havingParcel);
    // emptyhand stays false although the rider holds nothing, so it is not simply the opposite of
    // havingParcel.
    EXPECT_FALSE(ray->emptyhand);
    EXPECT_FALSE(rider->_pizzaProp->activeSelf());
}

}  // namespace
