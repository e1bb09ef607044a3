/*
 * Puts the static state of the game's modules back to its starting point, one module after
 * another. Single instances are dropped through their own pointer, and classes with several values
 * do it in a reset function of their own. A static value added to the game needs a line here, or
 * it carries over into the next run.
 */
#include "core/GameStatics.h"

#include "ads/AdsController.h"
#include "core/GPDataBase.h"
#include "core/SaveData.h"
#include "delivery/DeliverySystem_Handler.h"
#include "delivery/DirectionalArrow_Handler.h"
#include "delivery/Player_InteractRayScript.h"
#include "frontend/AttPermissionRequest.h"
#include "frontend/DailyReward7.h"
#include "frontend/MainMenu_KVR.h"
#include "frontend/ModeSelection.h"
#include "frontend/Sfx_Manager_KVR.h"
#include "mission/CheckPoint_OnebyOne.h"
#include "garage/DeliveryBoy_Selection.h"
#include "garage/PlayerSelection_Handler.h"
#include "mission/GameManager_KVR.h"
#include "mission/Level_KVR.h"
#include "mission/Vfx_Manager_KVR.h"
#include "player/FuelManager.h"
#include "player/PlayerActivate_KVR.h"
#include "player/StaticClass.h"
#include "services/RemoteServices.h"

void ResetGameStatics() {
    // With no record left, the next GameBoot::Init creates one and loads the file again; otherwise
    // it would keep the old one.
    SaveData::Instance.reset();
    GPDataBase::ResetStatics();
    AdsController::Instance.reset();
    StaticClass::Reset();
    PlayerActivate_KVR::ResetStatics();
    FuelManager::ResetStatics();
    ModeSelection::modeIndex = 0;
    MainMenu_KVR::instance.reset();
    PlayerSelection_Handler::instance.reset();
    DeliveryBoy_Selection::instance.reset();
    DailyReward7::instance.reset();
    // Listeners from the earlier run would otherwise stay registered beside the new ones.
    AttPermissionRequest::OnAttCompleted.RemoveAllListeners();
    Sfx_Manager_KVR::instance.reset();
    CheckPoint_OnebyOne::instance.reset();
    GameManager_KVR::instance.reset();
    Level_KVR::ResetStatics();
    Vfx_Manager_KVR::instance.reset();
    DeliverySystem_Handler::instance.reset();
    DirectionalArrow_Handler::instnace.reset();
    Player_InteractRayScript::instance.reset();
    RemoteServices::ResetStatics();
}
