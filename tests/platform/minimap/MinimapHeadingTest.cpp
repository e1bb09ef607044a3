#include <gtest/gtest.h>

#include "GameTest.h"
#include "platform/minimap/MinimapDisplay.h"

// The on-foot minimap camera hangs under the chase camera, which is pitched a
// few degrees down: the map camera then looks down and a little backwards.
TEST_F(GameTest, AMinimapCameraLookingDownAndSlightlyBackStillHasAheadUpTheMap) {
    auto& display = Make("Radar").AddComponent<MinimapDisplay>();
    display.worldRadius = 50;
    GameObject& chase = Make("TpsCam");
    chase.transform().SetRotation(EulerDegrees(8, 0, 0));  // facing +z, pitched down
    GameObject& camera = Make("MinimapCamera", &chase);
    camera.transform().SetLocalPosition({0, 60, 0});
    camera.transform().SetLocalRotation(EulerDegrees(90, 0, 0));
    ASSERT_LT(camera.transform().forward().z, 0) << "the fixture's camera must lean backwards";
    display.SetSourceCamera(&camera);

    const Vec3 below = camera.transform().position() * Vec3(1, 0, 1);
    auto ahead = display.WorldToMap(below + Vec3(0, 0, 20));
    ASSERT_TRUE(ahead.has_value());
    EXPECT_NEAR(ahead->y, 0.4f, 0.01f);
    EXPECT_NEAR(ahead->x, 0, 0.01f);
    auto right = display.WorldToMap(below + Vec3(20, 0, 0));
    ASSERT_TRUE(right.has_value());
    EXPECT_GT(right->x, 0.35f) << "east is on the right of a map heading north";
}
