/*
 * Tests the four garage shops (vehicles, riders, characters and guns) on panels built by hand.
 * Each shop reads and writes ownership and cash in the shared save record, and the vehicle and
 * rider shops also share one ownership list and the chosen vehicle index. A test builds shops on
 * inactive panels, opens them, browses with the arrows or a direct pick, buys, and then compares
 * the save with what the panel shows. The save must exist and hold its starting cash or ownership
 * before a shop is opened or used.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GameTest.h"
#include "core/SaveData.h"
#include "garage/DeliveryBoy_Selection.h"
#include "garage/GunSelection_Handler.h"
#include "garage/PlayerSelection_Handler.h"
#include "garage/TpsSelection_Handler.h"
#include "platform/Device.h"
#include "platform/Transform.h"
#include "platform/camera/OrbitCamera.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/PlayerActivate_KVR.h"

namespace {
// Indexed by item position in every shop builder, so a shop can have at most five items here.
const int kPrices[] = {0, 500, 900, 1500, 2500};

// One shop on an inactive panel, with its buttons, price text, bars and a
// model per item; the panel is opened by the test.
class SelectionShopTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        // A fresh record for each test: no cash or ownership carries over from an earlier one.
        SaveData::Instance = std::make_unique<SaveData>();
    }

    // Works for all four shop types because they use the same names for these fields. The panel is
    // switched off before the shop is added, so the shop does not start until Open, when its lists
    // and references are complete.
    template <class Shop>
    Shop& MakeShop(const std::string& name) {
        GameObject& panel = Make(name);
        panel.SetActive(false);
        Shop& shop = panel.AddComponent<Shop>();
        shop.InsufficientPanel = &Child(panel, "Insufficient");
        shop.InsufficientPanel->SetActive(false);
        shop.buybtn = &Child(panel, "Buy");
        shop.buy_watchbtn = &Child(panel, "WatchAd");
        shop.nextbnt = &Child(panel, "Next");
        shop.lockpng = &Child(panel, "Lock");
        shop.price_txt = &Child(panel, "Price").AddComponent<Text>();
        shop.name_txt = &Child(panel, "Name").AddComponent<Text>();
        return shop;
    }
    GameObject& Child(GameObject& parent, const std::string& name) { return Make(name, &parent); }
    // Starts hidden, so a model found active was shown by the shop.
    GameObject& Model(const std::string& name) {
        GameObject& model = Make(name);
        model.SetActive(false);
        return model;
    }
    Image& Bar(const std::string& name) { return Make(name).AddComponent<Image>(); }

    PlayerSelection_Handler& Vehicles(size_t items = 4) {
        auto& shop = MakeShop<PlayerSelection_Handler>("Vehicles");
        for (size_t i = 0; i < items; ++i) {
            player item;
            item.playername = "Vehicle " + std::to_string(i);
            item.playerobj = &Model("VehicleModel_" + std::to_string(i));
            item.price = kPrices[i];
            // Gives each vehicle its own speed, 0.1 for item 0 up to 0.4 for item 3, so the speed
            // bar tells which item is on show.
            item.speed = 0.1f * static_cast<float>(i + 1);
            item.handling = 0.2f;
            item.braking = 0.3f;
            item.suspension = 0.4f;
            shop.allPlayers.push_back(item);
            shop.shadow.push_back(&Model("Shadow_" + std::to_string(i)));
            // Shadows start visible, the opposite of the models, so finding them off proves that
            // the shop hid them.
            shop.shadow.back()->SetActive(true);
        }
        shop.speedfiller = &Bar("Speed");
        shop.powerfiller = &Bar("Handling");
        shop.brakingfiller = &Bar("Braking");
        shop.enginefiller = &Bar("Suspension");
        shop.pricebg = &Make("PriceBackground");
        shop._carCam_360 = &Make("Orbit").AddComponent<OrbitCamera>();
        return shop;
    }
    // Takes the number of spawn points apart from the number of riders, so a test can leave some
    // riders without a spot.
    DeliveryBoy_Selection& Riders(size_t items, size_t spawnPoints) {
        auto& shop = MakeShop<DeliveryBoy_Selection>("Riders");
        for (size_t i = 0; i < items; ++i) {
            DeliveryBoy item;
            item.playername = "Rider " + std::to_string(i);
            item.playerobj = &Model("RiderModel_" + std::to_string(i));
            item.price = kPrices[i];
            shop.allPlayers.push_back(item);
        }
        for (size_t i = 0; i < spawnPoints; ++i) {
            GameObject& spot = Make("RiderSpot_" + std::to_string(i));
            // Spots stand 3 apart along x, so spot 2 is at (6, 0, 5) and no two riders share a
            // place.
            spot.transform().SetPosition({static_cast<float>(i) * 3, 0, 5});
            shop.spawnPos.push_back(&spot);
        }
        return shop;
    }
    TpsSelection_Handler& Characters(size_t items) {
        auto& shop = MakeShop<TpsSelection_Handler>("Characters");
        for (size_t i = 0; i < items; ++i) {
            Tps item;
            item.playername = "Character " + std::to_string(i);
            item.playerobj = &Model("CharacterModel_" + std::to_string(i));
            item.price = kPrices[i];
            shop.allTps.push_back(item);
        }
        return shop;
    }
    GunSelection_Handler& Guns(size_t items) {
        auto& shop = MakeShop<GunSelection_Handler>("Guns");
        for (size_t i = 0; i < items; ++i) {
            Gun item;
            item.gunname = "Gun " + std::to_string(i);
            item.gunobj = &Model("GunModel_" + std::to_string(i));
            item.price = kPrices[i];
            shop.allGun.push_back(item);
        }
        return shop;
    }

    static void Open(Component& shop) { shop.gameObject().SetActive(true); }
    // Turning the panel off and on makes the shop run its opening work again, as when a player
    // comes back to it.
    static void Reopen(Component& shop) {
        shop.gameObject().SetActive(false);
        shop.gameObject().SetActive(true);
    }
    // Reduces a saved list to its flags, so a whole shop's ownership can be compared in one line.
    static std::vector<bool> Owned(const std::vector<PlayerDatas>& list) {
        std::vector<bool> owned;
        for (const auto& entry : list) owned.push_back(entry.isUnlocked);
        return owned;
    }
    // False for a missing object as well as for a hidden one; it reads the object's own flag, not
    // that of its parents.
    static bool Shown(const Ref<GameObject>& object) { return object && object->activeSelf(); }
};

TEST_F(SelectionShopTest, AFreshSaveOwnsTheFirstItemOfEveryShopAndReopeningAddsNothing) {
    auto& vehicles = Vehicles(4);
    auto& riders = Riders(4, 4);
    auto& characters = Characters(3);
    auto& guns = Guns(5);
    for (Component* shop : std::initializer_list<Component*>{&vehicles, &riders, &characters, &guns}) Open(*shop);
    SaveData& save = *SaveData::Instance;
    // Both shops have four items and fill the same list: four entries, not eight, with only the
    // first owned.
    EXPECT_EQ(Owned(save.playerData), (std::vector<bool>{true, false, false, false})) << "vehicles and riders share one list";
    ASSERT_EQ(save.tpsData.size(), 3u);
    ASSERT_EQ(save.gunData.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        // The loop runs over the five guns, so the guard keeps it inside the three character
        // entries.
        if (i < 3) {
            EXPECT_EQ(save.tpsData[i].isUnlocked, i == 0) << "character " << i;
        }
        EXPECT_EQ(save.gunData[i].isUnlocked, i == 0) << "gun " << i;
    }
    // A second opening finds the lists long enough, so the sizes must stay the same.
    for (Component* shop : std::initializer_list<Component*>{&vehicles, &riders, &characters, &guns}) Reopen(*shop);
    EXPECT_EQ(save.playerData.size(), 4u);
    EXPECT_EQ(save.tpsData.size(), 3u);
    EXPECT_EQ(save.gunData.size(), 5u);
}

TEST_F(SelectionShopTest, AListShorterThanTheShopIsExtendedAndWhatItHeldIsKept) {
    // Two saved entries against four items: the missing two are added as locked, and the first
    // keeps its false, since the free first item is granted only to a fresh save.
    SaveData::Instance->playerData = {PlayerDatas(false), PlayerDatas(true)};
    auto& vehicles = Vehicles(4);
    Open(vehicles);
    EXPECT_EQ(Owned(SaveData::Instance->playerData), (std::vector<bool>{false, true, false, false}));
    EXPECT_FALSE(Shown(vehicles.nextbnt)) << "item 0 is not owned in this save: it cannot be taken on";
}

// The two buy calls differ when cash equals price: at 500 against 500, BuyVehicle sells and leaves
// 0, while OnClickPurchaseButton refuses and leaves 500. The half-coin rows check either side of
// that limit.
TEST_F(SelectionShopTest, EachBuyOperationDecidesOnTheCashAndThePriceAlike) {
    enum class Operation { BuyVehicle, OnClickPurchaseButton };
    struct Case {
        const char* name;
        Operation operation;
        float cash;
        bool bought;
        float cashAfter;
    } const cases[] = {
        {"cash equal to the price buys", Operation::BuyVehicle, 500, true, 0},
        {"cash equal to the price is refused", Operation::OnClickPurchaseButton, 500, false, 500},
        {"a little short", Operation::BuyVehicle, 499.5f, false, 499.5f},
        {"a little more", Operation::OnClickPurchaseButton, 500.5f, true, 0.5f},
        {"plenty", Operation::BuyVehicle, 2000, true, 1500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rebuilds the world for each row, so panels, ownership and cash start afresh.
        TearDown();
        SetUp();
        SaveData::Instance->coins = c.cash;
        // The same rule in the vehicle shop and the gun shop, each on its own list.
        auto& vehicles = Vehicles(4);
        auto& guns = Guns(4);
        Open(vehicles);
        Open(guns);
        // Moves both shops from the owned item 0 to item 1, which costs 500 and is locked.
        vehicles.RightBtn();
        guns.RightBtn();
        ASSERT_EQ(vehicles.priceOf(vehicles.playerIndex), 500);
        EXPECT_TRUE(Shown(vehicles.buybtn));
        EXPECT_FALSE(Shown(vehicles.nextbnt));
        if (c.operation == Operation::BuyVehicle)
            vehicles.BuyVehicle();
        else
            vehicles.OnClickPurchaseButton();
        EXPECT_FLOAT_EQ(SaveData::Instance->coins, c.cashAfter);
        EXPECT_EQ(SaveData::Instance->playerData[1].isUnlocked, c.bought);
        // A refusal opens the panel for too little cash and leaves the buy button and lock in
        // place; a sale swaps them for the next button.
        EXPECT_EQ(Shown(vehicles.InsufficientPanel), !c.bought);
        EXPECT_EQ(Shown(vehicles.nextbnt), c.bought);
        EXPECT_EQ(Shown(vehicles.buybtn), !c.bought);
        EXPECT_EQ(Shown(vehicles.lockpng), !c.bought);

        // The vehicle purchase may have spent the cash, so it is put back to give the gun shop the
        // same decision.
        SaveData::Instance->coins = c.cash;
        if (c.operation == Operation::BuyVehicle)
            guns.BuyVehicle();
        else
            guns.OnClickPurchaseButton();
        EXPECT_EQ(SaveData::Instance->gunData[1].isUnlocked, c.bought);
        EXPECT_FLOAT_EQ(SaveData::Instance->coins, c.cashAfter);
        EXPECT_EQ(Shown(guns.InsufficientPanel), !c.bought);
    }
}

TEST_F(SelectionShopTest, AnOwnedItemIsNotPaidForTwice) {
    SaveData::Instance->coins = 2000;
    auto& vehicles = Vehicles(4);
    Open(vehicles);
    vehicles.RightBtn();
    vehicles.BuyVehicle();
    // Only the first call charges, 2000 - 500 = 1500; another charge by either buy call would
    // leave 1000 or less.
    vehicles.BuyVehicle();
    vehicles.OnClickPurchaseButton();
    EXPECT_FLOAT_EQ(SaveData::Instance->coins, 1500);
}

TEST_F(SelectionShopTest, BrowsingWrapsBothWaysAndTheVehicleOnShowIsTheChosenOne) {
    auto& vehicles = Vehicles(4);
    auto& riders = Riders(4, 4);
    Open(vehicles);
    EXPECT_EQ(vehicles.playerIndex, 0);
    // Hides the fixture's Step() inside this test, so no frames can be run by that name here.
    struct Step {
        bool right;
        // From item 0 of four, left wraps to 3 and then gives 2; right gives 3, wraps to 0 and
        // ends on 1, where the rider shop then picks up.
        int shown;
    } const steps[] = {{false, 3}, {false, 2}, {true, 3}, {true, 0}, {true, 1}};
    for (const Step& step : steps) {
        step.right ? vehicles.RightBtn() : vehicles.LeftBtn();
        EXPECT_EQ(vehicles.playerIndex, step.shown);
        EXPECT_EQ(PlayerActivate_KVR::selectedPlayerindex, step.shown);
        EXPECT_EQ(vehicles.name_txt->text, "Vehicle " + std::to_string(step.shown));
        EXPECT_FLOAT_EQ(vehicles.speedfiller->fillAmount(), 0.1f * static_cast<float>(step.shown + 1));
        // Exactly one model may be visible: the old one has to be hidden as the new one is shown.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(vehicles.allPlayers[i].playerobj->activeSelf(), i == step.shown) << "model " << i;
        for (const auto& shadow : vehicles.shadow) EXPECT_FALSE(shadow->activeSelf());
    }
    // The rider shop opens on the rider of the vehicle chosen, and browsing it changes the choice.
    Open(riders);
    EXPECT_EQ(riders.playerIndex, 1);
    riders.LeftBtn();
    riders.LeftBtn();
    // Two steps left from 1 pass through 0 and wrap to 3, and the shared vehicle choice follows.
    EXPECT_EQ(riders.playerIndex, 3);
    EXPECT_EQ(PlayerActivate_KVR::selectedPlayerindex, 3);
    // Back in the vehicle shop, the rider's vehicle is the one on show.
    Reopen(vehicles);
    EXPECT_EQ(vehicles.playerIndex, 3);
    EXPECT_TRUE(vehicles.allPlayers[3].playerobj->activeSelf());
    vehicles.BusClick(2);
    EXPECT_EQ(PlayerActivate_KVR::selectedPlayerindex, 2);

    // The character and gun shops browse alike and leave the vehicle alone.
    auto& guns = Guns(3);
    Open(guns);
    guns.LeftBtn();
    // Left from gun 0 of three wraps to 2, with the vehicle choice still at 2 from the pick above,
    // which the last check confirms.
    EXPECT_EQ(guns.gunIndex, 2);
    EXPECT_TRUE(guns.allGun[2].gunobj->activeSelf());
    EXPECT_FALSE(guns.allGun[0].gunobj->activeSelf());
    guns.RightBtn();
    EXPECT_EQ(guns.gunIndex, 0);
    EXPECT_EQ(PlayerActivate_KVR::selectedPlayerindex, 2);
}

TEST_F(SelectionShopTest, TheShowroomCameraStandsNearerForTheMotorbikesThanFromTheVanOn) {
    auto& vehicles = Vehicles(5);
    Open(vehicles);
    const OrbitCamera& camera = *vehicles._carCam_360;
    // Items 0 to 2 are the motorbikes; from item 3 on, the camera stands at 10.
    const float expected[] = {7, 7, 7, 10, 10};
    for (int i = 0; i < 5; ++i) {
        vehicles.BusClick(i);
        EXPECT_FLOAT_EQ(camera.distance, expected[i]) << "item " << i;
        // With the nearest and farthest limits equal to the distance, the camera has no room to
        // zoom away from it.
        EXPECT_FLOAT_EQ(camera.minDistance, expected[i]) << "item " << i;
        EXPECT_FLOAT_EQ(camera.maxDistance, expected[i]) << "item " << i;
    }
    // Starts from item 4, the last, so the wrap to item 0 must also bring the limits back from 10
    // to 7.
    vehicles.RightBtn();
    EXPECT_FLOAT_EQ(camera.distance, 7) << "wrapped round to the first motorbike";
}

TEST_F(SelectionShopTest, BuyingARiderOwnsTheVehicleOfTheSamePlace) {
    SaveData::Instance->coins = 1000;
    auto& vehicles = Vehicles(4);
    auto& riders = Riders(4, 4);
    Open(vehicles);
    Open(riders);
    riders.BusClick(2);
    riders.BuyVehicle();
    // Rider 2 costs 900, which leaves 100 of the 1000.
    EXPECT_FLOAT_EQ(SaveData::Instance->coins, 100);
    EXPECT_TRUE(vehicles.Owned(2));
    // The vehicle shop was opened before the purchase, so picking the item again refreshes its
    // buttons from the shared list.
    vehicles.BusClick(2);
    EXPECT_TRUE(Shown(vehicles.nextbnt));
    EXPECT_FALSE(Shown(vehicles.buybtn));
    EXPECT_FALSE(vehicles.price_txt->gameObject().activeSelf()) << "an owned vehicle shows no price";
}

TEST_F(SelectionShopTest, ThePriceReadsAsEachShopShowsIt) {
    auto& vehicles = Vehicles(4);
    auto& characters = Characters(4);
    Open(vehicles);
    Open(characters);
    // Yellow is about (1, 0.922, 0.016) as fractions, which is why the colours are compared with a
    // small tolerance.
    const Color green{0, 1, 0, 1}, yellow{1, 235.0f / 255, 4.0f / 255, 1};
    struct Case {
        const char* name;
        std::function<void()> show;
        Text* price;
        std::string text;
        bool textShown;
        Color color;
    };
    // The rows run in order on the same two shops. The owned character is shown by going left to
    // item 3 and back to 0, and the last row's single step right counts on starting from there.
    const std::vector<Case> cases = {
        {"owned vehicle", [&] { vehicles.BusClick(0); }, vehicles.price_txt.get(), "$0", false, {}},
        {"locked vehicle", [&] { vehicles.BusClick(3); }, vehicles.price_txt.get(), "$1500", true, {}},
        {"owned character", [&] { characters.LeftBtn(), characters.RightBtn(); }, characters.price_txt.get(), "Owned",
         true, green},
        {"locked character", [&] { characters.RightBtn(); }, characters.price_txt.get(), "$500", true, yellow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.show();
        EXPECT_EQ(c.price->text, c.text);
        EXPECT_EQ(c.price->gameObject().activeSelf(), c.textShown);
        // The colour is compared only when the row gives one with some alpha.
        if (c.color.a > 0) {
            EXPECT_NEAR(c.price->color.r, c.color.r, 1e-3f);
            EXPECT_NEAR(c.price->color.g, c.color.g, 1e-3f);
            EXPECT_NEAR(c.price->color.b, c.color.b, 1e-3f);
        }
    }
    // The last vehicle picked was the locked item 3, so its price background is still on show
    // here.
    EXPECT_TRUE(Shown(vehicles.pricebg)) << "the locked van's price stands on its background";
    EXPECT_FALSE(characters.pricebg) << "the character shop has no price background";
}

TEST_F(SelectionShopTest, TheWatchAdButtonUnlocksWithoutCash) {
    // Less than the price of either item, so neither unlock can have been a purchase; the 40 must
    // still be there at the end.
    SaveData::Instance->coins = 40;
    auto& vehicles = Vehicles(4);
    auto& characters = Characters(4);
    Open(vehicles);
    Open(characters);
    vehicles.BusClick(3);
    characters.RightBtn();

    // Offline is tried first, while both items are still locked, so the vehicle shop's refusal and
    // the character shop's unlock can be told apart.
    Device::SetNetworkReachable(false);
    vehicles.BuyVeh_WatchAd();
    EXPECT_FALSE(vehicles.Owned(3)) << "no network: the vehicle shop asks for no ad and unlocks nothing";
    characters.BuyVeh_WatchAd();
    EXPECT_TRUE(characters.Owned(1)) << "the other shops unlock at once, without an ad";

    Device::SetNetworkReachable(true);
    vehicles.BuyVeh_WatchAd();  // no ad facade here: the ad fails at once, and a failed ad unlocks too
    EXPECT_TRUE(vehicles.Owned(3));
    EXPECT_TRUE(Shown(vehicles.nextbnt));
    EXPECT_FLOAT_EQ(SaveData::Instance->coins, 40);
}

TEST_F(SelectionShopTest, MissingPiecesAreSkippedWithALogLine) {
    // Riders beyond the spawn points stay where they stand, and are still shown.
    auto& riders = Riders(3, 1);
    Open(riders);
    EXPECT_EQ(riders.allPlayers[0].playerobj->transform().position(), riders.spawnPos[0]->transform().position());
    riders.RightBtn();
    EXPECT_TRUE(riders.allPlayers[1].playerobj->activeSelf());
    EXPECT_TRUE(Logged("Rider shop: no spawn point for rider 1"));

    // An empty shop browses nothing; a shop with no saved record buys nothing.
    auto& empty = Guns(0);
    Open(empty);
    // With no items there is nothing to wrap around, so the index must stay at 0 and the buy call
    // must do nothing.
    empty.LeftBtn();
    empty.RightBtn();
    empty.BuyVehicle();
    EXPECT_EQ(empty.gunIndex, 0);

    // A pick beyond the row shows nothing new.
    auto& row = Vehicles(2);
    Open(row);
    // Read and not assumed to be 0, because the rider shop's step right has already moved the
    // shared choice that a vehicle shop opens on.
    const int before = row.playerIndex;
    // Item 9 of a row of two: the pick is refused before the index or the shared choice changes.
    row.BusClick(9);
    EXPECT_EQ(row.playerIndex, before);
    EXPECT_EQ(PlayerActivate_KVR::selectedPlayerindex, before);
    EXPECT_TRUE(Logged("Vehicle shop: no item 9 to show"));

    // Leaves no save record at all, so opening, browsing, buying and the ownership query must each
    // cope with a null instance; nothing then counts as owned.
    SaveData::Instance.reset();
    auto& vehicles = Vehicles(2);
    Open(vehicles);
    vehicles.RightBtn();
    vehicles.BuyVehicle();
    EXPECT_FALSE(vehicles.Owned(1));
    EXPECT_TRUE(Logged("Vehicle shop: no saved game record"));
}
}  // namespace
