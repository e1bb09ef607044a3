// Plays the level the gameplay scene starts with, by itself, the way a player
// would. At the start it reads the level's stops and makes a plan of steps
// from what they hold (a parking zone, a restaurant or customer, coins,
// robbers, the helicopter's rings): get into the vehicle, drive to a stop,
// collect the parcel, stow it, hand it over, walk into a zone and so on. It
// plays them with the on-foot stick, the pedals and wheel, the helicopter's
// controls and the HUD's own buttons; on the way it skips the opening
// cut-scene, reads the objective pages and takes the order the phone offers.
// It prints a line to stdout as each step is done, then the complete panel,
// the reward once it is in the save file and the game time it took, and
// quits. A step not done within its time limit, or a failed level, fails the
// run, naming the step.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "content/AutopilotDriving.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Object.h"

class PlayerActivate_KVR;
class TpsController_Custom;
struct busStop;
struct level;

class Autopilot : public Component {
  public:
    // Read by the app once the run is over: only a level played to its end passes.
    static inline bool succeeded = false;

    // For a run that has not been through the garage: the open-city level then
    // starts with the van, as when a player chose it. Otherwise it plays with
    // whatever the garage chose.
    bool chooseTheVan = true;

    void Awake() override;
    void Start() override;
    void Update() override;

  private:
    enum class Progress { Going, Done };
    enum class Ride { Van, Bike, Helicopter };
    struct Step {
        std::string name;  // "the step ... did not finish" names it
        float timeLimit;   // game seconds
        std::function<Progress()> tick;
        std::string doneLine;  // printed when the step is done; empty prints nothing
    };

    // Where the plan leaves the rider after the steps so far.
    enum class Parcel { None, InHands, Stowed };
    struct PlanState {
        bool riding = false;
        Parcel parcel = Parcel::None;
        Vec3 place{0, 0, 0};
    };

    void Plan();
    void PlanStop(const busStop& stop, int index, PlanState& state);
    void Add(std::string name, float timeLimit, std::function<Progress()> tick, std::string doneLine);
    void Finish(bool ok, const std::string& line);
    void NextStep();

    // What the game shows by itself, answered the way a player would, before the step's turn.
    bool AnswerTheGame();
    bool GameIsBusy();
    void LetGo();

    Progress Board(Ride ride);
    Progress WaitForTheOrder();
    Progress DriveToStop(int stopIndex);
    Progress DriveIntoZone(int stopIndex, bool getsOut);
    Progress WalkIntoZone(int stopIndex);
    Progress DriveThrough(const std::vector<Ref<GameObject>>& targets);
    Progress FlyTheRings();
    Progress CollectTheParcel();
    Progress UseTheContainer(bool stowing);
    Progress HandTheParcelOver();
    Progress WaitForTheReward();

    bool DriveTowards(const Vec3& target, float within, bool slowAtTheEnd);
    bool Press(GameObject* buttonObject);
    bool StopPassed(int stopIndex) const;
    Vec3 StopZone(int stopIndex) const;

    PlayerActivate_KVR* player() const;
    TpsController_Custom* rider() const;
    level* playedLevel() const;
    GameObject* Vehicle(Ride ride) const;
    GameObject* vehicle() const;

    std::vector<Step> steps;
    size_t current = 0;
    float stepTime = 0;
    float totalTime = 0;
    float startCash = 0;
    bool finished = false;
    int levelIndex = 0;
    Ride ride = Ride::Van;
    RoadDriver driver;
    Vec3 wayTarget{0, 0, 0};
    // Driving through coins or robbers: the one on its way to now.
    Ref<GameObject> chasing;
    // Per step: a wait-and-press has been pressed, so the step waits for its effect.
    bool pressed = false;
    // Per step: the rider has been outside the get-in zone on the way to it.
    bool leftTheZone = false;
    // Things seen once: the pages read, a cut-scene under way, the complete panel.
    bool readThePages = false;
    bool inACutScene = false;
    bool sawTheCompletePanel = false;
    int ringsPassed = 0;
};

// The entry point for whoever brings a run into the gameplay scene: adds the
// autopilot to the scene being built; it plays the level the scene starts with
// (Level_KVR::seletedLevelIndex) from the scene's first frame.
Autopilot& AddLevelAutopilot(GameObject& gameplayRoot, bool chooseTheVan);
