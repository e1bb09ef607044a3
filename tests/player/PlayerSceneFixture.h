// A small gameplay scene for the player's tests: the mission controllers the
// player calls (bare, with the few panels they touch), the sound manager with
// an effects source that records what it plays, the on-foot rider, the four
// cameras and the three overlays. Vans, motorbikes, a helicopter, levels and
// the order cycle are added by the tests that need them.
#pragma once

#include <string>
#include <vector>

#include "GameTest.h"

class AudioSource;
class BikeControl_Handler;
class CarController_Handler;
class DeliverySystem_Handler;
class FuelManager;
class GameManager_KVR;
class Level_KVR;
class PlayerActivate_KVR;
class Sfx_Manager_KVR;
class Text;
class TpsController_Custom;
class Vfx_Manager_KVR;

// Counts how often its object was switched on: a cut-scene object that plays.
class EnableCounter : public Component {
  public:
    int enables = 0;
    void OnEnable() override { ++enables; }
};

class PlayerSceneTest : public GameTest {
  protected:
    void SetUp() override;

    GameObject& AddVan(const Vec3& spawn);
    GameObject& AddBike(const Vec3& spawn);
    GameObject& AddHelicopter(const Vec3& spawn);
    // One level of `stops` stops, each with a marker, a parking point and the two
    // halves of its food cut-scene; mission 0 in play.
    Level_KVR& AddLevel(int stops);
    DeliverySystem_Handler& AddOrderCycle();
    FuelManager& AddFuel();

    CarController_Handler& van(int slot) const;
    BikeControl_Handler& bike(int slot) const;
    // Plays of the named clip on the effects source.
    size_t EffectPlays(const std::string& clip) const;
    std::string overlayText() const;
    bool overlayShown() const;
    // Cut-scene objects that have started to play, summed over the vehicles and the level.
    int CutScenePlays() const;

    GameManager_KVR* manager = nullptr;
    Vfx_Manager_KVR* vfx = nullptr;
    Sfx_Manager_KVR* sfx = nullptr;
    AudioSource* effects = nullptr;
    AudioSource* seatbeltChime = nullptr;
    PlayerActivate_KVR* player = nullptr;
    GameObject* rider = nullptr;
    TpsController_Custom* riderControl = nullptr;
    GameObject* hud = nullptr;
    GameObject* startMissionPanel = nullptr;
    GameObject* failNotice = nullptr;
    GameObject* confetti = nullptr;
    Level_KVR* levelScript = nullptr;
    DeliverySystem_Handler* orders = nullptr;
    std::vector<EnableCounter*> cutScenes;
};
