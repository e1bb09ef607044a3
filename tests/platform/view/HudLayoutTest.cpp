#include <gtest/gtest.h>

#include "GameTest.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/view/HudLayout.h"

namespace {
struct Seen {
    HudElement::Kind kind;
    std::string label;
    bool operator==(const Seen&) const = default;
};

std::vector<Seen> Elements(const HudPanel& panel) {
    std::vector<Seen> seen;
    for (const HudElement& e : panel.elements) seen.push_back({e.kind, e.label});
    return seen;
}

std::vector<std::string> PanelNames(const HudLayout& layout) {
    std::vector<std::string> names;
    for (const HudPanel& panel : layout.panels) names.push_back(panel.name);
    return names;
}

using Kind = HudElement::Kind;
}  // namespace

// A HUD as the scene builders make one: a canvas below the scene root, panels
// with texts, buttons (with their own label texts) and fill bars.
class HudLayoutTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        canvas = &Rect("Canvas", &Make("Gameplay"));
        hud = &Rect("Hud", canvas);
        Label("Cash", hud, "250");
        GameObject& pause = Rect("Pause", hud);
        pauseButton = &pause.AddComponent<Button>();
        pause.AddComponent<Image>();
        Label("Icon", &pause, "II");
        Label("Hint", &pause, "Pause");
        GameObject& fuel = Rect("FuelFill", hud);
        fuel.AddComponent<Image>().SetFillAmount(0.4f);
        pausePanel = &Rect("PausePanel", canvas);
        GameObject& resume = Rect("Resume", pausePanel);
        resume.AddComponent<Button>().onClick.AddListener([this] { ++resumed; });
        pausePanel->SetActive(false);
    }

    GameObject& Rect(const std::string& name, GameObject* parent) {
        GameObject& object = Make(name, parent);
        object.AddComponent<RectTransform>();
        return object;
    }
    Text& Label(const std::string& name, GameObject* parent, const std::string& text) {
        Text& label = Rect(name, parent).AddComponent<Text>();
        label.text = text;
        return label;
    }

    HudLayout Collect() { return HudLayout::Collect(filled); }

    HudLayout::FillMemory filled;
    GameObject* canvas = nullptr;
    GameObject* hud = nullptr;
    GameObject* pausePanel = nullptr;
    Button* pauseButton = nullptr;
    int resumed = 0;
};

TEST_F(HudLayoutTest, ActivePanelsListTheirElementsInHierarchyOrder) {
    HudLayout layout = Collect();
    ASSERT_EQ(PanelNames(layout), std::vector<std::string>{"Hud"});
    // The button's two texts are its label, not lines of their own.
    const std::vector<Seen> expected = {
        {Kind::Text, "250"}, {Kind::Button, "II Pause"}, {Kind::Bar, "FuelFill"}};
    EXPECT_EQ(Elements(layout.panels[0]), expected);
    EXPECT_FLOAT_EQ(layout.panels[0].elements[2].fill, 0.4f);
    EXPECT_TRUE(layout.panels[0].elements[1].pressable);
    for (const HudElement& e : layout.panels[0].elements) EXPECT_FALSE(e.placed) << e.label;
}

TEST_F(HudLayoutTest, WhatIsSwitchedOffIsLeftOut) {
    pausePanel->SetActive(true);
    hud->Find("Cash")->GetComponent<Text>()->SetEnabled(false);
    hud->Find("FuelFill")->SetActive(false);
    pauseButton->interactable = false;

    HudLayout layout = Collect();
    ASSERT_EQ(PanelNames(layout), (std::vector<std::string>{"Hud", "PausePanel"}));
    EXPECT_EQ(Elements(layout.panels[0]), (std::vector<Seen>{{Kind::Button, "II Pause"}}));
    EXPECT_FALSE(layout.panels[0].elements[0].pressable) << "a button that is not interactable shows, greyed";
    // A button with no text is named by its object.
    EXPECT_EQ(Elements(layout.panels[1]), (std::vector<Seen>{{Kind::Button, "Resume"}}));

    canvas->SetActive(false);
    EXPECT_TRUE(Collect().panels.empty());
}

TEST_F(HudLayoutTest, AButtonOfTheLayoutPressesTheRealButton) {
    pausePanel->SetActive(true);
    HudLayout layout = Collect();
    ASSERT_EQ(layout.panels.size(), 2u);
    Ref<Button> resume = layout.panels[1].elements[0].button;
    ASSERT_TRUE(resume);
    EXPECT_TRUE(resume->Press());
    EXPECT_EQ(resumed, 1);

    // The layout is a picture of one frame: once the panel is gone, its button no longer presses.
    pausePanel->SetActive(false);
    EXPECT_FALSE(resume->Press());
    EXPECT_EQ(resumed, 1);
    GameObject::Destroy(pausePanel);
    Step();
    EXPECT_FALSE(resume) << "the handle reads empty once the button is destroyed";
}

TEST_F(HudLayoutTest, ElementsStraightOnTheCanvasMakeAPanelOfTheCanvasNameFirst) {
    Label("Objective", canvas, "Deliver the pizza");
    HudLayout layout = Collect();
    ASSERT_EQ(PanelNames(layout), (std::vector<std::string>{"Canvas", "Hud"}));
    EXPECT_EQ(Elements(layout.panels[0]), (std::vector<Seen>{{Kind::Text, "Deliver the pizza"}}));
}

TEST_F(HudLayoutTest, PositionsCountFromTheCanvasAndOnlyAMovedElementIsPlaced) {
    // The canvas sits mid-screen, everything on it at its origin: nothing is placed.
    canvas->transform().SetPosition({960, 540, 0});
    canvas->GetComponent<RectTransform>()->sizeDelta = {1920, 1080};
    HudLayout layout = Collect();
    for (const HudElement& e : layout.panels[0].elements) EXPECT_FALSE(e.placed) << e.label;
    EXPECT_EQ(layout.canvasSize, Vec2(1920, 1080));

    // One element moved (a cash counter in the corner) leaves the rest in their panel.
    hud->Find("Cash")->GetComponent<RectTransform>()->SetAnchoredPosition({-800, 450});
    layout = Collect();
    const auto& elements = layout.panels[0].elements;
    EXPECT_TRUE(elements[0].placed);
    EXPECT_EQ(elements[0].position, Vec2(-800, 450));
    EXPECT_FALSE(elements[1].placed);
    EXPECT_EQ(elements[1].position, Vec2(0, 0));
}

TEST_F(HudLayoutTest, SlidersAndFieldsShowTheirValuesAndHideTheirOwnArtwork) {
    GameObject& settings = Rect("Settings", canvas);
    GameObject& music = Rect("Music", &settings);
    auto& slider = music.AddComponent<Slider>();
    slider.maxValue = 2;
    slider.SetValue(0.5f);
    Rect("Handle", &music).AddComponent<Image>();
    GameObject& name = Rect("PlayerName", &settings);
    auto& field = name.AddComponent<InputField>();
    field.SetText("Sam");
    Label("Placeholder", &name, "Enter your name");

    HudLayout layout = Collect();
    ASSERT_EQ(PanelNames(layout), (std::vector<std::string>{"Hud", "Settings"}));
    EXPECT_EQ(Elements(layout.panels[1]),
              (std::vector<Seen>{{Kind::Slider, "Music"}, {Kind::Field, "PlayerName"}}));
    const HudElement& shown = layout.panels[1].elements[0];
    EXPECT_FLOAT_EQ(shown.value, 0.5f);
    EXPECT_FLOAT_EQ(shown.maxValue, 2);
    EXPECT_EQ(layout.panels[1].elements[1].text, "Sam");

    std::string typed;
    field.onEndEdit.AddListener([&](const std::string& text) { typed = text; });
    layout.panels[1].elements[1].field->Type("Alex");
    EXPECT_EQ(typed, "Alex");
    EXPECT_EQ(Collect().panels[1].elements[1].text, "Alex");
}

TEST_F(HudLayoutTest, APictureIsABarOnceItsFillHasDroppedAndStaysOne) {
    Image& star = Rect("Star", hud).AddComponent<Image>();
    Image& fuel = *hud->Find("FuelFill")->GetComponent<Image>();
    fuel.SetFillAmount(1);
    auto bars = [this] {
        std::vector<std::string> names;
        const HudLayout layout = Collect();
        for (const HudElement& e : layout.panels[0].elements)
            if (e.kind == Kind::Bar) names.push_back(e.label);
        return names;
    };
    EXPECT_TRUE(bars().empty()) << "a full picture is an icon, not a gauge";
    fuel.SetFillAmount(0.25f);
    EXPECT_EQ(bars(), std::vector<std::string>{"FuelFill"});
    fuel.SetFillAmount(1);
    EXPECT_EQ(bars(), std::vector<std::string>{"FuelFill"}) << "a refilled tank keeps its gauge";
    star.SetFillAmount(1);
    EXPECT_EQ(bars().size(), 1u);
}
