/*
 * Builds the garage's four shop panels and connects them to the menu and the showroom models.
 * BuildGarageShops reads the item data, has the showroom built from it, then for each shop makes a
 * panel through ShopScreen, hands the stat bars to the shop's own fields and appends one record
 * per item. Data, records and models are matched by index alone, so their order must agree.
 * Vehicles and riders use the menu's Back and Next operations, while characters and guns are
 * opened from the vehicle panel through an Aisle. The dialogs for missing cash are added last,
 * once all four shops exist.
 */
#include <array>
#include <functional>
#include <string>

#include "content/GarageData.h"
#include "content/GarageShowroom.h"
#include "content/MainMenuScene.h"
#include "content/MenuWidgets.h"
#include "content/SceneCalls.h"
#include "frontend/MainMenu_KVR.h"
#include "garage/DeliveryBoy_Selection.h"
#include "garage/GunSelection_Handler.h"
#include "garage/PlayerSelection_Handler.h"
#include "garage/TpsSelection_Handler.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/camera/FollowRig.h"
#include "platform/camera/OrbitCamera.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using namespace MenuWidgets;

namespace {
// Over every camera of the panel chain while a stand's shop is open.
constexpr int kStandView = 200;
constexpr Color kBarBack{0, 0, 0, 0.5f};

// A call of a shop's operation that does nothing once the shop is gone.
template <class Shop, class Operation>
std::function<void()> On(Shop& shop, Operation operation) {
    // The lambda holds a Ref rather than the reference it was given, so that a press can find out
    // whether the shop still exists before calling the operation.
    return [ref = Ref<Shop>(&shop), operation] {
        if (Shop* s = ref.get()) (s->*operation)();
    };
}

// What differs in wording between the shops. The entries of `stats` serve both as the visible
// labels and as the stems of object names, such as "SpeedLabel", "SpeedBack" and "SpeedBar", so
// changing a label also renames those objects.
struct Layout {
    const char* panel;
    const char* title;
    std::array<const char*, 4> stats;
    const char* watchLabel;
};

// The parts every shop panel has, wired to `shop`; the bars are returned in
// the order of `layout.stats`.
template <class Shop, class Buy>
std::array<Ref<Image>, 4> ShopPanel(GameObject& panel, Shop& shop, const Layout& layout, Buy buy,
                                    bool priceBackground) {
    Label(panel, "Title", layout.title, UiAnchor::Top, {0, -150}, {700, 56}, 44);
    shop.name_txt = &Label(panel, "ItemName", "", UiAnchor::Top, {0, -206}, {700, 44}, 32);
    LabelButton(panel, "LeftArrow", "<", On(shop, &Shop::LeftBtn), UiAnchor::Left, {30, 40}, {90, 90}, kQuiet);
    LabelButton(panel, "RightArrow", ">", On(shop, &Shop::RightBtn), UiAnchor::Right, {-30, 40}, {90, 90}, kQuiet);

    GameObject& stats = Group(panel, "Stats", true, UiAnchor::BottomLeft, {24, 150}, {380, 190});
    stats.AddComponent<Image>().color = kPanelColor;
    std::array<Ref<Image>, 4> bars;
    // Rows are 44 apart: y is -18, -62, -106 and -150. A fifth stat would start at -194, beyond
    // the group's height of 190, so the group would have to grow with it.
    for (size_t i = 0; i < layout.stats.size(); ++i) {
        const float y = -18.0f - 44.0f * static_cast<float>(i);
        Label(stats, std::string(layout.stats[i]) + "Label", layout.stats[i], UiAnchor::TopLeft, {14, y}, {130, 34}, 22);
        Picture(stats, std::string(layout.stats[i]) + "Back", UiAnchor::TopLeft, {150, y - 6}, {214, 22}, kBarBack);
        // The bar has the same place and size as its back and is made after it, so it is drawn on
        // top and covers it entirely at full length.
        bars[i] = &Picture(stats, std::string(layout.stats[i]) + "Bar", UiAnchor::TopLeft, {150, y - 6}, {214, 22},
                           kPrimary);
    }

    // Made before the price label, which has the same rectangle, so that the text is drawn over
    // the background. This is an ordinary `if`, so even a shop type that passes false needs a
    // `pricebg` member to compile.
    if (priceBackground) {
        shop.pricebg = &Picture(panel, "PriceBackground", UiAnchor::Bottom, {0, 150}, {240, 60}, {0, 0, 0, 0.6f})
                            .gameObject();
    }
    shop.price_txt = &Label(panel, "Price", "", UiAnchor::Bottom, {0, 150}, {240, 60}, 34);
    shop.price_txt->color = kMark;
    shop.lockpng = &Picture(panel, "Lock", UiAnchor::Bottom, {-160, 152}, {56, 56}, Colors::White, "lock").gameObject();
    // Buy and WatchAd stand side by side: 260 wide and centred on -150 and 150, they leave a gap
    // of 40. Both are raised by the banner's room plus 8, so a change of height has to be made in
    // both.
    shop.buybtn = &LabelButton(panel, "Buy", "Buy", On(shop, buy), UiAnchor::Bottom, {-150, kBottomBannerRoom.y + 8}, {260, 70}, kGood)
                       .gameObject();
    shop.buy_watchbtn = &LabelButton(panel, "WatchAd", layout.watchLabel, On(shop, &Shop::BuyVeh_WatchAd),
                                     UiAnchor::Bottom, {150, kBottomBannerRoom.y + 8}, {260, 70}, kSecondary)
                             .gameObject();

    return bars;
}

// The shop's "not enough cash" message, on `dialogs`: a canvas of its own
// over the whole menu, top bar included.
template <class Shop>
void NotEnoughCash(GameObject& dialogs, Shop& shop, const std::string& shopName) {
    // The shop name keeps the four dialogs apart by name, as they all hang below the same
    // `dialogs` object.
    GameObject& box = Dialog(dialogs, "NotEnoughCash_" + shopName, false, {560, 260});
    // The shop is given the box's parent rather than the box, so switching InsufficientPanel
    // switches everything the dialog consists of.
    shop.InsufficientPanel = box.parent();
    Label(box, "Title", "Not enough cash", UiAnchor::Top, {0, -30}, {500, 50}, 36);
    Label(box, "Message", "Deliver more orders, or unlock it with an ad.", UiAnchor::Center, {0, 10}, {520, 40}, 24);
    LabelButton(box, "OK", "OK", On(shop, &Shop::CloseInsufficientPanel), UiAnchor::Bottom, {0, 24}, {200, 64},
                kPrimary);
}

// Makes the panel, adds the shop component to it and only then builds the widgets, since their
// buttons need the shop to call. The type of the caller's pointer chooses the component; `shop`
// and `bars` are both overwritten.
template <class Shop, class Buy>
GameObject& ShopScreen(GameObject& parent, Shop*& shop, const Layout& layout, Buy buy, bool priceBackground,
                       std::array<Ref<Image>, 4>& bars) {
    GameObject& panel = Panel(parent, layout.panel, false);
    shop = &panel.AddComponent<Shop>();
    bars = ShopPanel(panel, *shop, layout, buy, priceBackground);
    return panel;
}

void Back(GameObject& panel, std::function<void()> back) {
    LabelButton(panel, "Back", "Back", std::move(back), UiAnchor::BottomLeft, {24, 24}, {180, 70}, kQuiet);
}

// Returns the button's object, unlike Back, because the vehicle and rider shops keep it as
// `nextbnt`.
GameObject& Next(GameObject& panel, std::function<void()> next) {
    return LabelButton(panel, "Next", "Next", std::move(next), UiAnchor::BottomRight, {-24, 24}, {220, 70}, kPrimary)
        .gameObject();
}

// Pairs bars with fields purely by position. The fields are passed as pointers because each shop
// type has its own names for them; the caller must list them in the order of its layout's stats.
void TakeBars(const std::array<Ref<Image>, 4>& bars, std::array<Ref<Image>*, 4> fields) {
    for (size_t i = 0; i < bars.size(); ++i) *fields[i] = bars[i];
}

// Works for both the vehicle and the rider records, which share these field names. Item i takes
// model i without a check, so `models` needs at least as many entries as `data`. Records are
// appended, so `items` must start empty for the indices to agree.
template <class Record>
void FillVehicleItems(std::vector<Record>& items, const std::vector<GarageData::Item>& data,
                      const std::vector<Ref<GameObject>>& models) {
    for (size_t i = 0; i < data.size(); ++i) {
        Record item;
        item.playername = data[i].name;
        item.playerobj = models[i];
        item.price = data[i].price;
        item.speed = data[i].stats[0];
        item.handling = data[i].stats[1];
        item.braking = data[i].stats[2];
        item.suspension = data[i].stats[3];
        items.push_back(item);
    }
}

// The character and gun shops are a side aisle of the vehicle shop: a
// button there opens one, with its stand and camera, and its Back returns.
struct Aisle {
    // `from` is the panel left behind, `to` the shop being opened; `stand` and `camera` belong to
    // the opened shop.
    Ref<GameObject> from, to, stand;
    Ref<VirtualCamera> camera;
    // Opening and closing are the same steps with the flag reversed, so one Aisle serves both the
    // button that opens the shop and its Back. It is const because the button lambdas hold their
    // copies as const. A part that is not set is skipped.
    void Open(bool open) const {
        PlayClick();
        if (from) from->SetActive(!open);
        if (to) to->SetActive(open);
        if (stand) stand->SetActive(open);
        // Closing puts the priority back to 0 rather than to an earlier value, so a stand camera
        // is expected to rest at 0.
        if (camera) camera->priority = open ? kStandView : 0;
    }
};
}  // namespace

// Needs the menu, the root and the garage object of `build` to exist already, as they are used
// without a check. The cameras are optional: without one, only its own setup is left out.
void BuildGarageShops(MainMenuBuild& build) {
    MainMenu_KVR& menu = *build.menu;
    const GarageData::Shops data = GarageData::Read();
    // The showroom is built from the same data as the records below, and its models are then
    // picked by the item's index.
    const GarageShowroom room = BuildGarageShowroom(*build.root, data);
    // Shared by all four shops: each ShopScreen call overwrites it, so TakeBars must run before
    // the next shop is made.
    std::array<Ref<Image>, 4> bars;

    PlayerSelection_Handler* vehicles = nullptr;
    GameObject& vehiclePanel =
        ShopScreen(*build.garage, vehicles,
                   {"CarSelectionPanel", "Vehicles", {"Speed", "Handling", "Braking", "Suspension"}, "Unlock with an ad"},
                   &PlayerSelection_Handler::BuyVehicle, true, bars);
    // Position decides here, not the field's name: the "Handling" bar goes to `powerfiller` and
    // the "Suspension" bar to `enginefiller`. Sorting the fields by name would show the wrong
    // stat.
    TakeBars(bars, {&vehicles->speedfiller, &vehicles->powerfiller, &vehicles->brakingfiller, &vehicles->enginefiller});
    Back(vehiclePanel, CallOn(menu, &MainMenu_KVR::CarSelection_Back));
    vehicles->nextbnt = &Next(vehiclePanel, CallOn(menu, &MainMenu_KVR::CarSelection_Next));
    FillVehicleItems(vehicles->allPlayers, data.vehicles, room.vehicles);
    vehicles->shadow = room.vehicleShadows;
    vehicles->playerObj = room.vehicleRoot;
    // The orbit is added to the menu's existing vehicle camera and circles the turntable. The shop
    // gets a handle to it, which stays unset when the menu has no such camera.
    if (menu.Car_Cam) {
        auto& orbit = menu.Car_Cam->gameObject().AddComponent<OrbitCamera>();
        orbit.target = room.turntable;
        vehicles->_carCam_360 = &orbit;
    }
    menu._carSelection = vehicles;
    menu.CarSelectionPanel = &vehiclePanel;

    DeliveryBoy_Selection* riders = nullptr;
    GameObject& riderPanel =
        ShopScreen(*build.garage, riders,
                   {"DeliveryBoySelectionPanel", "Riders", {"Speed", "Handling", "Braking", "Suspension"}, "Unlock free"},
                   &DeliveryBoy_Selection::BuyVehicle, true, bars);
    // The riders use the same stats and the same field order as the vehicles, so both lists must
    // change together.
    TakeBars(bars, {&riders->speedfiller, &riders->powerfiller, &riders->brakingfiller, &riders->enginefiller});
    Back(riderPanel, CallOn(menu, &MainMenu_KVR::DeliveryBoySelection_Back));
    riders->nextbnt = &Next(riderPanel, CallOn(menu, &MainMenu_KVR::DeliveryBoySelection_Next));
    FillVehicleItems(riders->allPlayers, data.riders, room.riders);
    riders->spawnPos = room.riderSpots;
    riders->shadow = room.riderShadows;
    menu.DeliveryBoySelectionPanel = &riderPanel;
    if (menu.Delivery_Cam && room.riderSpot) {
        // The camera aims at a point 1 above the rider's spot, not at the floor. With the spot at
        // the origin it aims at (0, 1, 0) and stands at (1.8, 1.9, -5.6), to one side, slightly
        // above and about 6 away.
        const Vec3 spot = room.riderSpot->transform().position() + Vec3{0, 1.0f, 0};
        const Vec3 at = spot + Vec3{1.8f, 0.9f, -5.6f};
        // Target minus position gives the viewing direction; the other way round, the camera would
        // face away from the rider.
        menu.Delivery_Cam->transform().SetPositionAndRotation(at, LookRotation(spot - at));
    }

    // The stands' shops buy only with cash to spare. They have no Next: what
    // they sell is owned, not taken into a level.
    TpsSelection_Handler* tps = nullptr;
    // Passing false for the price background leaves this shop's `pricebg` unset; the gun shop does
    // the same.
    GameObject& tpsPanel =
        ShopScreen(*build.garage, tps,
                   {"CharacterSelectionPanel", "Characters", {"Health", "Height", "Experience", "Age"}, "Unlock free"},
                   &TpsSelection_Handler::OnClickPurchaseButton, false, bars);
    TakeBars(bars, {&tps->healthfiller, &tps->heightfiller, &tps->experiencefiller, &tps->agefiller});
    // Filled here rather than by FillVehicleItems, because this record names its stats
    // differently. The stat order is that of the layout above: health, height, experience, age.
    for (size_t i = 0; i < data.characters.size(); ++i) {
        const GarageData::Item& item = data.characters[i];
        Tps record;
        record.playername = item.name;
        record.playerobj = room.characters[i];
        record.price = item.price;
        record.health = item.stats[0];
        record.height = item.stats[1];
        record.experience = item.stats[2];
        record.age = item.stats[3];
        tps->allTps.push_back(record);
    }

    GunSelection_Handler* guns = nullptr;
    GameObject& gunPanel =
        ShopScreen(*build.garage, guns, {"GunSelectionPanel", "Guns", {"Damage", "Fire rate", "Recoil", "Range"}, "Unlock free"},
                   &GunSelection_Handler::OnClickPurchaseButton, false, bars);
    TakeBars(bars, {&guns->damagefiller, &guns->fireratefiller, &guns->recoilfiller, &guns->rangefiller});
    // The same index pairing as for the characters, with the stats in the order damage, fire rate,
    // recoil, range. The item's gun kind is not copied into the record.
    for (size_t i = 0; i < data.guns.size(); ++i) {
        const GarageData::Item& item = data.guns[i];
        Gun record;
        record.gunname = item.name;
        record.gunobj = room.guns[i];
        record.price = item.price;
        record.damage = item.stats[0];
        record.firerate = item.stats[1];
        record.recoil = item.stats[2];
        record.range = item.stats[3];
        guns->allGun.push_back(record);
    }

    // Both aisles start from the vehicle panel, so closing either one leads back there. The
    // lambdas below capture them by value, since these locals are gone by the time a button is
    // pressed.
    const Aisle toCharacters{&vehiclePanel, &tpsPanel, room.characterRoot, room.characterCam};
    const Aisle toGuns{&vehiclePanel, &gunPanel, room.gunRoot, room.gunCam};
    LabelButton(vehiclePanel, "Characters", "Characters", [toCharacters] { toCharacters.Open(true); }, UiAnchor::TopLeft,
                {16, -156}, {200, 52}, kSecondary);
    // Placed 60 below the Characters button, which is 52 high, leaving a gap of 8.
    LabelButton(vehiclePanel, "Guns", "Guns", [toGuns] { toGuns.Open(true); }, UiAnchor::TopLeft, {16, -216},
                {200, 52}, kSecondary);
    // These Back buttons close the aisle directly instead of calling the menu, so the menu is not
    // told that a stand was visited.
    Back(tpsPanel, [toCharacters] { toCharacters.Open(false); });
    Back(gunPanel, [toGuns] { toGuns.Open(false); });

    // Built after the menu's canvas, so drawn over all of it.
    GameObject& dialogs = Panel(*build.root, "GarageDialogs", true);
    // Each call needs its finished shop, as it sets the shop's InsufficientPanel and wires OK to
    // that same shop.
    NotEnoughCash(dialogs, *vehicles, "Vehicles");
    NotEnoughCash(dialogs, *riders, "Riders");
    NotEnoughCash(dialogs, *tps, "Characters");
    NotEnoughCash(dialogs, *guns, "Guns");
}
