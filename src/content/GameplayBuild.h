// What the pieces of the gameplay scene hand each other while the scene is
// built. The scene builder fills the city, the HUD skeleton and the mission
// controllers first; the player rig and the delivery rig then add what they
// make, so the level stops and the final wiring can find it. Fields are only
// ever added, never renamed: three builders read this record.
#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Object.h"

class CheckPoint_OnebyOne;
class CoinAnimationHandler;
class DeliverySystem_Handler;
class DirectionalArrow_Handler;
class EventTrigger_Handler;
class GameManager_KVR;
class Level_KVR;
class MinimmapRoute_Handler;
class PlayerActivate_KVR;
class RoadNetwork;
class Sfx_Manager_KVR;
class Timer;
class Vfx_Manager_KVR;

// The physics layer of the street surface (the city's ground), which the
// motorbike reset probes for free road.
inline constexpr int kRoadLayer = 9;
// The city's life, traffic, pedestrians and street poles, which the level's zones do not react to.
inline constexpr int kAmbienceLayer = 10;

struct GameplayBuild {
    // Scene root "Gameplay"; every object of the scene hangs below it.
    Ref<GameObject> root;
    // "Gameplay/Canvas": the HUD. Panels and overlays are its children, named
    // so that scripts press buttons by path ("Gameplay/Canvas/PausePanel/Resume").
    Ref<GameObject> hudCanvas;
    // "Gameplay/Canvas/Hud": the rest of the in-level HUD, switched as one
    // group (`OtherUi` of PlayerActivate_KVR).
    Ref<GameObject> hudGroup;

    // The city: streets (the road graph), blocks, and named points read from
    // data/city.json: "TpsStart", "VanSpawn_0".., "BikeSpawn_0".., "HeliPad",
    // "SpecificCar", "SpecificBike", "Restaurant_<kind>" and "Customer_<n>"
    // (each with a "Parking_<same>" point on the street beside it).
    Ref<GameObject> city;
    Ref<RoadNetwork> roads;
    std::map<std::string, Ref<GameObject>> spawnPoints;

    // data/levels.json as read: one entry per level index.
    nlohmann::json levels;

    // Mission controllers, created before the rigs.
    Ref<GameManager_KVR> gameManager;
    Ref<Vfx_Manager_KVR> vfxManager;
    Ref<Sfx_Manager_KVR> sfxManager;
    Ref<Level_KVR> levelScript;
    Ref<Timer> timer;
    Ref<EventTrigger_Handler> eventTriggers;
    Ref<CheckPoint_OnebyOne> ringChain;

    // Made by the player rig.
    Ref<PlayerActivate_KVR> playerActivate;

    // Made by the delivery rig. A destination (restaurant worker or customer
    // with its "Order_Pickup" zone) is keyed by the spawn point it stands at;
    // the level stops that use it take it under their marker.
    Ref<DeliverySystem_Handler> deliverySystem;
    Ref<MinimmapRoute_Handler> minimapRoute;
    std::map<std::string, Ref<GameObject>> destinations;
    // The arrow strips from each destination's parking point to its door, in
    // the order of `destinations`; a stop's arrow zone shows its own.
    Ref<DirectionalArrow_Handler> arrows;
    // The coin burst of the cash pick-ups, for the vehicles' contact handlers.
    Ref<CoinAnimationHandler> coinBurst;
};
