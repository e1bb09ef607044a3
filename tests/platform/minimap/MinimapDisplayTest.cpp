/*
 * Checks how MinimapDisplay turns world positions into map positions around a source camera, and
 * which MinimapMarkers it lists. On the map 1 stands for worldRadius metres and the camera's
 * heading is up; a place out of range, or a missing camera, gives no value. Markers are found
 * without being handed to the display, so what counts is that they are enabled, active and in
 * range.
 */
#include <gtest/gtest.h>

#include "GameTest.h"
#include "platform/minimap/MinimapDisplay.h"
#include "platform/minimap/MinimapMarker.h"

class MinimapDisplayTest : public GameTest {
  protected:
    // The objects belong to the engine, so the fixture only points at them. No source camera is
    // chosen here; each test does that itself.
    void SetUp() override {
        GameTest::SetUp();
        display = &Make("Radar").AddComponent<MinimapDisplay>();
        display->worldRadius = 50;
        vanCamera = &Make("VanMinimapCamera");
        footCamera = &Make("FootMinimapCamera");
    }
    MinimapDisplay* display = nullptr;
    GameObject* vanCamera = nullptr;
    GameObject* footCamera = nullptr;
};

TEST_F(MinimapDisplayTest, MapsTheWorldAroundTheSourceCamera) {
    EXPECT_FALSE(display->WorldToMap({0, 0, 0}).has_value()) << "no source camera yet";

    // Looking straight down, heading east (its up along +x).
    vanCamera->transform().SetPosition({100, 30, 0});
    vanCamera->transform().SetRotation(EulerDegrees(90, 90, 0));
    display->SetSourceCamera(vanCamera);
    EXPECT_EQ(display->sourceCamera(), vanCamera);

    struct Case {
        Vec3 world;
        std::optional<Vec2> map;
    };
    // The offset from the camera is divided by worldRadius: 25 m ahead is 25 / 50 = 0.5 up, and 60
    // m ahead is 1.2, off the map. The camera's height of 30 does not count.
    const Case cases[] = {
        {{100, 0, 0}, Vec2(0, 0)},      {{125, 0, 0}, Vec2(0, 0.5f)},  // ahead is up the map
        {{100, 0, -25}, Vec2(0.5f, 0)},                                // heading east, south is on the right
        {{100, 0, 50}, Vec2(-1, 0)},                                   // the very edge is still on the map
        {{160, 0, 0}, std::nullopt},
    };
    for (const Case& c : cases) {
        auto map = display->WorldToMap(c.world);
        ASSERT_EQ(map.has_value(), c.map.has_value()) << c.world.x << ", " << c.world.z;
        if (map) {
            EXPECT_NEAR(glm::distance(*map, *c.map), 0, 1e-4) << c.world.x << ", " << c.world.z;
        }
    }

    display->SetSourceCamera(footCamera);
    // footCamera was never moved or turned, so +z is ahead of it.
    EXPECT_NEAR(glm::distance(*display->WorldToMap({0, 0, 25}), Vec2(0, 0.5f)), 0, 1e-4);
    GameObject::Destroy(footCamera);
    Step();
    // The display must answer null once the camera is destroyed, not keep the old pointer.
    EXPECT_EQ(display->sourceCamera(), nullptr);
    EXPECT_FALSE(display->WorldToMap({0, 0, 0}).has_value());
}

TEST_F(MinimapDisplayTest, ShowsOnlyEnabledMarkersInRange) {
    display->SetSourceCamera(footCamera);
    auto& van = Make("Van");
    auto& vanMarker = van.AddComponent<MinimapMarker>();
    auto& bike = Make("Bike");
    bike.transform().SetPosition({0, 0, 20});
    auto& bikeMarker = bike.AddComponent<MinimapMarker>();
    auto& farVan = Make("FarVan");
    farVan.transform().SetPosition({300, 0, 0});
    farVan.AddComponent<MinimapMarker>();

    auto shown = [&] {
        std::vector<std::string> names;
        for (auto& m : display->VisibleMarkers()) names.push_back(m.marker->gameObject().name);
        return names;
    };
    EXPECT_EQ(shown(), (std::vector<std::string>{"Van", "Bike"}));

    vanMarker.Show(false);
    EXPECT_FALSE(vanMarker.shown());
    EXPECT_EQ(shown(), std::vector<std::string>{"Bike"});
    vanMarker.Show(true);
    // The marker's own switch stays on; the inactive object is what hides it.
    bike.SetActive(false);
    EXPECT_FALSE(bikeMarker.shown()) << "an inactive vehicle shows no marker";
    EXPECT_EQ(shown(), std::vector<std::string>{"Van"});

    Engine::Reset();
    EXPECT_TRUE(MinimapMarker::Shown().empty());
}
