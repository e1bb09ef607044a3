/*
 * Checks the level selection panel through its scene objects: which levels are locked, highlighted
 * or completed for a given stored progress, and what a press on them leads to. The fixture opens
 * the panel on a menu whose first start is done and reads the marks back as one string, so a case
 * can compare the whole row at once. StoredKeys::UnlockedLevels is the state the tests share with
 * the panel. They write it before the panel opens, or follow the write with CheckLevelStatus,
 * which brings the buttons up to date.
 */
#include <gtest/gtest.h>

#include "MenuTest.h"
#include "core/StoredKeys.h"
#include "frontend/LevelSelection_Handler.h"
#include "mission/Level_KVR.h"
#include "platform/Device.h"
#include "platform/ui/Button.h"

namespace {
const std::string kContent = "LevelSelectionPanel/Levels/Viewport/Content/";

class LevelSelectionTest : public MenuTest {
  protected:
    void OpenLevels() {
        // With FirstTime at 1 the menu opens without the privacy notice.
        SaveData::Instance->FirstTime = 1;
        OpenMenu();
        menu().levelSelectionPanel->SetActive(true);
        Step();
    }
    LevelSelection_Handler& levels() {
        return *GameObject::FindByPath(Ui("LevelSelectionPanel"))->GetComponent<LevelSelection_Handler>();
    }
    // Looks for an object beside the level buttons, such as WatchAd_1, whereas MarkShown looks for
    // a child of one button. In both, a missing object counts as not shown.
    bool Shown(const std::string& mark, int level) {
        GameObject* object = GameObject::FindByPath(Ui(kContent + mark + std::to_string(level)));
        return object && object->activeSelf();
    }
    bool MarkShown(const std::string& mark, int level) {
        GameObject* object = GameObject::FindByPath(Ui(kContent + "Level_" + std::to_string(level) + "/" + mark));
        return object && object->activeSelf();
    }
    // One letter per level: L locked, H open and highlighted (the current
    // one), C open and completed; "+" after a level that offers the ad.
    std::string States() {
        std::string out;
        for (int i = 0; i < levels().levelCount(); ++i) {
            bool open = levels().allbtns[i]->interactable;
            EXPECT_EQ(MarkShown("Lock", i), !open) << "level " << i;
            // The order decides the letter: a lock wins over the highlight, and the highlight over
            // the completed mark. A '?' exposes an open level with neither. With 3 stored, levels
            // 0 to 2 give C, level 3 gives H and level 4 gives L and '+', so CCCHL+.
            out += !open ? 'L' : MarkShown("Highlight", i) ? 'H' : MarkShown("Completed", i) ? 'C' : '?';
            if (Shown("WatchAd_", i)) out += '+';
        }
        return out;
    }
};

TEST_F(LevelSelectionTest, StoredProgressOpensHighlightsAndOffersTheNextLevel) {
    struct Case {
        const char* name;
        int stored;  // -1000: absent
        const char* states;
    } const cases[] = {
        {"fresh install", -1000, "HL+LLL"},
        {"first level open", 0, "HL+LLL"},
        {"three completed", 3, "CCCHL+"},
        {"four completed: nothing more for an ad", 4, "CCCCH"},
        {"negative, shown as the first", -5, "HL+LLL"},
        {"beyond the buttons, shown as the last", 99, "CCCCH"},
    };
    for (const auto& c : cases) {
        // gtest sets the fixture up once per test, so the loop rebuilds it by hand for every case.
        TearDown();
        SetUp();
        if (c.stored != -1000) StoredKeys::UnlockedLevels.Set(c.stored);
        OpenLevels();
        EXPECT_EQ(States(), c.states) << c.name;
    }
}

TEST_F(LevelSelectionTest, MarkListsShorterThanTheButtonsAreNeverReadPastTheirEnd) {
    OpenLevels();
    // The lists now hold 2, 1 and 0 entries against five buttons, while 3 unlocked levels make the
    // update go through indexes that have no entry.
    levels().lockImages.resize(2);
    levels().completed.resize(1);
    levels().watchAdbtn.clear();
    StoredKeys::UnlockedLevels.Set(3);
    levels().CheckLevelStatus();
    levels().BtnClick(2);
    EXPECT_EQ(Level_KVR::seletedLevelIndex, 2);
    // Past the last button the choice is logged and dropped, so the earlier 2 stays selected.
    levels().BtnClick(9);
    EXPECT_TRUE(Logged("There is no level button 9"));
    EXPECT_EQ(Level_KVR::seletedLevelIndex, 2);
}

TEST_F(LevelSelectionTest, TheAdOpensTheNextLevelOnSuccessAndFailureAlikeButNeverPastTheLast) {
    OpenLevels();
    // Without an ad facade every rewarded request fails at once: the failure path.
    for (int expected : {1, 2, 3, 4, 4, 4}) {
        int before = StoredKeys::UnlockedLevels.Get();
        // The ad button carries the index of the level it opens: with 0 stored it is WatchAd_1. At
        // 4 the last level is open and no such button is shown, so the handler is called directly
        // to prove that the value stays at 4.
        if (before < 4) ASSERT_TRUE(Press(Ui(kContent + "WatchAd_" + std::to_string(before + 1))));
        else levels().WatchAd_toUnlockLevel();
        EXPECT_EQ(StoredKeys::UnlockedLevels.Get(), expected);
    }
    EXPECT_EQ(States(), "CCCCH");

    Device::SetNetworkReachable(false);
    StoredKeys::UnlockedLevels.Set(1);
    levels().CheckLevelStatus();
    ASSERT_TRUE(Press(Ui(kContent + "WatchAd_2")));
    EXPECT_EQ(StoredKeys::UnlockedLevels.Get(), 1) << "no network: nothing happens";
}

TEST_F(LevelSelectionTest, ChoosingAnOpenLevelThatIsNotTheCurrentOneMovesTheHighlightAndLoads) {
    StoredKeys::UnlockedLevels.Set(3);
    OpenLevels();
    ASSERT_TRUE(Press(Ui(kContent + "Level_1")));
    EXPECT_EQ(Level_KVR::seletedLevelIndex, 1);
    EXPECT_TRUE(MarkShown("Highlight", 1));
    EXPECT_FALSE(MarkShown("Highlight", 3));
    EXPECT_TRUE(IsActive(Ui("LoadingPanel")));
}

TEST_F(LevelSelectionTest, ALockedLevelCannotBeChosen) {
    OpenLevels();
    // With nothing stored level 0 alone is open, so level 2 turns the press down and Press returns
    // false.
    Button* locked = GameObject::FindByPath(Ui(kContent + "Level_2"))->GetComponent<Button>();
    EXPECT_FALSE(locked->Press());
    EXPECT_FALSE(IsActive(Ui("LoadingPanel")));
}
}  // namespace
