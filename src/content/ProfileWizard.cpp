/*
 * Builds the profile dialog of the main menu as three steps in one box: an avatar grid, a flag
 * grid, and a page with name, age and gender. The steps share one layout from WizardStep, and only
 * the avatar step starts active. Button presses go to the PlayerProfile_Handler through CallOn.
 * While building, the code also fills that handler's lists and references. Their order matters,
 * because entry i of a button list, a sprite list or a glow list stands for the same choice.
 */
#include <algorithm>
#include <string>

#include "content/ContentData.h"
#include "content/MainMenuScene.h"
#include "content/MenuWidgets.h"
#include "content/SceneCalls.h"
#include "content/UiFactory.h"
#include "frontend/ClearLegacyInputField.h"
#include "frontend/MainMenu_KVR.h"
#include "frontend/PlayerProfile_Handler.h"
#include "platform/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

using namespace MenuWidgets;

namespace {
constexpr int kNameCharacters = 14;
constexpr int kAgeCharacters = 3;
constexpr Vec2 kWizardSize{900, 550};

using Step = void (PlayerProfile_Handler::*)();

// The back and next operations are bound by handle to the one profile handler, so moving between
// steps is entirely its work; this function only lays out the title and the two buttons. `active`
// decides whether the step shows before the handler has done anything.
GameObject& WizardStep(GameObject& box, PlayerProfile_Handler& profile, const char* name, const char* title,
                       const char* backLabel, Step back, const char* nextLabel, Step next, bool active) {
    GameObject& step = Panel(box, name, active);
    Label(step, "Title", title, UiAnchor::Top, {0, -24}, {700, 60}, 42);
    LabelButton(step, "Back", backLabel, CallOn(profile, back), UiAnchor::BottomLeft, {30, 30}, {200, 66}, kQuiet);
    LabelButton(step, "Next", nextLabel, CallOn(profile, next), UiAnchor::BottomRight, {-30, 30}, {200, 66}, kPrimary);
    return step;
}

// A grid of picture buttons, each with its selection mark as its first child
// and a caption ("Avatar 1") below it.
std::vector<Ref<Button>> PictureGrid(GameObject& step, const std::string& prefix, const std::string& caption, int count,
                                     int columns, Vec2 cell) {
    std::vector<Ref<Button>> buttons;
    // Rounds up so that a part-filled last row still counts: 8 pictures in 4 columns give 2 rows,
    // 7 in 3 columns give 3.
    const int rows = (count + columns - 1) / columns;
    constexpr float kGap = 24, kCaption = 30;
    for (int i = 0; i < count; ++i) {
        const int row = i / columns, column = i % columns;
        // Centres the columns on the step. Three cells 130 wide with the gap of 24 land at -154, 0
        // and 154.
        const float x = (column - (columns - 1) / 2.0f) * (cell.x + kGap);
        // Row 0 is the top one, since y points up. The row pitch includes the caption: with 2 rows
        // of 130 it is 184, so the rows lie at 112 and -72 after the shift of 20.
        const float y = ((rows - 1) / 2.0f - row) * (cell.y + kGap + kCaption) + 20;
        // Built without a click action; the caller gets the buttons back in index order.
        Button& button = UiFactory::MakeButton(step, prefix + "_" + std::to_string(i), nullptr);
        GameObject& object = button.gameObject();
        Place(object, UiAnchor::Center, {x, y}, cell);
        object.GetComponent<Image>()->color = Colors::White;
        // Must be made before the caption to stay the first child. It starts hidden, as nothing is
        // chosen yet.
        Picture(object, "Mark", UiAnchor::Bottom, {0, 4}, {cell.x - 24, 8}, kMark).gameObject().SetActive(false);
        Text& label = UiFactory::MakeText(object, "Label", caption + " " + std::to_string(i + 1));
        Place(label.gameObject(), UiAnchor::Bottom, {0, -kCaption}, {cell.x - 8, kCaption - 4});
        label.fontSize = 20;
        buttons.push_back(&button);
    }
    return buttons;
}

InputField& Field(GameObject& step, const char* name, const char* caption, float y, int limit,
                  InputField::ContentType type) {
    Label(step, std::string(name) + "Caption", caption, UiAnchor::Center, {-250, y}, {180, 50}, 28);
    InputField& field = UiFactory::MakeInputField(step, name);
    Place(field.gameObject(), UiAnchor::Center, {80, y}, {420, 56});
    field.gameObject().GetComponent<Image>()->color = {0.95f, 0.95f, 0.95f, 1};
    field.characterLimit = limit;
    field.contentType = type;
    field.gameObject().AddComponent<ClearLegacyInputField>();
    return field;
}
}  // namespace

void BuildProfileWizard(MainMenuBuild& build) {
    // Both the menu's profile handler and the canvas must exist before this runs; they are
    // dereferenced unchecked.
    PlayerProfile_Handler& profile = *build.menu->_profile;
    GameObject& box = Dialog(*build.canvas, "ProfilePanel", false, kWizardSize);
    // The handler gets the parent of the box, so switching that panel takes the whole dialog with
    // it and not just the box.
    profile.mainProfilePanel = box.parent();

    GameObject& avatars = WizardStep(box, profile, "AvatarPanel", "Choose your avatar", "Skip",
                                     &PlayerProfile_Handler::AvatarPanel_Back, "Next",
                                     &PlayerProfile_Handler::AvatarPanel_Next, true);
    // A count of zero or below in the data becomes 1, so the grid is never empty; a fraction is
    // cut off.
    const int avatarCount = std::max(1, static_cast<int>(ContentData::Number(build.data, "avatars", 6)));
    profile.avatarButtons = PictureGrid(avatars, "Avatar", "Avatar", avatarCount, 3, {130, 130});
    // One sprite per button in the same order, so a button's index also finds its picture.
    for (int i = 0; i < avatarCount; ++i) profile.avatars.push_back(Sprite::Get("avatar_" + std::to_string(i)));
    profile.avatarPanel = &avatars;

    GameObject& flags = WizardStep(box, profile, "FlagPanel", "Choose your flag", "Back",
                                   &PlayerProfile_Handler::FlagPanel_Back, "Next", &PlayerProfile_Handler::FlagPanel_Next,
                                   false);
    const int flagCount = std::max(1, static_cast<int>(ContentData::Number(build.data, "flags", 8)));
    profile.flagButtons = PictureGrid(flags, "Flag", "Flag", flagCount, 4, {150, 110});
    // The loop relies on PictureGrid having returned exactly flagCount buttons, and puts each flag
    // on the face of its own button as well as in the list.
    for (int i = 0; i < flagCount; ++i) {
        const Sprite* picture = Sprite::Get("flag_" + std::to_string(i));
        profile.flags.push_back(picture);
        profile.flagButtons[i]->GetComponent<Image>()->sprite = picture;
    }
    profile.flagPanel = &flags;

    GameObject& details = WizardStep(box, profile, "NameAgePanel", "Your name and age", "Back",
                                     &PlayerProfile_Handler::Name_Age_Panel_Back, "Save",
                                     &PlayerProfile_Handler::Name_Age_Panel_Next, false);
    profile.nameInputField = &Field(details, "Name", "Name", 120, kNameCharacters, InputField::ContentType::Name);
    profile.ageInputField = &Field(details, "Age", "Age", 40, kAgeCharacters, InputField::ContentType::IntegerNumber);
    std::vector<std::string> genders = {"Male", "Female"};
    // The built-in pair stays unless the data holds a non-empty array.
    if (auto listed = build.data.value("genders", nlohmann::json::array()); listed.is_array() && !listed.empty()) {
        genders.clear();
        // An entry that is not text still takes a place, so the later ones keep their position in
        // the list as their index.
        for (const auto& gender : listed) genders.push_back(gender.is_string() ? gender.get<std::string>() : "?");
    }
    constexpr float kWidth = 180, kGap = 20;
    // Centre of the first button, so that the row as a whole is centred: two buttons span 380 and
    // sit at -100 and 100, three span 580 and sit at -200, 0 and 200.
    const float first = -(genders.size() * kWidth + (genders.size() - 1) * kGap) / 2 + kWidth / 2;
    for (size_t i = 0; i < genders.size(); ++i) {
        Button& gender = LabelButton(details, "Gender_" + std::to_string(i), genders[i],
                                     CallOn(profile, &PlayerProfile_Handler::ChangeGender, static_cast<int>(i)), UiAnchor::Center,
                                     {first + i * (kWidth + kGap), -60}, {kWidth, 64}, kSecondary);
        GameObject& glow = Picture(gender.gameObject(), "Glow", UiAnchor::Bottom, {0, 4}, {kWidth - 20, 6}, kMark).gameObject();
        glow.SetActive(false);
        // Pushed in button order, so the index given to ChangeGender also finds the matching glow.
        profile.gender_glow.push_back(&glow);
    }
    profile.name_agepanel = &details;
}
