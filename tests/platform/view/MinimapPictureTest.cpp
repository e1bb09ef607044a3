/*
 * Sets up a minimap display, a camera above the origin and two streets, then checks what
 * MinimapPicture::Collect makes of them. Positions in the picture are fractions of the map's
 * radius, so the disc has radius 1 and north is +y. The fixture leaves the display without a
 * source camera, and a test has to set one before Collect shows anything. Collect reads the scene
 * as it stands, so it is called again after each change.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "GameTest.h"
#include "platform/minimap/MinimapDisplay.h"
#include "platform/minimap/MinimapMarker.h"
#include "platform/minimap/MinimapRoute.h"
#include "platform/roads/RoadNetwork.h"
#include "platform/view/MinimapPicture.h"

// A map of 50 m around a camera looking straight down over the origin, heading north.
class MinimapPictureTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        display = &Make("Radar").AddComponent<MinimapDisplay>();
        display->worldRadius = 50;
        camera = &Make("MinimapCamera");
        camera->transform().SetPosition({0, 60, 0});
        camera->transform().SetRotation(EulerDegrees(90, 0, 0));
        roads = &Make("City").AddComponent<RoadNetwork>();
        // This street runs 100 m to either side, twice the radius, so it has to be cut at both
        // edges of the disc.
        int west = roads->graph.AddNode({-100, 0, 0}), east = roads->graph.AddNode({100, 0, 0});
        // The second street lies 200 m north, four times the radius, so no stroke of it may
        // appear.
        int farA = roads->graph.AddNode({-100, 0, 200}), farB = roads->graph.AddNode({100, 0, 200});
        roads->graph.AddStreet(west, east);
        roads->graph.AddStreet(farA, farB);
    }
    MinimapDisplay* display = nullptr;
    GameObject* camera = nullptr;
    RoadNetwork* roads = nullptr;
};

TEST_F(MinimapPictureTest, NothingIsShownWithoutALiveMinimap) {
    EXPECT_FALSE(MinimapPicture::Collect().shown) << "no source camera yet";
    display->SetSourceCamera(camera);
    EXPECT_TRUE(MinimapPicture::Collect().shown);
    // The source camera stays set here; switching off the display's object is enough to hide the
    // map.
    display->gameObject().SetActive(false);
    EXPECT_FALSE(MinimapPicture::Collect().shown);
}

TEST_F(MinimapPictureTest, StreetsAndTheRouteAreCutToTheDisc) {
    display->SetSourceCamera(camera);
    MinimapPicture picture = MinimapPicture::Collect();
    ASSERT_FALSE(picture.streets.empty());
    float west = 0, east = 0;
    for (const auto& stroke : picture.streets) {
        for (const Vec2& p : {stroke.from, stroke.to}) {
            EXPECT_LE(glm::length(p), 1.0f) << "off the disc";
            EXPECT_NEAR(p.y, 0, 1e-4f) << "the street far to the north is off the map, this one runs across";
            west = std::min(west, p.x);
            east = std::max(east, p.x);
        }
    }
    // Cut in pieces of 12.5 m, the street reaches to within a piece of the edge on both sides.
    EXPECT_LT(west, -0.7f);
    // A piece of 12.5 m is 0.25 of the 50 m radius, so the strokes reach at least 0.75; 0.7 leaves
    // a little slack.
    EXPECT_GT(east, 0.7f);
    EXPECT_TRUE(picture.route.empty());

    auto& route = Make("Route").AddComponent<MinimapRoute>();
    route.roads = roads;
    route.SetStart(Vec3(-100, 0, 0));
    route.SetDestination(Vec3(100, 0, 0));
    route.StartCalculatingAndShowing();
    Step();
    picture = MinimapPicture::Collect();
    EXPECT_FALSE(picture.route.empty());
    for (const auto& stroke : picture.route) EXPECT_LE(glm::length(stroke.to), 1.0f);
}

TEST_F(MinimapPictureTest, ShownMarkersOnTheMapCarryTheirIcon) {
    display->SetSourceCamera(camera);
    GameObject& van = Make("Van");
    van.transform().SetPosition({0, 0, 25});
    van.AddComponent<MinimapMarker>().icon = "van";
    GameObject& far = Make("FarBike");
    // 500 m is ten times the radius, so this marker is off the map and only the van's is left to
    // count.
    far.transform().SetPosition({0, 0, 500});
    far.AddComponent<MinimapMarker>().icon = "bike";
    MinimapPicture picture = MinimapPicture::Collect();
    // An assertion that stops the test, since the lines below read the first marker.
    ASSERT_EQ(picture.markers.size(), 1u);
    EXPECT_EQ(picture.markers[0].icon, "van");
    // 25 m north over a radius of 50 m gives 0.5 up the disc.
    EXPECT_NEAR(glm::distance(picture.markers[0].at, Vec2(0, 0.5f)), 0, 1e-4f);
}
