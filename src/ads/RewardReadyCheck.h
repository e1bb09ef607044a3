// On a rewarded-ad button: keeps it disabled, with its children hidden,
// until a rewarded ad is ready, testing again every few real seconds.
#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"

class Button;

class RewardReadyCheck : public Component {
  public:
    Ref<Button> RewardedBtn;
    float RecheckTime = 2.0f;
    std::vector<Ref<GameObject>> heirarchy;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    Routine CheckRoutine();
    RoutineHandle check_;
};
