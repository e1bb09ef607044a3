/*
 * Drives buttons, images, sliders and text fields directly through their methods and records what
 * their events report. Two rules run through the tests: an element that is hidden or switched off
 * does not react, and values and text are brought within their limits before they are stored or
 * passed on. Number formatting is checked beside them as plain text comparisons.
 */
#include <gtest/gtest.h>

#include "GameTest.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/NumberFormat.h"
#include "platform/ui/Slider.h"

class UiElementsTest : public GameTest {};

TEST_F(UiElementsTest, ButtonPressReachesListenersOnlyWhenPressable) {
    struct Case {
        const char* name;
        bool parentActive, interactable, enabled;
        bool pressed;
    } cases[] = {
        {"pressable", true, true, true, true},
        {"parent inactive", false, true, true, false},
        {"not interactable", true, false, true, false},
        {"component disabled", true, true, false, false},
    };
    for (const auto& c : cases) {
        // The button hangs under a panel so that one case can hide it through its parent while its
        // own flags all stay true.
        auto& panel = Make("Panel");
        auto& button = Make("Button", &panel).AddComponent<Button>();
        int clicks = 0;
        button.onClick.AddListener([&] { ++clicks; });
        panel.SetActive(c.parentActive);
        button.interactable = c.interactable;
        button.SetEnabled(c.enabled);
        EXPECT_EQ(button.Press(), c.pressed) << c.name;
        EXPECT_EQ(clicks, c.pressed ? 1 : 0) << c.name;
    }
}

TEST_F(UiElementsTest, ListenerAddedDuringInvokeRunsFromTheNextPress) {
    auto& button = Make("Button").AddComponent<Button>();
    int late = 0;
    // Each press adds one more counting listener, which must not run in the press that added it.
    // The first press therefore leaves the count at 0, and the second runs only the listener from
    // the first, giving 1.
    button.onClick.AddListener([&] { button.onClick.AddListener([&] { ++late; }); });
    button.Press();
    EXPECT_EQ(late, 0);
    button.Press();
    EXPECT_EQ(late, 1);
}

TEST_F(UiElementsTest, NumberFormats) {
    struct Case {
        double value;
        const char* n0;
    } n0Cases[] = {{0, "0"}, {999.4, "999"}, {1000, "1,000"}, {1234567.5, "1,234,568"}, {-2500, "-2,500"},
                   {-0.3, "0"}};
    // The edge cases are the rounding and the sign: 1234567.5 goes up to 1,234,568, and -0.3
    // rounds to zero and must then lose its minus.
    for (const auto& c : n0Cases) EXPECT_EQ(FormatN0(c.value), c.n0) << c.value;
    EXPECT_EQ(FormatGeneral(1000.0f), "1000");
    EXPECT_EQ(FormatGeneral(12.5f), "12.5");
    EXPECT_EQ(FormatGeneral(0.1f), "0.1");
    EXPECT_EQ(FormatD2(5), "05");
    EXPECT_EQ(FormatD2(65), "65");
}

TEST_F(UiElementsTest, FillAmountAndSliderStayInRange) {
    auto& image = Make("Bar").AddComponent<Image>();
    image.SetFillAmount(1.7f);
    EXPECT_EQ(image.fillAmount(), 1.0f);
    image.SetFillAmount(-0.2f);
    EXPECT_EQ(image.fillAmount(), 0.0f);

    auto& slider = Make("Slider").AddComponent<Slider>();
    std::vector<float> heard;
    slider.onValueChanged.AddListener([&](float v) { heard.push_back(v); });
    slider.SetValue(0.5f);
    slider.SetValue(0.5f);
    slider.SetValue(3.0f);
    slider.SetValueWithoutNotify(0.2f);
    // Five calls, two reports or fewer is the point: the repeated 0.5 is no change and stays
    // silent, 3.0 is heard as the clamped 1.0, and 0.2 is stored without telling anyone.
    EXPECT_EQ(heard, (std::vector<float>{0.5f, 1.0f}));
    EXPECT_EQ(slider.value(), 0.2f);
}

TEST_F(UiElementsTest, NumberFieldKeepsDigitsWithinTheLimit) {
    auto& field = Make("Age").AddComponent<InputField>();
    field.contentType = InputField::ContentType::IntegerNumber;
    field.characterLimit = 2;
    std::string ended;
    field.onEndEdit.AddListener([&](const std::string& t) { ended = t; });
    // Letters go before the limit is counted: "1a9x5" leaves 1, 9 and 5, of which two are kept.
    // Cutting first would leave "1a" and so only "1". Type also ends the edit, so the listener
    // gets the filtered text.
    field.Type("1a9x5");
    EXPECT_EQ(field.text(), "19");
    EXPECT_EQ(ended, "19");
}

TEST_F(UiElementsTest, NameFieldLimitCountsCharactersAndNeverCutsOneInHalf) {
    struct Case {
        const char* name;
        std::string typed;
        // Counted in UTF-8 characters, not bytes, and 0 means no limit. "Zoë " is four characters
        // in five bytes, so a byte count of 4 would lose the space.
        int limit;
        std::string kept;
    } cases[] = {
        {"ascii at the limit", "Player001", 6, "Player"},
        {"two-byte letters", "Zoë Müller", 4, "Zoë "},
        {"limit falls inside a three-byte sign", "ab€cd", 3, "ab€"},
        {"four-byte emoji counts as one", "\xF0\x9F\x9A\x9A" "van", 2, "\xF0\x9F\x9A\x9A" "v"},
        {"stray bytes are dropped", "ok\xFF\xC3\x28!", 0, "ok(!"},
        {"a character cut short at the end is dropped", "Ana\xE2\x82", 0, "Ana"},
        {"no limit keeps everything", "Zoë Müller", 0, "Zoë Müller"},
    };
    for (const auto& c : cases) {
        auto& field = Make("Name").AddComponent<InputField>();
        field.characterLimit = c.limit;
        // Broken bytes are dropped singly. In the stray bytes case 0xC3 opens a two-byte character
        // but 0x28 cannot continue it, so only 0xC3 goes and the "(" stays.
        field.Type(c.typed);
        EXPECT_EQ(field.text(), c.kept) << c.name;
    }
}

TEST_F(UiElementsTest, SelectingAFieldTellsItsListenersOnlyWhileItIsLive) {
    auto& panel = Make("Panel");
    auto& field = Make("Name", &panel).AddComponent<InputField>();
    int selected = 0;
    field.onSelect.AddListener([&] { ++selected; });
    Step();
    field.Select();
    EXPECT_EQ(selected, 1);
    panel.SetActive(false);
    // The field itself is still active here; its hidden parent alone is enough to keep the event
    // from firing.
    field.Select();
    EXPECT_EQ(selected, 1);
}

TEST_F(UiElementsTest, HeldButtonReportsDownAndUpOnceAndIsLetGoWhenHidden) {
    auto& panel = Make("Panel");
    auto& button = Make("Arrow", &panel).AddComponent<Button>();
    std::vector<std::string> heard;
    button.onPointerDown.AddListener([&] { heard.push_back("down"); });
    button.onPointerUp.AddListener([&] { heard.push_back("up"); });
    Step();

    button.PointerUp();  // never pressed: nothing to let go
    EXPECT_TRUE(button.PointerDown());
    EXPECT_TRUE(button.held());
    button.PointerUp();
    // The button is no longer held, so this second release must report nothing.
    button.PointerUp();
    EXPECT_EQ(heard, (std::vector<std::string>{"down", "up"}));

    button.PointerDown();
    panel.SetActive(false);  // the panel closes under the finger
    EXPECT_FALSE(button.held());
    // Hiding the panel sends the missing "up" by itself. Without it, a listener that acts between
    // down and up would go on acting after the button has gone.
    EXPECT_EQ(heard, (std::vector<std::string>{"down", "up", "down", "up"}));

    EXPECT_FALSE(button.PointerDown());  // hidden: cannot be pressed
    // Changed while hidden, so that once the panel is shown again this flag alone is what refuses
    // the press.
    button.interactable = false;
    panel.SetActive(true);
    EXPECT_FALSE(button.PointerDown());
    EXPECT_EQ(heard.size(), 4u);
}
