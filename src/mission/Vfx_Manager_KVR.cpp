/*
 * Plays the bar animations and switches scene objects on or off for effects and notices, reached
 * through one shared instance. Each scene reference is tested before use, so an effect left unset
 * is skipped.
 */
#include "mission/Vfx_Manager_KVR.h"

#include "frontend/Sfx_Manager_KVR.h"
#include "platform/animation/Animator.h"
#include "platform/ui/Text.h"
#include "player/PlayerActivate_KVR.h"

namespace {
void Show(const Ref<GameObject>& object) {
    if (object) object->SetActive(true);
}
}  // namespace

void Vfx_Manager_KVR::Awake() {
    // The first one awake keeps the role; a later one does not replace it.
    if (!instance) instance = this;
}

void Vfx_Manager_KVR::ActivateUpperbar() {
    if (uperlowerbarPanel) uperlowerbarPanel->Play("ActivateBars");
}

void Vfx_Manager_KVR::DeactivateUpperbar() {
    if (uperlowerbarPanel) uperlowerbarPanel->Play("DeactivateBars");
}

void Vfx_Manager_KVR::PlayConfetti() { Show(confettiParticle); }
void Vfx_Manager_KVR::PlayCoinCollectParticle() { Show(coinBlastParticle); }
void Vfx_Manager_KVR::PlayCP_Particle() { Show(CP_Particle); }

void Vfx_Manager_KVR::OpenFailNotificationPanel() {
    if (Sfx_Manager_KVR::instance) Sfx_Manager_KVR::instance->PlayFailSound();
    Show(FailNotificationPanel);
    // Without a player the fail sound and panel still come; only hiding the player's UI is
    // skipped.
    if (auto player = PlayerActivate_KVR::instance) {
        if (player->playerUi) player->playerUi->SetActive(false);
        player->OtherUi_Handler(false);
    }
}

void Vfx_Manager_KVR::OpenChangeControlLoading(bool status, const std::string& notify) {
    if (changeControlLoading) changeControlLoading->SetActive(status);
    // The text is written when hiding too, so a call with false also replaces the message.
    if (changeControl_notify) changeControl_notify->text = notify;
}

void Vfx_Manager_KVR::HideFadePanel() {
    if (faidinPanel_Cs) faidinPanel_Cs->SetActive(false);
}
