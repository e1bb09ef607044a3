/*
 * Loads the stored profile into the panels, wires the flag and avatar buttons to their indices and
 * saves each choice. The steps run from avatar to flag to name and age; the first step's back and
 * the last step's next both run SaveProfile, which stores the text fields, closes the wizard and
 * sets FirstTime to 1. Flags, avatars and genders are stored as list indices, so reordering those
 * lists changes what a stored choice means.
 */
#include "frontend/PlayerProfile_Handler.h"

#include <charconv>
#include <string>

#include "core/SaveData.h"
#include "core/StoredKeys.h"
#include "frontend/Sfx_Manager_KVR.h"
#include "platform/Log.h"
#include "platform/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "services/PacedInterstitial.h"

namespace {
void Click() {
    if (Sfx_Manager_KVR::instance) Sfx_Manager_KVR::instance->PlaybtnClick();
}

void Show(const Ref<GameObject>& object, bool on) {
    if (object) object->SetActive(on);
}

// Null means there is no button or it has no child; MarkOnly skips such buttons when clearing.
GameObject* MarkOf(const Ref<Button>& button) {
    if (!button || button->gameObject().children().empty()) return nullptr;
    return button->gameObject().children().front();
}

// The sign is tested before the cast, which would turn -1 into a huge size.
bool Within(int index, size_t count) { return index >= 0 && static_cast<size_t>(index) < count; }
}  // namespace

void PlayerProfile_Handler::Start() {
    // The stored value makes this run once, and it runs before LoadProfile so that the defaults
    // reach the input fields on the same start.
    if (StoredKeys::DefaultProfile.Get() == 0) {
        StoredKeys::DefaultProfile.Set(1);
        StoredKeys::SelectedAge.Set(kDefaultAge);
        StoredKeys::SelectedName.Set(kDefaultName);
    }
    LoadProfile();
    WireButtons();
}

// A key that was never stored leaves its field or index as it is, and so does a flag or avatar
// outside its list.
void PlayerProfile_Handler::LoadProfile() {
    if (StoredKeys::SelectedName.Exists()) {
        const std::string name = StoredKeys::SelectedName.Get();
        if (nameInputField) nameInputField->SetText(name);
        if (name_btn) name_btn->SetText(name);
    }
    if (StoredKeys::SelectedAge.Exists() && ageInputField)
        ageInputField->SetText(std::to_string(StoredKeys::SelectedAge.Get()));
    if (StoredKeys::SelectedFlag.Exists()) {
        const int flag = StoredKeys::SelectedFlag.Get();
        if (Within(flag, flags.size())) {
            currentFlagIndex = flag;
            MarkOnly(flagButtons, flag, "flag");
        }
    }
    if (StoredKeys::SelectedAvatar.Exists()) {
        const int avatar = StoredKeys::SelectedAvatar.Get();
        if (Within(avatar, avatars.size())) {
            currentAvatarIndex = avatar;
            if (avatar_btnimage) avatar_btnimage->sprite = avatars[avatar];
            MarkOnly(avatarButtons, avatar, "avatar");
        }
    }
    // Goes through the click handler, so loading also stores the same value again.
    if (StoredKeys::SelectedGender.Exists()) ChangeGender(StoredKeys::SelectedGender.Get());
}

void PlayerProfile_Handler::WireButtons() {
    Ref<PlayerProfile_Handler> self(this);
    for (size_t i = 0; i < flagButtons.size(); ++i) {
        if (!flagButtons[i]) continue;
        // A copy for each button, so its handler keeps the right index after the loop has moved
        // on.
        const int index = static_cast<int>(i);
        flagButtons[i]->onClick.AddListener([self, index] {
            if (self) self->SelectFlag(index);
        });
    }
    for (size_t i = 0; i < avatarButtons.size(); ++i) {
        if (!avatarButtons[i]) continue;
        const int index = static_cast<int>(i);
        avatarButtons[i]->onClick.AddListener([self, index] {
            if (self) self->SelectAvatar(index);
        });
        if (i < avatars.size())
            if (auto* picture = avatarButtons[i]->GetComponent<Image>()) picture->sprite = avatars[i];
    }
}

bool PlayerProfile_Handler::MarkOnly(const std::vector<Ref<Button>>& buttons, int index, const char* what) {
    // The marks go dark before the index is tested, so a bad index leaves none lit.
    for (const auto& button : buttons)
        if (GameObject* mark = MarkOf(button)) mark->SetActive(false);
    GameObject* mark = Within(index, buttons.size()) ? MarkOf(buttons[index]) : nullptr;
    if (!mark) {
        Log::Warning(std::string("No ") + what + " button with a mark at index " + std::to_string(index));
        return false;
    }
    mark->SetActive(true);
    return true;
}

void PlayerProfile_Handler::SelectFlag(int index) {
    Click();
    MarkOnly(flagButtons, index, "flag");
    currentFlagIndex = index;
    StoredKeys::SelectedFlag.Set(index);
    SettingsStore::Flush();
}

void PlayerProfile_Handler::SelectAvatar(int index) {
    Click();
    MarkOnly(avatarButtons, index, "avatar");
    // Returns before the index is kept or stored, so the picture lookup below stays within the
    // list.
    CB_CHECK_OR_RETURN(Within(index, avatars.size()), "Invalid avatar index");
    currentAvatarIndex = index;
    StoredKeys::SelectedAvatar.Set(index);
    SettingsStore::Flush();
    if (avatar_btnimage) avatar_btnimage->sprite = avatars[index];
}

void PlayerProfile_Handler::ChangeGender(int index) {
    Click();
    for (const auto& glow : gender_glow) Show(glow, false);
    if (Within(index, gender_glow.size()) && gender_glow[index])
        Show(gender_glow[index], true);
    else
        Log::Warning("No gender highlight at index " + std::to_string(index) + "; none is shown");
    StoredKeys::SelectedGender.Set(index);
}

void PlayerProfile_Handler::SaveName() {
    Click();
    StoredKeys::SelectedName.Set(nameInputField ? nameInputField->text() : "");
    SettingsStore::Flush();
}

void PlayerProfile_Handler::SaveAge() {
    Click();
    const std::string typed = ageInputField ? ageInputField->text() : "";
    int age = 0;
    // The whole text must be one number that fits an int: "25" is stored, while "25a" stops at the
    // letter and is rejected, as are an empty field and a leading space.
    auto [end, ec] = std::from_chars(typed.data(), typed.data() + typed.size(), age);
    CB_CHECK_OR_RETURN(!typed.empty() && ec == std::errc() && end == typed.data() + typed.size(),
                       "Invalid age input");
    StoredKeys::SelectedAge.Set(age);
    SettingsStore::Flush();
}

void PlayerProfile_Handler::SaveProfile() {
    Click();
    SaveName();
    // Bad input ends only SaveAge: the age stored before stays, and the remaining steps here still
    // run.
    SaveAge();
    if (name_btn) name_btn->SetText(StoredKeys::SelectedName.Get());
    StartRoutine(delayforSaveProfile());
    if (SaveData::Instance) SaveData::Instance->FirstTime = 1;
}

Routine PlayerProfile_Handler::delayforSaveProfile() {
    co_await WaitReal(0);
    // Puts the wizard back to its avatar step as the main panel closes, so the next opening starts
    // there.
    Show(flagPanel, false);
    Show(avatarPanel, true);
    Show(mainProfilePanel, false);
    Show(name_agepanel, false);
}

Routine PlayerProfile_Handler::delayfor_CloseAP() {
    co_await WaitReal(0);
    Show(avatarPanel, false);
    Show(flagPanel, true);
}

void PlayerProfile_Handler::OpenMainProfilePanel() {
    Click();
    Show(mainProfilePanel, true);
    Show(avatarPanel, true);
    Show(name_agepanel, false);
}

void PlayerProfile_Handler::OpenAvatarPanel() {
    Click();
    Show(avatarPanel, true);
}

void PlayerProfile_Handler::AvatarPanel_Next() {
    Click();
    StartRoutine(delayfor_CloseAP());
    ShowPacedInterstitial();
}

// Leaving at the first step counts as saving, which also ends the first start.
void PlayerProfile_Handler::AvatarPanel_Back() { SaveProfile(); }

void PlayerProfile_Handler::FlagPanel_Next() {
    Click();
    Show(flagPanel, false);
    Show(name_agepanel, true);
    ShowPacedInterstitial();
}

void PlayerProfile_Handler::FlagPanel_Back() {
    Click();
    Show(avatarPanel, true);
    Show(flagPanel, false);
}

void PlayerProfile_Handler::Name_Age_Panel_Next() { SaveProfile(); }

void PlayerProfile_Handler::Name_Age_Panel_Back() {
    Click();
    Show(name_agepanel, false);
    Show(flagPanel, true);
}
