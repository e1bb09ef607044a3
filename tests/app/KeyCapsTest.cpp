#include <gtest/gtest.h>

#include "../content/GameplaySceneFixture.h"
#include "app/KeyCaps.h"
#include "platform/ui/Button.h"
#include "platform/view/HudLayout.h"

namespace {
class KeyCapsTest : public GameplaySceneFixture {
  protected:
    // The cap each laid-out button shows, by the end of its path.
    std::string CapOn(const HudLayout& layout, const std::string& path) {
        for (const HudElement& element : layout.elements)
            if (element.button && element.object && element.object->parent() &&
                element.object->parent()->name + "/" + element.object->name == path)
                return element.hotkey;
        ADD_FAILURE() << path << " is not on the screen";
        return "";
    }
};

// On the last page of how to play both NEXT and START close the page, and the
// table gives Enter to START: NEXT must not claim Enter too.
TEST_F(KeyCapsTest, AKeyShowsOnlyOnTheButtonItPresses) {
    Play(0);
    GameObject* next = At("Gameplay/Canvas/ObjectivePanelNew/Next");
    ASSERT_TRUE(next);
    for (int page = 1; page < 3; ++page) {
        ASSERT_TRUE(next->GetComponent<Button>()->Press());
        Step();
    }
    HudLayout layout = HudLayout::Collect({1280, 720});
    KeyCaps::Mark(layout, nullptr);
    EXPECT_EQ(CapOn(layout, "Page2/Start"), "Enter");
    EXPECT_EQ(CapOn(layout, "ObjectivePanelNew/Next"), "");
    EXPECT_EQ(CapOn(layout, "Hud/Pause"), "") << "the pages' shade covers the pause button";

    ASSERT_TRUE(At("Gameplay/Canvas/ObjectivePanelNew/Page2/Start")->GetComponent<Button>()->Press());
    Step();
    layout = HudLayout::Collect({1280, 720});
    KeyCaps::Mark(layout, nullptr);
    EXPECT_EQ(CapOn(layout, "Hud/Pause"), "Esc");
}
}  // namespace
