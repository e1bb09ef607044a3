/*
 * Sends coin icons to the cash bar and keeps the bar's number level with SaveData. Animate starts
 * AnimateCoins, which gives each coin a tween; when the tween ends, CoinLanded destroys the coin,
 * adds the money and pulses the bar. Update compares the saved amount with currentCash and
 * rewrites the text only when they differ.
 */
#include "delivery/CoinAnimationHandler.h"

#include <cmath>
#include <numbers>

#include "core/SaveData.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/animation/Tween.h"
#include "platform/ui/NumberFormat.h"

void CoinAnimationHandler::OnEnable() {
    if (initialised) return;
    initialised = true;
    ShowCash(SaveData::Instance ? SaveData::Instance->coins : 0);
}

void CoinAnimationHandler::Update() {
    if (initialised && SaveData::Instance && SaveData::Instance->coins != currentCash)
        ShowCash(SaveData::Instance->coins);
}

void CoinAnimationHandler::ShowCash(float cash) {
    currentCash = cash;
    if (cashBarText) cashBarText->text = FormatGeneral(currentCash);
}

void CoinAnimationHandler::Animate() { StartRoutine(AnimateCoins()); }

Routine CoinAnimationHandler::AnimateCoins() {
    if (!coinPrefab) Log::Error("Coin burst '" + gameObject().name + "' has no coin template");
    if (!cashBarRectTransform) Log::Error("Coin burst '" + gameObject().name + "' has no cash bar");
    if (coinPrefab && cashBarRectTransform) {
        Vec3 centre = transform().position();
        // A coin may land after this component is gone, so the callback holds Refs and checks both
        // before using them.
        Ref<CoinAnimationHandler> self(this);
        for (int i = 0; i < totalCoins; ++i) {
            GameObject& coin = Templates::Instantiate(coinPrefab, &gameObject());
            if (auto* rect = coin.GetComponent<RectTransform>()) rect->SetAnchoredPosition({0, 0});
            // Coins sit at even angles: 10 of them are 36 degrees apart, the first straight to the
            // right of the centre.
            float a = static_cast<float>(i) * 2 * std::numbers::pi_v<float> / static_cast<float>(totalCoins);
            coin.transform().SetPosition(
                centre + Vec3(coinSpreadRadius * std::cos(a), coinSpreadRadius * std::sin(a), 0));
            Ref<GameObject> coinRef(&coin);
            Tween::Move(coin.transform(), cashBarRectTransform->position(), coinMoveDuration)
                .OnComplete([self, coinRef] {
                    if (self && coinRef) self->CoinLanded(*coinRef);
                });
        }
    }
    co_await Wait(0.1f);
}

void CoinAnimationHandler::CoinLanded(GameObject& coin) {
    GameObject::Destroy(&coin);
    if (cashBarText && SaveData::Instance) {
        // Each landing adds the coin count, not 1: with 10 coins each adds 10, so a full burst
        // pays 100.
        SaveData::Instance->coins += static_cast<float>(totalCoins);
        ShowCash(SaveData::Instance->coins);
    }
    PulseCashBar();
}

void CoinAnimationHandler::PulseCashBar() {
    if (!cashBarRectTransform) return;
    // The bar may be gone when the swell ends, so the callback checks its own Ref before shrinking
    // it.
    Ref<RectTransform> bar = cashBarRectTransform;
    float back = cashBarScaleDuration;
    Tween::Scale(bar->transform(), Vec3(cashBarScaleFactor), cashBarScaleDuration).OnComplete([bar, back] {
        if (bar) Tween::Scale(bar->transform(), Vec3(1), back);
    });
}
