/*
 * Checks GarageData::Read from two sides: the garage.json that ships with the game, and short
 * damaged texts that must still give usable shops. The first test reads from the content folder as
 * it stands. The second sends each text through the fixture, which points AppPaths at a data
 * folder, writes garage.json there and reads it back. That folder setting is shared by the whole
 * program, so the fixture notes the old one when it is built and puts it back in TearDown.
 */
#include <filesystem>
#include <fstream>

#include <functional>

#include "GameTest.h"
#include "content/GarageData.h"
#include "platform/AppPaths.h"

namespace {

class GarageDataTest : public GameTest {
  protected:
    void TearDown() override {
        // Without this a later test in the same run would read its content from the data folder
        // and find the last damaged garage.json.
        AppPaths::SetContentFolder(shippedContent);
        GameTest::TearDown();
    }
    GarageData::Shops ReadText(const std::string& text) {
        AppPaths::SetContentFolder(dataDir);
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before Read opens it. Opening it also empties it, so nothing of the case
        // before is left.
        std::ofstream(std::filesystem::path(dataDir) / "garage.json") << text;
        return GarageData::Read();
    }
    const std::string shippedContent = AppPaths::contentPath();
};

TEST_F(GarageDataTest, TheShippedShopsOfferTheVehiclesALevelCanPlaceAndFourOfEverythingElse) {
    const GarageData::Shops shops = GarageData::Read();
    EXPECT_EQ(shops.vehicles.size(), 4u);
    EXPECT_EQ(shops.riders.size(), 4u);
    EXPECT_EQ(shops.characters.size(), 4u);
    EXPECT_EQ(shops.guns.size(), 4u);
    for (const auto* list : {&shops.vehicles, &shops.riders, &shops.characters, &shops.guns}) {
        EXPECT_EQ(list->front().price, 0) << list->front().name << " is every player's from the start";
        for (const auto& item : *list) {
            EXPECT_FALSE(item.name.empty());
            // Zero fails and exactly 1 passes: a stat must show something and may fill its bar.
            for (float stat : item.stats) EXPECT_TRUE(stat > 0 && stat <= 1) << item.name;
        }
    }
    EXPECT_FALSE(Logged("garage.json")) << "the shipped file reads without a warning";
}

TEST_F(GarageDataTest, DamagedEntriesGetSafeValuesAndALogLine) {
    struct Case {
        const char* name;
        const char* text;
        // Words the log must hold after the read. When there are none, both log checks below are
        // skipped and only the values are checked.
        const char* logged;
        std::function<void(const GarageData::Shops&)> check;
    };
    const Case cases[] = {
        {"more vehicles than a level can place",
         R"({"vehicles": [{"name": "a"}, {"name": "b"}, {"name": "c"}, {"name": "d"}, {"name": "e"}, {"name": "f"}]})",
         "'vehicles' has 6 items; only 4 can be offered",
         [](const GarageData::Shops& s) { EXPECT_EQ(s.vehicles.size(), 4u); }},
        {"a price out of range", R"({"guns": [{"name": "a"}, {"name": "b", "price": -40}]})", "price",
         [](const GarageData::Shops& s) { EXPECT_EQ(s.guns[1].price, 0); }},
        {"a first item with a price", R"({"guns": [{"name": "a", "price": 900}]})", "",
         [](const GarageData::Shops& s) { EXPECT_EQ(s.guns[0].price, 0); }},
        {"a stat beyond a full bar", R"({"characters": [{"name": "a", "health": 7}]})", "health",
         [](const GarageData::Shops& s) { EXPECT_FLOAT_EQ(s.characters[0].stats[0], 0.5f); }},
        {"a colour that is not one", R"({"riders": [{"name": "a", "shirt": [3, 0, 0]}]})", "shirt",
         [](const GarageData::Shops& s) { EXPECT_EQ(s.riders[0].person.shirt.r, PersonStyle{}.shirt.r); }},
        {"an unknown gun", R"({"guns": [{"name": "a", "kind": "cannon"}]})", "kind 'cannon'",
         [](const GarageData::Shops& s) { EXPECT_EQ(s.guns[0].gun, GarageData::GunKind::Pistol); }},
        {"a list that is not one", R"({"riders": {"name": "a"}})", "'riders' is not a list",
         [](const GarageData::Shops& s) { EXPECT_EQ(s.riders.size(), 1u); }},
        {"not JSON at all", "{{{", "no items in 'vehicles'", [](const GarageData::Shops& s) {
             for (const auto* list : {&s.vehicles, &s.riders, &s.characters, &s.guns}) EXPECT_EQ(list->size(), 1u);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Earlier cases may have logged the same file name, so the count is taken before the read
        // and has to rise.
        const size_t before = LogCount("garage.json");
        const GarageData::Shops shops = ReadText(c.text);
        if (*c.logged) {
            EXPECT_TRUE(Logged(c.logged));
        }
        c.check(shops);
        // Holds for the lists a text never mentions too: one that names only guns must still give
        // a vehicle, a rider and a character.
        for (const auto* list : {&shops.vehicles, &shops.riders, &shops.characters, &shops.guns})
            EXPECT_FALSE(list->empty()) << "every shop keeps an item to own";
        if (*c.logged) {
            EXPECT_GT(LogCount("garage.json"), before);
        }
    }
}
}  // namespace
