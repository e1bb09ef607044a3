// The autopilot's way through the front end, before it plays the level: it
// watches the splash screen, then in the main menu does what a player does
// on a first start (privacy notice, daily reward, the profile wizard: avatar,
// flag, name and age, the reward message, a second vehicle bought in the
// garage when the cash allows) and on every start (the garage's
// vehicle and rider, the mode and the level), pressing the same buttons and
// typing into the same fields. Whatever this start does not show (a saved
// profile skips the first-start steps) is passed over. One line is printed
// per step done; a step not done within its time limit ends the run, named.
// The gameplay scene's autopilot (see Autopilot) takes over from there.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Component.h"

class GameObject;

// Puts the front-end autopilot into the scene being built below `root`.
void AddFrontEndAutopilot(GameObject& root);

class FrontEndAutopilot : public Component {
  public:
    static constexpr const char* kTypedName = "Rider Ali";
    static constexpr const char* kTypedAge = "24";

    void Start() override;
    void Update() override;

  private:
    enum class Progress { Going, Done, Skipped };
    struct Step {
        std::string name;
        float timeLimit;  // game seconds
        std::function<Progress()> tick;
        std::string doneLine;
    };

    void PlanSplash();
    void PlanMenu();
    void Fail(const std::string& stepName, float limit);

    // The object at `path` below this scene's canvas, or null.
    GameObject* Ui(const std::string& path) const;
    bool Shown(const std::string& path) const;
    // Presses the Button at `path` below the canvas; false while it cannot be pressed.
    bool Press(const std::string& path);
    Progress PressWhenShown(const std::string& panel, const std::string& button);
    Progress FirstStartOnly(const std::function<Progress()>& tick);

    Progress ClaimTheDailyReward();
    Progress PickAPicture(const std::string& panel, const std::string& button);
    Progress FillInNameAndAge();
    Progress PickAVehicle();
    Progress ChooseTheLevel();

    std::vector<Step> steps;
    size_t current = 0;
    float stepTime = 0;
    bool firstStart = false;
    bool finished = false;
    int chosenLevel = 0;
    bool triedToBuy = false;
};
