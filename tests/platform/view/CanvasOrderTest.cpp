/*
 * Checks the drawing order of several canvases by collecting the HUD and reading its texts from
 * back to front. Each canvas holds one line that carries the canvas's own name, so the list of
 * texts is the order of the canvases.
 */
#include <gtest/gtest.h>

#include "GameTest.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/view/HudLayout.h"

namespace {
class CanvasOrderTest : public GameTest {
  protected:
    void AddCanvas(const std::string& name, std::optional<int> sortingOrder) {
        GameObject& canvas = Make(name);
        canvas.AddComponent<RectTransform>();
        // Without a value the object gets no Canvas component at all; the test expects it to sort
        // as order 0, level with "scene popup" and ahead of it by creation.
        if (sortingOrder) canvas.AddComponent<Canvas>().sortingOrder = *sortingOrder;
        GameObject& line = Make("Line", &canvas);
        line.AddComponent<RectTransform>().Place({0.5f, 0.5f}, {0, 0}, {200, 40});
        line.AddComponent<Text>().text = name;
    }
    std::vector<std::string> BackToFront() {
        std::vector<std::string> texts;
        for (const HudElement& e : HudLayout::Collect({1280, 720}).elements) texts.push_back(e.text);
        return texts;
    }
};

TEST_F(CanvasOrderTest, CanvasesAreDrawnBySortingOrderThenByCreation) {
    AddCanvas("overlay", 100);  // made first, as the run's kept objects are
    AddCanvas("scene", std::nullopt);
    AddCanvas("form", 200);
    AddCanvas("scene popup", 0);
    EXPECT_EQ(BackToFront(), (std::vector<std::string>{"scene", "scene popup", "overlay", "form"}));
}
}  // namespace
