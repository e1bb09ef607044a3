#include <memory>

#include "content/MainMenuScene.h"
#include "content/MenuWidgets.h"
#include "content/SceneCalls.h"
#include "frontend/MainMenu_KVR.h"
#include "garage/PlayerSelection_Handler.h"
#include "platform/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"

using namespace MenuWidgets;

namespace {
void Block(GameObject& parent, const std::string& name, Vec3 at, Vec3 size, Color color) {
    GameObject& block = GameObject::Create(name, &parent);
    block.transform().SetLocalPosition(at);
    block.AddComponent<BoxCollider>().size = size;
    block.AddComponent<Renderer>().materials.push_back(
        std::make_shared<Material>(Material{name, {1, 1}, {0, 0}, {color.r, color.g, color.b, color.a}}));
}

// What the shops' cameras look at: the van on its turntable and the rider beside it.
GameObject& BuildDisplay(GameObject& root) {
    GameObject& display = GameObject::Create("VehicleDisplay", &root);
    display.transform().SetPosition({0, 0, 2});
    Block(display, "Turntable", {0, 0.05f, 0}, {6, 0.1f, 6}, {0.25f, 0.25f, 0.30f, 1});
    Block(display, "VanBody", {0, 1.3f, -0.4f}, {2.0f, 2.2f, 3.6f}, {0.96f, 0.55f, 0.13f, 1});
    Block(display, "VanCabin", {0, 1.0f, 2.0f}, {2.0f, 1.6f, 1.4f}, {0.92f, 0.92f, 0.90f, 1});
    Block(display, "Rider", {-2.2f, 0.9f, 0.5f}, {0.6f, 1.8f, 0.4f}, {0.20f, 0.45f, 0.80f, 1});
    display.SetActive(false);
    return display;
}

GameObject& Shop(MainMenuBuild& build, const char* name, const char* title, const char* line,
                 void (MainMenu_KVR::*back)(), void (MainMenu_KVR::*next)()) {
    MainMenu_KVR& menu = *build.menu;
    GameObject& panel = Panel(*build.garage, name, false);
    Label(panel, "Title", title, UiAnchor::Top, {0, -150}, {700, 70}, 52);
    Label(panel, "Line", line, UiAnchor::Top, {0, -225}, {800, 40}, 26);
    LabelButton(panel, "Back", "Back", CallOn(menu, back), UiAnchor::BottomLeft, {24, 24}, {180, 70}, kQuiet);
    LabelButton(panel, "Next", "Next", CallOn(menu, next), UiAnchor::BottomRight, {-24, 24}, {220, 70}, kPrimary);
    return panel;
}
}  // namespace

// The garage's shops take these two panels over; until they do, each shows
// the one vehicle and rider every player starts with.
void BuildGarageShops(MainMenuBuild& build) {
    MainMenu_KVR& menu = *build.menu;
    GameObject& vehicles = Shop(build, "CarSelectionPanel", "Your vehicle", "The delivery van, ready for today's orders",
                                &MainMenu_KVR::CarSelection_Back, &MainMenu_KVR::CarSelection_Next);
    auto& shop = vehicles.AddComponent<PlayerSelection_Handler>();
    shop.playerObj = &BuildDisplay(*build.root);
    menu._carSelection = &shop;
    menu.CarSelectionPanel = &vehicles;
    menu.DeliveryBoySelectionPanel =
        &Shop(build, "DeliveryBoySelectionPanel", "Your rider", "Helmet on, bag packed",
              &MainMenu_KVR::DeliveryBoySelection_Back, &MainMenu_KVR::DeliveryBoySelection_Next);
}
