/*
 * Tests the profile wizard, which leads from the avatar over the flag to name and age, together
 * with what it stores and what the next start shows. Choices of avatar, flag and gender reach the
 * stored keys at once, while name and age wait for the last Next. Finishing the wizard, or leaving
 * it from the avatar step, also sets FirstTime and so ends the first start. Some tests walk
 * through the buttons, others call the handler directly to pass indexes that no button offers.
 * Restarts are played by opening the menu again, or by dropping the loaded settings as well.
 */
#include <gtest/gtest.h>

#include "MenuTest.h"
#include "core/StoredKeys.h"
#include "frontend/PlayerProfile_Handler.h"
#include "platform/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Sprite.h"

namespace {
const std::string kWizard = "ProfilePanel/Box/";
const std::string kDetails = kWizard + "NameAgePanel/";

class ProfileTest : public MenuTest {
  protected:
    PlayerProfile_Handler& profile() { return *menu()._profile; }
    // The fields are found even while the wizard is closed, so a test can read what they hold
    // right after the menu opens.
    InputField& Field(const std::string& name) {
        return *GameObject::FindByPath(Ui(kDetails + name))->GetComponent<InputField>();
    }
    // The wizard from the avatar step to the name step, as the player walks it.
    void WalkToTheNameStep() {
        ASSERT_TRUE(Press(Ui("TopBar/Profile")));
        ASSERT_TRUE(Press(Ui(kWizard + "AvatarPanel/Next")));
        Step();
        ASSERT_TRUE(Press(Ui(kWizard + "FlagPanel/Next")));
    }
    // Reads the mark's own switch and not whether it is visible, so it also works for a panel that
    // is not on screen.
    bool MarkShown(const std::string& button) {
        GameObject* mark = GameObject::FindByPath(Ui(kWizard + button + "/Mark"));
        return mark && mark->activeSelf();
    }
};

TEST_F(ProfileTest, AFreshInstallShowsTheDefaultNameAndAge) {
    OpenMenu();
    EXPECT_EQ(Field("Name").text(), "Player001");
    EXPECT_EQ(Field("Age").text(), "19");
    EXPECT_EQ(TextAt(Ui("TopBar/Profile/Label")), "Player001");
    EXPECT_EQ(StoredKeys::DefaultProfile.Get(), 1);
    // An index of -1 means that nothing has been chosen yet.
    EXPECT_EQ(profile().flagIndex(), -1);
    EXPECT_EQ(profile().avatarIndex(), -1);
}

TEST_F(ProfileTest, TheWizardSavesTheTypedNameAndAgeAndEndsTheFirstStart) {
    OpenMenu();
    WalkToTheNameStep();
    EXPECT_TRUE(IsActive(Ui(kWizard + "NameAgePanel")));
    Field("Name").Select();
    EXPECT_EQ(Field("Name").text(), "") << "selecting the field erases the shown name";
    EXPECT_EQ(StoredKeys::SelectedName.Get(), "Player001") << "the stored name changes only on saving";
    // The name holds a letter outside ASCII, so the checks below also show that it comes through
    // typing, storing and reloading unchanged.
    Field("Name").Type("Zoë");
    Field("Age").Select();
    Field("Age").Type("31");
    ASSERT_TRUE(Press(Ui(kDetails + "Next")));
    EXPECT_EQ(StoredKeys::SelectedName.Get(), "Zoë");
    EXPECT_EQ(StoredKeys::SelectedAge.Get(), 31);
    EXPECT_EQ(TextAt(Ui("TopBar/Profile/Label")), "Zoë");
    EXPECT_EQ(SaveData::Instance->FirstTime, 1);
    EXPECT_TRUE(IsActive(Ui("ProfilePanel"))) << "the wizard closes on the next frame";
    Step();
    EXPECT_FALSE(IsActive(Ui("ProfilePanel")));
    // Dropping the loaded settings forces the next read to come from disk.
    SettingsStore::Unload();  // flushed: it is on disk
    EXPECT_EQ(StoredKeys::SelectedName.Get(), "Zoë");
}

TEST_F(ProfileTest, SavingAnswersEachKindOfTypedNameAndAge) {
    struct Case {
        const char* name;
        const char* age;
        const char* storedName;
        int storedAge;
        bool ageRefused;
    } const cases[] = {
        {"Ali", "24", "Ali", 24, false},
        {"", "24", "", 24, false},                 // an empty name is stored empty
        {"Ria", "", "Ria", 19, true},              // no age: the previous one stays
        {"Ria", "-", "Ria", 19, true},
        {"Ria", "999", "Ria", 999, false},
    };
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        OpenMenu();
        WalkToTheNameStep();
        // Typing replaces the shown default even without selecting the field first: the stored
        // name becomes Ali and not Player001Ali.
        Field("Name").Type(c.name);
        Field("Age").Type(c.age);
        ASSERT_TRUE(Press(Ui(kDetails + "Next"))) << c.name;
        EXPECT_EQ(StoredKeys::SelectedName.Get(), c.storedName) << c.name << "/" << c.age;
        EXPECT_EQ(StoredKeys::SelectedAge.Get(), c.storedAge) << c.name << "/" << c.age;
        // An age that is empty or just a minus sign is refused and the default 19 stays, while 999
        // passes, as there is no upper limit at that value. The last case expects no refusal after
        // two refused ones, so it depends on the rebuilt fixture starting with an empty log.
        EXPECT_EQ(Logged("Invalid age input"), c.ageRefused) << c.name << "/" << c.age;
        EXPECT_EQ(SaveData::Instance->FirstTime, 1) << "a refused age still counts as saved";
    }
}

TEST_F(ProfileTest, LeavingFromTheAvatarStepSavesAndEndsTheFirstStart) {
    OpenMenu();
    ASSERT_TRUE(Press(Ui("TopBar/Profile")));
    ASSERT_TRUE(Press(Ui(kWizard + "AvatarPanel/Back")));
    // Back on the first step counts as finishing, with no name or age typed.
    EXPECT_EQ(SaveData::Instance->FirstTime, 1);
    Step();
    EXPECT_FALSE(IsActive(Ui("ProfilePanel")));
}

TEST_F(ProfileTest, AvatarAndFlagChoicesMoveTheMarkAndAreStored) {
    OpenMenu();
    ASSERT_TRUE(Press(Ui("TopBar/Profile")));
    ASSERT_TRUE(Press(Ui(kWizard + "AvatarPanel/Avatar_1")));
    ASSERT_TRUE(Press(Ui(kWizard + "AvatarPanel/Avatar_4")));
    EXPECT_FALSE(MarkShown("AvatarPanel/Avatar_1"));
    EXPECT_TRUE(MarkShown("AvatarPanel/Avatar_4"));
    EXPECT_EQ(StoredKeys::SelectedAvatar.Get(), 4);
    EXPECT_EQ(GameObject::FindByPath(Ui("TopBar/Profile/Avatar"))->GetComponent<Image>()->sprite,
              Sprite::Get("avatar_4"));
    // The wizard still stands at the avatar step, so the flag is chosen through the handler and
    // not by a press.
    profile().SelectFlag(6);
    EXPECT_TRUE(MarkShown("FlagPanel/Flag_6"));
    EXPECT_EQ(StoredKeys::SelectedFlag.Get(), 6);

    // The next start shows the same choices.
    OpenMenu();
    // The indexes are read from a newly built handler, so they can come from the stored keys
    // alone.
    EXPECT_EQ(profile().avatarIndex(), 4);
    EXPECT_EQ(profile().flagIndex(), 6);
    EXPECT_TRUE(MarkShown("AvatarPanel/Avatar_4"));
    EXPECT_TRUE(MarkShown("FlagPanel/Flag_6"));
}

TEST_F(ProfileTest, AnAvatarIndexWithoutAPictureOrButtonMovesNothingAndStoresNothing) {
    OpenMenu();
    profile().SelectAvatar(2);
    // A valid choice of 2 comes first, so a refused index has something to overwrite if it were
    // let through. The three values are one past the last avatar, a negative one and one far
    // outside.
    for (int index : {6, -1, 40}) {
        profile().SelectAvatar(index);
        EXPECT_TRUE(Logged("Invalid avatar index")) << index;
        EXPECT_EQ(StoredKeys::SelectedAvatar.Get(), 2) << index;
        EXPECT_EQ(profile().avatarIndex(), 2) << index;
    }
    EXPECT_TRUE(Logged("No avatar button with a mark at index 6"));
}

TEST_F(ProfileTest, AButtonWithoutItsMarkIsPassedOverWithALine) {
    OpenMenu();
    GameObject& button = *GameObject::FindByPath(Ui(kWizard + "FlagPanel/Flag_2"));
    for (GameObject* child : button.children()) GameObject::Destroy(child);
    // The frame lets the removal of the children take effect before the handler looks for the
    // mark.
    Step();
    profile().SelectFlag(2);
    EXPECT_TRUE(Logged("No flag button with a mark at index 2"));
    // Unlike a bad index, a missing mark does not stop the choice: the flag is stored, and the log
    // line is the sole trace.
    EXPECT_EQ(StoredKeys::SelectedFlag.Get(), 2);
}

TEST_F(ProfileTest, GenderHighlightsItsButtonSurvivesARestartAndAnOutOfRangeOneHighlightsNothing) {
    OpenMenu();
    ASSERT_TRUE(Press(Ui("TopBar/Profile")));
    profile().ChangeGender(1);
    EXPECT_TRUE(GameObject::FindByPath(Ui(kDetails + "Gender_1/Glow"))->activeSelf());
    EXPECT_EQ(StoredKeys::SelectedGender.Get(), 1);
    // The order matters: quitting writes the settings, Unload drops them from memory, and Reset
    // provides a fresh engine for the next start. The gender seen after that has been read back
    // from disk.
    Engine::Get().RequestQuit();  // not flushed, but written when the app quits
    SettingsStore::Unload();
    Engine::Reset();
    OpenMenu();
    EXPECT_TRUE(GameObject::FindByPath(Ui(kDetails + "Gender_1/Glow"))->activeSelf());
    EXPECT_FALSE(GameObject::FindByPath(Ui(kDetails + "Gender_0/Glow"))->activeSelf());

    struct Case {
        int stored;
    } const outOfRange[] = {{3}, {-1}, {1000}};
    // The buttons run from 0 to 2, so 3 is the first index past them.
    for (const auto& c : outOfRange) {
        StoredKeys::SelectedGender.Set(c.stored);
        // Cleared before the menu opens, so the line looked for below comes from this start and
        // not from an earlier one.
        Log::ClearCapture();
        OpenMenu();
        EXPECT_TRUE(Logged("No gender highlight at index " + std::to_string(c.stored))) << c.stored;
        for (int i = 0; i < 3; ++i)
            EXPECT_FALSE(GameObject::FindByPath(Ui(kDetails + "Gender_" + std::to_string(i) + "/Glow"))->activeSelf())
                << c.stored;
    }
}
}  // namespace
