// The coin burst of a cash pick-up: a ring of coin icons flies into the cash
// bar, and each coin that lands adds its money to the saved cash. The bar
// shows the saved cash, whatever else changes it (the level's reward, a refill
// paid in cash).
#pragma once

#include "platform/Component.h"
#include "platform/Templates.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

class CoinAnimationHandler : public Component {
  public:
    Templates::Builder coinPrefab;
    Ref<RectTransform> cashBarRectTransform;
    float coinSpreadRadius = 100;
    float coinMoveDuration = 0.5f;
    float cashBarScaleDuration = 0.2f;
    float cashBarScaleFactor = 1.2f;
    int totalCoins = 10;
    Ref<Text> cashBarText;

    void OnEnable() override;
    void Update() override;
    void Animate();
    Routine AnimateCoins();

  private:
    void CoinLanded(GameObject& coin);
    void PulseCashBar();
    void ShowCash(float cash);

    float currentCash = 0;
    bool initialised = false;
};
