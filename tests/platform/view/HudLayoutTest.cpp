/*
 * Builds a small HUD from game objects and checks the flat list HudLayout::Collect makes of it for
 * one window size. Collect walks the active objects, turns canvas units into window pixels, and
 * yields elements from back to front along with scroll views. HitAt and ScrollViewAt then answer
 * for a point in that list. A layout is a snapshot: after a change to the objects a test must
 * collect again, though the button and field pointers in its elements still act on the live
 * components.
 */
#include "platform/view/HudLayout.h"

#include <gtest/gtest.h>

#include "GameTest.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace {
using Kind = HudElement::Kind;

// Window pixels with the origin at the top left and y growing downwards, the reverse of the upward
// y in RectTransform offsets.
void ExpectRect(const HudRect& r, float x, float y, float w, float h, const std::string& what) {
    EXPECT_NEAR(r.x, x, 0.01f) << what;
    EXPECT_NEAR(r.y, y, 0.01f) << what;
    EXPECT_NEAR(r.w, w, 0.01f) << what;
    EXPECT_NEAR(r.h, h, 0.01f) << what;
}
}  // namespace

// A HUD as the scene builders make one: a canvas below the scene root, a
// cash box in the top left with its text, a pause button in the top right
// with an icon and a label, and a pause panel over everything when it shows.
class HudLayoutTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        canvas = &Rect("Canvas", &Make("Gameplay"));
        hud = &Rect("Hud", canvas);
        // Filling the canvas makes the anchors of the children below refer to the window's own
        // edges and corners.
        hud->GetComponent<RectTransform>()->Stretch();
        GameObject& cash = Placed("CashBox", hud, {0, 1}, {20, -20}, {200, 60});
        cash.AddComponent<Image>().color = {0, 0, 0, 0.5f};
        Label("Cash", &cash, "250").gameObject().GetComponent<RectTransform>()->Stretch();
        // The anchor serves as the box's own reference point too: its top right corner stands 20
        // units in from the window's top right corner, which gives x 1180 and y 20 in a 1280 by
        // 720 window.
        GameObject& pause = Placed("Pause", hud, {1, 1}, {-20, -20}, {80, 80});
        pause.AddComponent<Image>();
        pauseButton = &pause.AddComponent<Button>();
        pauseButton->onClick.AddListener([this] { ++paused; });
        GameObject& icon = Placed("Icon", &pause, {0.5f, 0.5f}, {0, 0}, {40, 40});
        icon.AddComponent<Image>();
        Label("Hint", &pause, "Pause");
        // Made after the Hud under the same canvas, so it is drawn in front of it when active.
        pausePanel = &Rect("PausePanel", canvas);
        pausePanel->GetComponent<RectTransform>()->Stretch();
        pausePanel->AddComponent<Image>().color = {0, 0, 0, 0.6f};
        GameObject& resume = Placed("Resume", pausePanel, {0.5f, 0.5f}, {0, 0}, {240, 80});
        resume.AddComponent<Button>().onClick.AddListener([this] { ++resumed; });
        // Starts hidden, so a test sees the plain HUD until it activates the panel and collects
        // again.
        pausePanel->SetActive(false);
    }

    GameObject& Rect(const std::string& name, GameObject* parent) {
        GameObject& object = Make(name, parent);
        object.AddComponent<RectTransform>();
        return object;
    }
    GameObject& Placed(const std::string& name, GameObject* parent, Vec2 anchor, Vec2 offset, Vec2 size) {
        GameObject& object = Rect(name, parent);
        object.GetComponent<RectTransform>()->Place(anchor, offset, size);
        return object;
    }
    Text& Label(const std::string& name, GameObject* parent, const std::string& text) {
        Text& label = Rect(name, parent).AddComponent<Text>();
        label.text = text;
        return label;
    }
    // Finds the first match from the back, or null. The pointer leads into the layout's own
    // elements, so it must not be used once that layout is reassigned or gone. The kind is matched
    // too, since a name alone does not say how an object was collected.
    static const HudElement* Named(const HudLayout& layout, const std::string& name, Kind kind) {
        for (const HudElement& e : layout.elements)
            if (e.object && e.object->name == name && e.kind == kind) return &e;
        return nullptr;
    }

    GameObject* canvas = nullptr;
    GameObject* hud = nullptr;
    GameObject* pausePanel = nullptr;
    Button* pauseButton = nullptr;
    int paused = 0, resumed = 0;
};

TEST_F(HudLayoutTest, ElementsStandWhereTheirRectTransformsPutThemAtEveryWindowSize) {
    struct Case {
        Vec2 window;
        float scale;  // pixels per canvas unit
    };
    // The windows all share the shape of 1280 by 720, so width and height ask for the same scale:
    // 1920 / 1280 and 1080 / 720 are both 1.5.
    for (const Case& c : {Case{{1280, 720}, 1}, Case{{1920, 1080}, 1.5f}, Case{{640, 360}, 0.5f}}) {
        const HudLayout layout = HudLayout::Collect(c.window);
        const std::string size = std::to_string(int(c.window.x)) + "x" + std::to_string(int(c.window.y));
        const HudElement* cash = Named(layout, "Cash", Kind::Text);
        ASSERT_TRUE(cash) << size;
        ExpectRect(cash->rect, 20 * c.scale, 20 * c.scale, 200 * c.scale, 60 * c.scale, "cash " + size);
        // The label sets no font size, so this is the default of 24 units, or 36 pixels at scale
        // 1.5.
        EXPECT_FLOAT_EQ(cash->fontPixels, 24 * c.scale);
        const HudElement* pause = Named(layout, "Pause", Kind::Button);
        ASSERT_TRUE(pause) << size;
        // The 100 units are the 20 unit margin plus the button's width of 80. At scale 1.5 the
        // button starts at 1920 - 150 = 1770 and is 120 pixels wide.
        ExpectRect(pause->rect, c.window.x - 100 * c.scale, 20 * c.scale, 80 * c.scale, 80 * c.scale,
                   "pause " + size);
        // The icon sits in the middle of its button, whatever the scale.
        const HudElement* icon = Named(layout, "Icon", Kind::Image);
        ASSERT_TRUE(icon) << size;
        // From the window's right edge: 20 of margin, 40 to the button's middle and 20 for half
        // the icon make 80. From the top, the margin of 20 and the 20 left above the icon make 40.
        ExpectRect(icon->rect, c.window.x - 80 * c.scale, 40 * c.scale, 40 * c.scale, 40 * c.scale,
                   "icon " + size);
    }
}

TEST_F(HudLayoutTest, ElementsComeBackToFrontAndWhatIsSwitchedOffIsLeftOut) {
    HudLayout layout = HudLayout::Collect({1280, 720});
    std::vector<std::string> order;
    for (const HudElement& e : layout.elements) order.push_back(e.object->name);
    // A parent comes before its children, and siblings follow in the order they were made, so
    // children are painted over their parent. The inactive pause panel adds nothing.
    EXPECT_EQ(order, (std::vector<std::string>{"CashBox", "Cash", "Pause", "Icon", "Hint"}));
    const HudElement* pause = Named(layout, "Pause", Kind::Button);
    ASSERT_TRUE(pause);
    EXPECT_EQ(pause->label, "Pause") << "a button carries the texts below it as its label";
    EXPECT_TRUE(pause->pressable);

    pausePanel->SetActive(true);
    hud->Find("CashBox/Cash")->GetComponent<Text>()->SetEnabled(false);
    pauseButton->interactable = false;
    // Collected anew, as the first layout knows nothing of the three changes; the pause pointer
    // from above is dead after this assignment.
    layout = HudLayout::Collect({1280, 720});
    EXPECT_FALSE(Named(layout, "Cash", Kind::Text)) << "a disabled text is not drawn";
    ASSERT_TRUE(Named(layout, "Pause", Kind::Button));
    EXPECT_FALSE(Named(layout, "Pause", Kind::Button)->pressable) << "shown greyed, not hidden";
    EXPECT_EQ(layout.elements.back().object->name, "Resume") << "the panel shown last covers the HUD";

    canvas->SetActive(false);
    // Switching off one ancestor takes everything below it out, the still active pause panel
    // included.
    EXPECT_TRUE(HudLayout::Collect({1280, 720}).elements.empty());
}

TEST_F(HudLayoutTest, ATapReachesTheTopmostControlUnlessAPictureCoversIt) {
    HudLayout layout = HudLayout::Collect({1280, 720});
    struct Case {
        Vec2 at;
        const char* reaches;  // null: the world
    };
    const std::vector<Case> hudOnly = {
        {{1220, 60}, "Pause"},  // on the icon drawn over the button: still the button
        {{1185, 25}, "Pause"},  // its corner
        {{640, 360}, nullptr},  // the middle of the screen is the world
        {{60, 40}, nullptr},    // the cash box is a picture, not a control
    };
    for (const Case& c : hudOnly) {
        // At this size the pause button covers x 1180 to 1260 and y 20 to 100, so (1185, 25) is
        // just inside its corner. The cash box covers (60, 40) but offers nothing to press, hence
        // null.
        const HudElement* hit = layout.HitAt(c.at);
        EXPECT_EQ(hit ? hit->object->name : "", c.reaches ? c.reaches : "") << c.at.x << "," << c.at.y;
    }
    // The pause panel's dim backing takes every tap but its own buttons'.
    pausePanel->SetActive(true);
    layout = HudLayout::Collect({1280, 720});
    // The backing is an image and no control, yet it stops the search: falling through to the
    // button beneath would let a paused game be paused again.
    EXPECT_EQ(layout.HitAt({1220, 60}), nullptr) << "the pause button under the backing";
    const HudElement* resume = layout.HitAt({640, 360});
    ASSERT_TRUE(resume);
    ASSERT_TRUE(resume->button);
    // Goes through the live button, so the listener from SetUp runs; the two counters tell which
    // of the buttons was pressed.
    EXPECT_TRUE(resume->button->Press());
    EXPECT_EQ(resumed, 1);
    EXPECT_EQ(paused, 0);
}

TEST_F(HudLayoutTest, AScrollViewMovesItsContentAndClipsIt) {
    GameObject& view = Placed("List", canvas, {0.5f, 0.5f}, {0, 0}, {400, 200});
    ScrollRect& scroll = view.AddComponent<ScrollRect>();
    // Hung from the middle of the view's top edge, so at position 1 its top lines up with the
    // view's top and the remainder hangs out below.
    GameObject& content = Placed("Content", &view, {0.5f, 1}, {0, 0}, {400, 600});
    scroll.content = &content;
    Placed("Item", &content, {0.5f, 1}, {0, -10}, {380, 80}).AddComponent<Button>();

    struct Case {
        float position;  // 1: the top
        float itemTop;   // window pixels
    };
    // The view's top stands at y 260; the content is 400 units taller than the view.
    for (const Case& c : {Case{1, 270}, Case{0.5f, 70}, Case{0, -130}}) {
        // Lowering the position moves the content up by that share of the 400 units that do not
        // fit. The item starts 10 below the view's top at 270; at 0.5 it rises 200 to 70, and at 0
        // it rises 400 to -130.
        scroll.SetVerticalNormalizedPosition(c.position);
        const HudLayout layout = HudLayout::Collect({1280, 720});
        const HudElement* item = Named(layout, "Item", Kind::Button);
        ASSERT_TRUE(item);
        EXPECT_NEAR(item->rect.y, c.itemTop, 0.01f) << "scrolled to " << c.position;
        // The item's rect may leave the view, but its clip stays the view's rect wherever the
        // content is scrolled.
        ExpectRect(item->clip, 440, 260, 400, 200, "the clip is the view");
        ASSERT_EQ(layout.scrollViews.size(), 1u);
        // This comes to 600 - 200 = 400, the distance that can be scrolled, and not the content's
        // full height of 600.
        EXPECT_NEAR(layout.scrollViews[0].contentHeight, 400, 0.01f);
    }
    // Scrolled above the view, the item takes no tap where it now stands.
    scroll.SetVerticalNormalizedPosition(0.5f);
    const HudLayout layout = HudLayout::Collect({1280, 720});
    // The item now spans y 70 to 150, so the point is inside its rect; the clip, which begins at
    // 260, is what must turn the tap away.
    EXPECT_EQ(layout.HitAt({640, 100}), nullptr);
    EXPECT_EQ(layout.HitAt({640, 300}), nullptr) << "nothing stands there";
    // A point with no control under it still belongs to the view, so scrolling can start on empty
    // content.
    EXPECT_EQ(layout.ScrollViewAt({640, 300}), &layout.scrollViews[0]);
}

TEST_F(HudLayoutTest, SlidersAndFieldsShowTheirValuesAndHideTheirOwnArtwork) {
    GameObject& settings = Rect("Settings", canvas);
    GameObject& music = Placed("Music", &settings, {0.5f, 0.5f}, {0, 0}, {300, 40});
    auto& slider = music.AddComponent<Slider>();
    slider.maxValue = 2;
    slider.SetValue(0.5f);
    // A child image of the slider, which must not appear as an element of its own, since the
    // slider element stands for the whole control.
    Rect("Handle", &music).AddComponent<Image>();
    GameObject& name = Placed("PlayerName", &settings, {0.5f, 0.5f}, {0, -60}, {300, 40});
    auto& field = name.AddComponent<InputField>();
    field.SetText("Sam");
    Label("Placeholder", &name, "Enter your name");

    const HudLayout layout = HudLayout::Collect({1280, 720});
    const HudElement* shown = Named(layout, "Music", Kind::Slider);
    ASSERT_TRUE(shown);
    EXPECT_FLOAT_EQ(shown->value, 0.5f);
    EXPECT_FLOAT_EQ(shown->maxValue, 2);
    EXPECT_FALSE(Named(layout, "Handle", Kind::Image)) << "the slider's own artwork";
    const HudElement* typed = Named(layout, "PlayerName", Kind::Field);
    ASSERT_TRUE(typed);
    EXPECT_EQ(typed->text, "Sam");
    // The placeholder is handed over even though the field holds text, so whoever draws the field
    // has to choose between text and label.
    EXPECT_EQ(typed->label, "Enter your name") << "the placeholder, for an empty field";
    EXPECT_FALSE(Named(layout, "Placeholder", Kind::Text));
    std::string ended;
    field.onEndEdit.AddListener([&](const std::string& text) { ended = text; });
    // Typing replaces the whole text and ends the edit: the listener gets "Alex", not "SamAlex".
    typed->field->Type("Alex");
    EXPECT_EQ(ended, "Alex");
}

TEST_F(HudLayoutTest, FillsAndScaleTweensShow) {
    GameObject& gauge = Placed("Fuel", hud, {0, 0}, {20, 20}, {200, 20});
    // The fill travels as its own number beside the rect, for the drawing code to apply.
    Image& fill = gauge.AddComponent<Image>();
    fill.SetFillAmount(0.25f);
    fill.fillMethod = Image::FillMethod::Horizontal;
    // A coin popping at twice its size grows about its pivot, its middle.
    GameObject& coin = Placed("Coin", hud, {0.5f, 0.5f}, {0, 0}, {50, 50});
    coin.AddComponent<Image>();
    coin.transform().SetLocalScale({2, 2, 1});

    const HudLayout layout = HudLayout::Collect({1280, 720});
    const HudElement* gaugeShown = Named(layout, "Fuel", Kind::Image);
    ASSERT_TRUE(gaugeShown);
    EXPECT_FLOAT_EQ(gaugeShown->fill, 0.25f);
    // Unscaled, the coin would cover 615 to 665 across and 335 to 385 down. Doubling about the
    // middle pushes each edge out by 25, which puts the top left corner at 590, 310.
    ExpectRect(Named(layout, "Coin", Kind::Image)->rect, 590, 310, 100, 100, "the coin at twice its size");
}
