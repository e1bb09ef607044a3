// The gameplay scene's screen effects and notices: the letterbox bars around
// cut-scenes, confetti and coin bursts, the fail notice, and the loading
// overlay shown while the player changes form.
#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Object.h"

class Animator;
class Text;

class Vfx_Manager_KVR : public Component {
  public:
    static inline Ref<Vfx_Manager_KVR> instance;

    Ref<Animator> uperlowerbarPanel;
    Ref<GameObject> confettiParticle, coinBlastParticle, CP_Particle;
    Ref<GameObject> FailNotificationPanel;
    Ref<GameObject> faidinPanel_Cs;
    Ref<GameObject> changeControlLoading;
    Ref<Text> changeControl_notify;

    void Awake() override;

    void ActivateUpperbar();
    void DeactivateUpperbar();
    void PlayConfetti();
    void PlayCoinCollectParticle();
    void PlayCP_Particle();
    void OpenFailNotificationPanel();
    void OpenChangeControlLoading(bool status, const std::string& notify);
    // Hides the cut-scene fade panel, as the skip buttons and end signals do.
    void HideFadePanel();
};
