/*
 * Builds the one object that carries the remote services and clears their static state between
 * runs. The initializer's Instance stands for the whole set: Create returns its object if there is
 * one, and ResetStatics must empty it before Create can build anew.
 */
#include "services/RemoteServices.h"

#include "platform/GameObject.h"
#include "services/FirebaseAnalyticsHandler.h"
#include "services/FirebaseBoolManager_Kelvo.h"
#include "services/FirebaseInitializer.h"
#include "services/FirebaseRemoteConfigHandler.h"

namespace RemoteServices {

GameObject& Create() {
    if (FirebaseInitializer* existing = FirebaseInitializer::Instance.get()) return existing->gameObject();
    GameObject& services = GameObject::Create("RemoteServices");
    services.DontDestroyOnLoad();
    services.AddComponent<FirebaseInitializer>();
    services.AddComponent<FirebaseAnalyticsHandler>();
    auto& table = services.AddComponent<FirebaseRemoteConfigHandler>();
    // The values start empty, so a getter called before the table is loaded answers "default", not
    // "30" or "false".
    table.RemoteData = {
        remoteData{"Interstitial_Timer", "", "30", remoteData::Type::Number},
        remoteData{"PrivacyPolicy_Quarnel", "", "false", remoteData::Type::Bool},
    };
    services.AddComponent<FirebaseBoolManager_Kelvo>();
    return services;
}

// Static instances and listener lists outlive the objects, so old listeners would otherwise be
// called in the next run.
void ResetStatics() {
    FirebaseInitializer::Instance.reset();
    FirebaseInitializer::OnInitialized.RemoveAllListeners();
    FirebaseAnalyticsHandler::Instance.reset();
    FirebaseAnalyticsHandler::On.RemoveAllListeners();
    FirebaseAnalyticsHandler::OnInitialized.RemoveAllListeners();
    FirebaseRemoteConfigHandler::Instance.reset();
    FirebaseRemoteConfigHandler::OnRemoteConfigUpdated.RemoveAllListeners();
    FirebaseRemoteConfigHandler::RemoteConfigFailed.RemoveAllListeners();
    FirebaseBoolManager_Kelvo::Instance.reset();
}

}  // namespace RemoteServices
