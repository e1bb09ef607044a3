/*
 * Builds a small canvas scene and runs the fixture's Press, TextAt and IsActive against it, first
 * on objects that suit them and then on objects that are absent, lack the component or refuse the
 * press. The click counter is the shared state that tells a press that reached its listener from
 * one that was only reported.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "GameTest.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

// The fixture's UI helpers are what many tests lean on: a helper that passed
// quietly on a missing button would hide the faults those tests look for.
class GameTestHelpersTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        auto& canvas = Make("Canvas");
        Make("Title", &canvas).AddComponent<Text>().text = "Citybite";
        Make("Play", &canvas).AddComponent<Button>().onClick.AddListener([this] { ++clicks; });
        Make("Locked", &canvas).AddComponent<Button>().interactable = false;
        Make("Panel", &canvas).SetActive(false);
    }
    int clicks = 0;
};

TEST_F(GameTestHelpersTest, HelpersReadAndPressTheScene) {
    EXPECT_TRUE(Press("Canvas/Play"));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(TextAt("Canvas/Title"), "Citybite");
    EXPECT_TRUE(IsActive("Canvas/Title"));
    EXPECT_FALSE(IsActive("Canvas/Panel"));
}

TEST_F(GameTestHelpersTest, HelpersFailTheTestOnWhatIsNotThere) {
    // Passes only if the helper records exactly one non-fatal failure and its message contains the
    // given text, so a silent return fails here.
    EXPECT_NONFATAL_FAILURE(Press("Canvas/Nope"), "Press: no object at Canvas/Nope");
    EXPECT_NONFATAL_FAILURE(Press("Canvas/Title"), "Press: Canvas/Title has no Button");
    EXPECT_NONFATAL_FAILURE(Press("Canvas/Locked"), "interactable false");
    EXPECT_NONFATAL_FAILURE(TextAt("Canvas/Play"), "TextAt: Canvas/Play has no Text");
    EXPECT_NONFATAL_FAILURE(TextAt("Canvas/Nope"), "TextAt: no object at Canvas/Nope");
    EXPECT_NONFATAL_FAILURE(IsActive("Canvas/Nope"), "IsActive: no object at Canvas/Nope");
    EXPECT_EQ(clicks, 0);
}
