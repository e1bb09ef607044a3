// Plays one delivery by itself in the gameplay scene, the way a player would:
// walks the rider with the on-foot controls, drives the van along the minimap
// route with its pedals and wheel, and presses the same HUD buttons. It prints
// a line to stdout as each step is done, then the game time it took, and
// quits; a step not done within its time limit fails the run, naming the step.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

class CarController;
class CarController_Handler;
class PlayerActivate_KVR;
class TpsController_Custom;

class Autopilot : public Component {
  public:
    // Read by the app once the run is over: only a delivery played to its end passes.
    static inline bool succeeded = false;

    void Awake() override;
    void Start() override;
    void Update() override;

  private:
    enum class Progress { Going, Done };
    struct Step {
        std::string name;  // "the step ... did not finish" names it
        float timeLimit;   // game seconds
        std::function<Progress()> tick;
        std::string doneLine;  // printed when the step is done; empty prints nothing
    };

    void Plan();
    void Finish(bool ok, const std::string& line);

    Progress WalkToTheVan();
    Progress WaitUntilRiding();
    Progress AcceptTheOrder();
    Progress DriveToTheStop();
    Progress CollectTheParcel();
    Progress UseTheVanDoor(bool stowing);
    Progress HandTheParcelOver();
    Progress WaitForTheReward();

    bool WalkTo(const Vec3& target, float within);
    void StopWalking();
    bool WalkRoundTheVanTo(const Vec3& doorLocal);
    bool FaceTowards(const Vec3& target);
    bool Press(GameObject* buttonObject);

    PlayerActivate_KVR* player() const;
    TpsController_Custom* rider() const;
    GameObject* van() const;
    CarController* vanControls() const;
    CarController_Handler* vanHandler() const;

    std::vector<Step> steps;
    size_t current = 0;
    float stepTime = 0;
    float totalTime = 0;
    float startCash = 0;
    bool finished = false;
    // Set once a wait-and-press has been pressed, so the step waits for its effect.
    bool pressed = false;
    // Walking to the van: the rider has been outside its get-in zone on the way.
    bool leftTheZone = false;
    // Driving: seconds of backing up still to go, and how long the van has not moved.
    float backingUp = 0;
    float stuckFor = 0;
};
