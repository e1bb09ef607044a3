// Decides which form the player is live in (on foot, van, motorbike) and moves
// the player between them: places the vehicles at level start, runs the four
// timed switches with their loading overlay, and carries the in-vehicle buttons.
#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Object.h"
#include "platform/Routine.h"
#include "player/PlayerType.h"

class TrafficSystem;
class Text;
class Animator;
class MinimmapRoute_Handler;

class PlayerActivate_KVR : public Component {
  public:
    // Each camera object carries its minimap camera as a child of this name.
    static constexpr const char* kMinimapCameraName = "MinimapCamera";

    PlayerType _playerType = PlayerType::Tps;
    static inline Ref<PlayerActivate_KVR> instance;
    Ref<GameObject> minimapRadar;
    Ref<TrafficSystem> _trafficHolder;
    Ref<GameObject> playerCam;
    Ref<GameObject> tpsCam;
    Ref<GameObject> CS_Cam;
    Ref<GameObject> bike_Cam;
    Ref<GameObject> tpsPlayer;
    Ref<GameObject> CurrentbikePlayer;
    Ref<GameObject> currentPlayer;
    Ref<GameObject> tpsSPos;
    std::vector<Ref<GameObject>> allPlayers;
    std::vector<Ref<GameObject>> allBikes;
    // The garage's vehicles a level can place: 0, 1 and 2 the motorbikes, 3 the van.
    static constexpr int kGarageVehicles = 4;
    static constexpr int kGarageVan = 3;
    static inline int selectedPlayerindex = 0;
    Ref<GameObject> playerUi;
    Ref<GameObject> tpsplayerUi;
    Ref<GameObject> bikeplayerUi;
    std::vector<Ref<GameObject>> OtherUi;
    std::vector<Ref<GameObject>> spawnPositions;
    Ref<GameObject> specificCar_SP;
    Ref<GameObject> specificBike_SP;
    std::vector<Ref<GameObject>> bikespawnPositions;
    Ref<GameObject> getincarbtn;
    Ref<GameObject> getoutcarbtn;
    Ref<GameObject> getinbikebtn;
    Ref<GameObject> getoutbikebtn;
    bool pickedOnce = false;
    bool dropedOnce = false;
    Ref<GameObject> seatbeltnoti;
    Ref<Text> seat_statement;
    Ref<Animator> seatbeltanim;
    Ref<MinimmapRoute_Handler> minimapRouteHandler;

    void Awake() override;
    void Start() override;

    // Level start
    void ActivateTpsPlayer();
    void ActivatePlayerBus();
    void ActivatePlayerBike();
    void ActivateSpecificPlayer();

    // Buttons
    void GetinCarbtn();
    void GetoutCarbtn();
    void GetinBike();
    void GetoutBikebtn();
    void OtherUi_Handler(bool show);
    void Seatbeltbtn();
    void ActivateSiren(bool ignored);
    void ChangeControllerbtn(int index);
    void RacePointerDown();
    void RacePointerUP();
    void EngineStart();
    void ActviateLeftIndi();
    void DisableLeftIndi();
    void ActviateRightIndi();
    void DisableRghtIndi();
    void TempActivator(int index);
    void Laterbtn();

    // The four switches: overlay on, switch, 2 s, overlay off, finish.
    Routine ChangeControlTps_Car();
    Routine ChangeControlCar_Tps();
    Routine ChangeControl_Tps_Bike();
    Routine ChangeControlBike_Tps();

    bool seatbeltOn() const { return seatbelton; }
    bool sirenOn() const { return siren; }

    static void ResetStatics() {
        instance.reset();
        selectedPlayerindex = 0;
    }

  private:
    void PointMinimapAndTrafficAt(const Ref<GameObject>& camera);
    static GameObject* MinimapCameraUnder(GameObject& camera);
    void SetRouteStart(GameObject* start);
    // The last steps of getting into the van or onto the motorbike.
    void BecomeRider(PlayerType form);

    bool seatbelton = false;
    bool siren = false;
};
