// The profile panels of the main menu: a three-step wizard (avatar, flag,
// name and age) and a gender choice, every choice kept in the settings
// store. Saving the profile the first time ends the menu's first-start
// sequence.
#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Object.h"
#include "platform/Routine.h"

class Button;
class Image;
class InputField;
class Sprite;
class Text;

class PlayerProfile_Handler : public Component {
  public:
    static constexpr const char* kDefaultName = "Player001";
    static constexpr int kDefaultAge = 19;

    Ref<InputField> nameInputField;
    Ref<InputField> ageInputField;
    Ref<Image> avatar_btnimage;
    Ref<Text> name_btn;
    std::vector<const Sprite*> flags;
    std::vector<Ref<Button>> flagButtons;  // a button's first child is its selection mark
    std::vector<const Sprite*> avatars;
    std::vector<Ref<Button>> avatarButtons;
    Ref<GameObject> avatarPanel, flagPanel, name_agepanel;
    Ref<GameObject> mainProfilePanel;
    std::vector<Ref<GameObject>> gender_glow;

    void Start() override;

    void OpenMainProfilePanel();
    void OpenAvatarPanel();
    void SelectAvatar(int index);
    void SelectFlag(int index);
    void ChangeGender(int index);
    void AvatarPanel_Next();
    void AvatarPanel_Back();
    void FlagPanel_Next();
    void FlagPanel_Back();
    void Name_Age_Panel_Next();
    void Name_Age_Panel_Back();
    void SaveName();
    void SaveAge();
    void SaveProfile();

    int flagIndex() const { return currentFlagIndex; }
    int avatarIndex() const { return currentAvatarIndex; }

  private:
    void LoadProfile();
    void WireButtons();
    // Shows the mark of button `index` and hides every other; false (logged)
    // when there is no such button or it has no mark.
    bool MarkOnly(const std::vector<Ref<Button>>& buttons, int index, const char* what);
    Routine delayforSaveProfile();
    Routine delayfor_CloseAP();

    int currentFlagIndex = -1;
    int currentAvatarIndex = -1;
};
