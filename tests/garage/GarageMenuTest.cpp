/*
 * Walks through the garage of the real menu scene by pressing its buttons by path, then checks
 * which panel, display stand and camera are active. The fixture opens the menu and presses Play,
 * so each test begins on the vehicle panel. Button presses and the live camera are checked after
 * at least one step, because the panels and cameras settle over frames.
 */
#include <gtest/gtest.h>

#include "../frontend/MenuTest.h"
#include "platform/Transform.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/OrbitCamera.h"
#include "platform/camera/VirtualCamera.h"
#include "player/PlayerActivate_KVR.h"

namespace {
// The garage in the menu scene built from the shipped data.
class GarageMenuTest : public MenuTest {
  protected:
    void SetUp() override {
        MenuTest::SetUp();
        // Has to follow the base SetUp, as it writes into the save record, and precede OpenMenu,
        // so that the menu opens with the value already in place.
        SaveData::Instance->FirstTime = 1;
        OpenMenu();
        ASSERT_TRUE(Press(Ui("MainMenuPanel/Play")));
        Step();
    }
    static std::string Live() {
        const VirtualCamera* live = CameraBrain::LiveCamera();
        return live ? live->gameObject().name : "none";
    }
    // How far the showroom camera stands from the point it circles.
    static float ShowroomDistance() {
        // Measures from the camera's real position to the target raised by lookHeight, so it
        // proves the orbit was applied and not merely set. It needs a live camera with an orbit
        // component; the test checks for CarCam first.
        const VirtualCamera& camera = *CameraBrain::LiveCamera();
        const OrbitCamera& orbit = *camera.GetComponent<OrbitCamera>();
        const Vec3 lookAt = orbit.target->transform().position() + kUp * orbit.lookHeight;
        return glm::length(camera.transform().position() - lookAt);
    }
};

TEST_F(GarageMenuTest, TheShowroomCameraCirclesTheMotorbikesAtSevenAndTheVanAtTen) {
    ASSERT_EQ(Live(), "CarCam");
    struct Case {
        const char* press;
        std::string name;
        float distance;
        int chosen;
    } const cases[] = {
        {nullptr, "Red Hopper", 7, 0},
        {"LeftArrow", "Cargo Box Van", 10, PlayerActivate_KVR::kGarageVan},
        {"LeftArrow", "Green Runner", 7, 2},
        {"RightArrow", "Cargo Box Van", 10, PlayerActivate_KVR::kGarageVan},
        {"RightArrow", "Red Hopper", 7, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.press) {
            ASSERT_TRUE(Press(Ui(std::string("Garage/CarSelectionPanel/") + c.press)));
        }
        Step(3);
        EXPECT_EQ(TextAt(Ui("Garage/CarSelectionPanel/ItemName")), c.name);
        EXPECT_NEAR(ShowroomDistance(), c.distance, 1e-3f);
        EXPECT_EQ(PlayerActivate_KVR::selectedPlayerindex, c.chosen);
    }
}

TEST_F(GarageMenuTest, TheCharacterAndGunShopsOpenWithTheirStandAndCameraAndGoBack) {
    for (const char* shop : {"Character", "Gun"}) {
        SCOPED_TRACE(shop);
        // The paths, button and camera names all grow from the shop's name: "Gun" gives
        // GunSelectionPanel, the Guns button, GunDisplay and GunCam.
        const std::string panel = std::string("Garage/") + shop + "SelectionPanel";
        const std::string stand = std::string(kMainMenuScene) + "/" + shop + "Display";
        ASSERT_TRUE(Press(Ui(std::string("Garage/CarSelectionPanel/") + shop + "s")));
        Step();
        EXPECT_TRUE(IsActive(Ui(panel)));
        EXPECT_FALSE(IsActive(Ui("Garage/CarSelectionPanel")));
        EXPECT_TRUE(IsActive(stand));
        EXPECT_EQ(Live(), std::string(shop) + "Cam");
        EXPECT_EQ(TextAt(Ui(panel + "/Price")), "Owned");
        ASSERT_TRUE(Press(Ui(panel + "/Back")));
        Step();
        EXPECT_TRUE(IsActive(Ui("Garage/CarSelectionPanel")));
        EXPECT_FALSE(IsActive(stand));
        EXPECT_EQ(Live(), "CarCam");
    }
}
}  // namespace
