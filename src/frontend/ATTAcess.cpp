/*
 * Logs the tracking status each frame and loads the splash scene on either answer, granted or
 * denied; sceneLoaded stops later frames from loading it again.
 */
#include "frontend/ATTAcess.h"

#include "platform/Log.h"
#include "platform/Scenes.h"
#include "platform/TrackingPermission.h"

void ATTAcess::Update() {
    TrackingStatus status = TrackingPermission::Status();
    Log::Info("Current authorization status: " + TrackingPermission::Name(status));
    if ((status != TrackingStatus::AUTHORIZED && status != TrackingStatus::DENIED) || sceneLoaded) return;
    sceneLoaded = true;
    Scenes::Load("Splash");
    Log::Info(status == TrackingStatus::AUTHORIZED ? "AUTHORIZED Splash Loading" : "DENIED Splash Loading");
}
