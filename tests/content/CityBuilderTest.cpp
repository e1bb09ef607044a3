/*
 * Builds the city from JSON and checks what comes out: the junction graph, the named spawn points
 * and the scene objects under Gameplay/City. The shipped file must give the full city, while
 * unreadable files and bad values must cost only themselves and leave a log line. Tests that need
 * a broken file point the content folder at the test's own data folder first.
 */
#include <filesystem>
#include <fstream>

#include "GameTest.h"
#include "content/CityBuilder.h"
#include "content/ContentData.h"
#include "content/GameplayBuild.h"
#include "platform/AppPaths.h"
#include "platform/roads/RoadNetwork.h"

namespace {

class CityBuilderTest : public GameTest {
  protected:
    void TearDown() override {
        // The content folder is set through a static call and outlives the fixture, so without
        // this later tests would read from this test's data folder.
        AppPaths::SetContentFolder(shippedContent);
        GameTest::TearDown();
    }

    void WriteContent(const std::string& name, const std::string& text) {
        AppPaths::SetContentFolder(dataDir);
        std::ofstream(std::filesystem::path(dataDir) / name) << text;
    }

    // Read while the fixture is constructed, before a test body can call WriteContent, so it holds
    // the folder to go back to.
    const std::string shippedContent = AppPaths::contentPath();

    GameplayBuild Build(const nlohmann::json& city) {
        GameplayBuild build;
        build.root = &Make("Gameplay");
        BuildCity(build, city);
        return build;
    }
};

TEST_F(CityBuilderTest, DamagedOrMissingFileReadsEmptyAndSaysSo) {
    WriteContent("city.json", "{ \"streets\": [1, 2");
    EXPECT_TRUE(ContentData::Read("city.json").empty());
    EXPECT_TRUE(Logged("is not a JSON object"));
    EXPECT_TRUE(ContentData::Read("nothing-here.json").empty());
    EXPECT_TRUE(Logged("cannot be read"));
}

TEST_F(CityBuilderTest, ShippedCityHasStreetsBlocksAndEveryNamedPoint) {
    GameplayBuild build = Build(ContentData::Read("city.json"));
    ASSERT_TRUE(build.roads);
    EXPECT_EQ(build.roads->graph.nodeCount(), 25u) << "4 x 4 blocks have 5 x 5 junctions";
    // The straight line would be about 226 m; 160 along x plus 160 along z gives the 320 expected.
    RoadPath path = build.roads->graph.FindPath(Vec3(0, 0, 0), Vec3(160, 0, 160));
    EXPECT_NEAR(path.length, 320, 1) << "corner to corner along the streets";
    EXPECT_EQ(GameObject::FindByPath("Gameplay/City/Blocks")->children().size(), 16u);
    for (const char* name :
         {"TpsStart", "VanSpawn_0", "BikeSpawn_0", "HeliPad", "SpecificCar", "SpecificBike",
          "Restaurant_Pizza", "Parking_Pizza", "Customer_0", "Parking_Customer_0"})
        EXPECT_TRUE(build.spawnPoints.count(name) && build.spawnPoints[name]) << name;
    EXPECT_EQ(build.spawnPoints["Restaurant_Pizza"]->transform().position(), Vec3(44.5f, 0, 60));
}

TEST_F(CityBuilderTest, BadValuesFallBackWithoutLosingTheRest) {
    GameplayBuild build = Build(nlohmann::json::parse(R"({
        "streets": { "blocksX": -2, "blocksZ": "many" },
        "points": { "Good": { "at": [1, 2, 3] }, "Broken": 7, "Skewed": { "at": [1, 2] } },
        "props": [[5, 0, 5], "here"]
    })"));
    EXPECT_EQ(build.roads->graph.nodeCount(), 25u) << "an impossible grid becomes the default one";
    EXPECT_EQ(build.spawnPoints["Good"]->transform().position(), Vec3(1, 2, 3));
    EXPECT_FALSE(build.spawnPoints.count("Broken"));
    // A point that is an object but has a bad position is kept at the origin, unlike Broken, which
    // gets no point.
    EXPECT_EQ(build.spawnPoints["Skewed"]->transform().position(), Vec3(0, 0, 0));
    EXPECT_EQ(GameObject::FindByPath("Gameplay/City/Props")->children().size(), 2u);
    EXPECT_TRUE(Logged("City point Broken is not an object"));
    EXPECT_TRUE(Logged("is not [x, y, z]"));
}

}  // namespace
