/*
 * Copies the shipped content into the test's data folder, spoils one value or file there and loads
 * it through the game's own path. The global registries, statics, log capture and save data are
 * reset before each case, so a case sees neither the objects nor the log lines of the one before.
 * One test changes single numbers and loads the whole scene; the other makes a file too large to
 * be read.
 */
#include <filesystem>
#include <fstream>
#include <memory>

#include "GameTest.h"
#include "content/ContentData.h"
#include "content/GameContent.h"
#include "content/GameplayScene.h"
#include "core/GameStatics.h"
#include "core/SaveData.h"
#include "mission/GameManager_KVR.h"
#include "mission/Level_KVR.h"
#include "platform/AppPaths.h"
#include "platform/Scenes.h"
#include "platform/Templates.h"
#include "player/CarController_Handler.h"

namespace fs = std::filesystem;

namespace {
// The shipped content with one value changed: a number no sane content holds
// must come out as the field's default with a line naming file and field, and
// the scene must still load at a normal size.
class ContentBoundsTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        content = (fs::path(dataDir) / "content").string();
        fs::create_directories(content);
        // Must come before Restore and Load, so that the game reads the copy; the shipped files
        // are only ever read.
        AppPaths::SetContentFolder(content);
        Restore();
    }
    // The shipped files again, and a game that has not loaded any of them.
    void Restore() {
        Engine::Reset();
        Scenes::ResetRegistry();
        Templates::ResetRegistry();
        ResetGameStatics();
        Log::ClearCapture();
        // Overwriting undoes the change the previous case made to its file.
        for (const auto& entry : fs::directory_iterator(shipped))
            fs::copy_file(entry.path(), fs::path(content) / entry.path().filename(),
                          fs::copy_options::overwrite_existing);
        // Made anew after the statics are reset, and before the content is registered and a scene
        // can load.
        SaveData::Instance = std::make_unique<SaveData>();
        RegisterGameContent();
    }
    void TearDown() override {
        AppPaths::SetContentFolder(shipped);
        GameTest::TearDown();
    }

    void Change(const std::string& file, const std::string& pointer, const nlohmann::json& value) {
        auto path = fs::path(content) / file;
        nlohmann::json data = nlohmann::json::parse(std::ifstream(path));
        // The pointer picks one value inside the document, such as /vans/0/plates for the plates
        // of the first van; the rest is written back as it was.
        data[nlohmann::json::json_pointer(pointer)] = value;
        std::ofstream(path) << data.dump();
    }

    void Load() {
        // A failed ASSERT here only leaves Load; the calling test goes on to its own checks.
        ASSERT_TRUE(Scenes::LoadImmediately(kGameplayScene));
        Step();
    }

    size_t ChildCount(const std::string& path) {
        GameObject* object = GameObject::FindByPath(path);
        // A missing object counts as 0 children, so the caller's comparison fails instead of
        // crashing.
        return object ? object->children().size() : 0;
    }

    const std::string shipped = AppPaths::contentPath();
    std::string content;
};

TEST_F(ContentBoundsTest, NumbersBeyondTheirRangeTakeTheDefaultAndNameFileAndField) {
    struct Case {
        const char* file;
        const char* pointer;
        nlohmann::json value;
        const char* logged;
    };
    // Two forms of log line are expected. Values from 2e9 up want a colon after the file name; the
    // milder ones, such as 3000 blocks, a fraction or a negative, want none.
    const Case cases[] = {
        {"city.json", "/streets/blocksX", 3000, "city.json streets.blocksX"},
        {"city.json", "/streets/blocksZ", 1e10, "city.json: streets.blocksZ"},
        {"city.json", "/streets/blocksX", 2.5, "city.json streets.blocksX"},
        {"city.json", "/streets/blockSize", 1e39, "city.json: streets.blockSize"},
        {"player.json", "/vans/0/plates", 2e9, "player.json: vans[0].plates"},
        {"player.json", "/vans/1/flags", 500, "player.json vans.flags"},
        {"levels.json", "/levels/0/reward", -1, "levels.json levels[0].reward"},
        {"levels.json", "/levels/0/countdown", 1e12, "levels.json: levels[0].countdown"},
        {"levels.json", "/levels/1/countdown", -5, "levels.json levels[1].countdown"},
        {"levels.json", "/missionMarkers/0/level", 1e300, "levels.json: missionMarkers[0].level"},
        {"levels.json", "/missionMarkers/0/level", 5000, "levels.json missionMarkers.level"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + c.pointer + " = " + c.value.dump());
        Restore();
        Change(c.file, c.pointer, c.value);
        Load();

        EXPECT_TRUE(Logged(c.logged)) << "no log line names " << c.logged;
        // The shipped count of 4 x 4 blocks must come back whichever value was spoiled, and so
        // must the vans' plates and flags below.
        EXPECT_EQ(ChildCount("Gameplay/City/Blocks"), 16u);
        for (const char* van : {"Gameplay/Player/Van_0", "Gameplay/Player/Van_1"}) {
            GameObject* object = GameObject::FindByPath(van);
            ASSERT_NE(object, nullptr) << van;
            EXPECT_EQ(object->GetComponent<CarController_Handler>()->allPlates.size(), 3u);
            EXPECT_EQ(object->GetComponent<CarController_Handler>()->allflags.size(), 2u);
        }
        ASSERT_GE(Level_KVR::instance->allLevels.size(), 2u);
        EXPECT_GE(Level_KVR::instance->allLevels[0].reward, 0);
        // Each level's time must lie between one second and 86400, the seconds in a day, so
        // neither -5 nor 1e12 may get through.
        for (float seconds : GameManager_KVR::instance->levelTimer_value) {
            EXPECT_GE(seconds, 1);
            EXPECT_LE(seconds, 86400);
        }
    }
}

TEST_F(ContentBoundsTest, FileBiggerThanAnyContentIsReadAsEmpty) {
    {
        // The inner scope closes the stream, so the whole file is on disk before it is read back.
        std::ofstream out(fs::path(content) / "levels.json");
        out << "{\"levels\": [";
        // Each turn writes the 3 bytes counted, so the entries alone pass the limit. The text is
        // still valid JSON, which leaves the size as the reason for an empty result.
        for (size_t written = 0; written <= ContentData::kMaxFileBytes; written += 3) out << "{},";
        out << "{}]}";
    }
    EXPECT_TRUE(ContentData::Read("levels.json").empty());
    EXPECT_TRUE(Logged("more than any content file"));
    EXPECT_FALSE(ContentData::Read("city.json").empty());
}
}  // namespace
