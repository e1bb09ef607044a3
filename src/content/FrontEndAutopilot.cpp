/*
 * Drives the front end from a list of timed steps. Start picks a plan by the active scene and
 * fills `steps`; Update then runs the current step's tick once a frame until it reports Done or
 * Skipped, or until its time limit passes and Fail asks the engine to quit. The ticks find panels
 * and buttons by path below the canvas and report Going to be tried again on the next frame.
 * `firstStart`, read once in Start, decides which menu steps act, and `triedToBuy` carries
 * PickAVehicle from one frame to the next.
 */
#include "content/FrontEndAutopilot.h"

#include <iostream>

#include "content/AdQuestions.h"
#include "content/MainMenuScene.h"
#include "content/StartScenes.h"
#include "core/SaveData.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/LaunchOptions.h"
#include "platform/Log.h"
#include "platform/Scenes.h"
#include "platform/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

namespace {
// std::endl flushes, so the line reaches the console at once, even when the run ends right after
// it.
void Say(const std::string& line) {
    std::cout << line << std::endl;
    Log::Info("Autopilot: " + line);
}
}  // namespace

void AddFrontEndAutopilot(GameObject& root) {
    GameObject::Create("FrontEndAutopilot", &root).AddComponent<FrontEndAutopilot>();
}

void FrontEndAutopilot::Start() {
    // Without a SaveData instance this is false, so the first-start steps are skipped. The value
    // is kept for the whole plan: a change to the saved flag while the profile steps run does not
    // alter which steps act.
    firstStart = SaveData::Instance && SaveData::Instance->FirstTime == 0;
    if (Scenes::activeName() == kSplashScene)
        PlanSplash();
    else
        PlanMenu();
}

void FrontEndAutopilot::PlanSplash() {
    // Turns one of the question functions into a tick: Answered ends the step with its line,
    // NotAsked passes over it silently, and any other answer means another try.
    auto answer = [](AdQuestion (*ask)()) {
        return [ask] {
            const AdQuestion q = ask();
            return q == AdQuestion::Answered ? Progress::Done : q == AdQuestion::NotAsked ? Progress::Skipped : Progress::Going;
        };
    };
    // The last step never reports Done, so its limit is a watchdog: if the menu has not replaced
    // this scene after 10 game seconds, the run fails.
    steps = {{"answer the cookie question", 10, answer(AdQuestions::AnswerTheCookieQuestion), "cookies accepted"},
             {"answer the consent form", 10, answer(AdQuestions::AnswerTheConsentForm), "consent given"},
             {"pass the splash screen", 10,
              [] { return Progress::Going; },  // ends when the menu replaces this scene
              ""}};
    Say("splash screen, loading the main menu");
}

void FrontEndAutopilot::PlanMenu() {
    Say(firstStart ? "main menu, first start" : "main menu, profile saved earlier");
    // The ticks wait for their own panels, so the list has to follow the order in which the menu
    // opens them. With a saved profile the first six steps return Skipped, one per frame, and the
    // garage step is the first to act. The last step only waits, with 20 seconds for the scene
    // change.
    steps = {
        {"accept the privacy notice", 10,
         [this] { return FirstStartOnly([this] { return PressWhenShown("PrivacyPolicy", "PrivacyPolicy/Box/Accept"); }); },
         "privacy notice accepted"},
        {"claim the daily reward", 10, [this] { return FirstStartOnly([this] { return ClaimTheDailyReward(); }); },
         "daily reward claimed"},
        {"choose an avatar", 10,
         [this] { return FirstStartOnly([this] { return PickAPicture("ProfilePanel/Box/AvatarPanel", "Avatar_2"); }); },
         "avatar chosen"},
        {"choose a flag", 10,
         [this] { return FirstStartOnly([this] { return PickAPicture("ProfilePanel/Box/FlagPanel", "Flag_3"); }); },
         "flag chosen"},
        {"type the name and age", 10, [this] { return FirstStartOnly([this] { return FillInNameAndAge(); }); },
         std::string("profile saved: ") + kTypedName + ", " + kTypedAge},
        {"close the reward message", 10,
         [this] { return FirstStartOnly([this] { return PressWhenShown("RewardPanel", "RewardPanel/Box/OK"); }); },
         "reward message closed"},
        {"open the garage", 10, [this] { return PressWhenShown("MainMenuPanel", "MainMenuPanel/Play"); },
         "garage opened"},
        {"pick a vehicle in the garage", 10, [this] { return FirstStartOnly([this] { return PickAVehicle(); }); }, ""},
        {"take the garage's vehicle", 10,
         [this] { return PressWhenShown("Garage/CarSelectionPanel", "Garage/CarSelectionPanel/Next"); },
         "vehicle chosen"},
        {"take the rider", 10,
         [this] { return PressWhenShown("Garage/DeliveryBoySelectionPanel", "Garage/DeliveryBoySelectionPanel/Next"); },
         "rider chosen"},
        {"choose the level mode", 10, [this] { return PressWhenShown("ModeSelectionPanel", "ModeSelectionPanel/Mode_0"); },
         "mode chosen: Missions"},
        {"choose the level", 10, [this] { return ChooseTheLevel(); }, ""},
        {"load the gameplay scene", 20, [] { return Progress::Going; }, ""},
    };
}

void FrontEndAutopilot::Update() {
    // `finished` stops all further steps after Fail, while the quit request is still pending.
    if (finished || current >= steps.size()) return;
    stepTime += Time::deltaTime();
    Step& step = steps[current];
    Progress progress = step.tick();
    if (progress == Progress::Going) {
        // Only a step that is still Going can time out; one that finishes on a late frame counts
        // as done.
        if (stepTime > step.timeLimit) Fail(step.name, step.timeLimit);
        return;
    }
    // An empty line marks a step that prints its own message or has none.
    if (progress == Progress::Done && !step.doneLine.empty()) Say(step.doneLine);
    ++current;
    // The clock restarts, so each step has its full limit however long the earlier ones took.
    stepTime = 0;
}

// The first step to run over its limit ends the whole run. The cast prints a limit as "10" instead
// of "10.000000".
void FrontEndAutopilot::Fail(const std::string& stepName, float limit) {
    finished = true;
    const std::string line = "autopilot failed: the step '" + stepName + "' did not finish within " +
                             std::to_string(static_cast<int>(limit)) + " game seconds";
    std::cout << line << std::endl;
    Log::Error(line);
    Engine::Get().RequestQuit();
}

GameObject* FrontEndAutopilot::Ui(const std::string& path) const {
    return GameObject::FindByPath(Scenes::activeName() + "/Canvas/" + path);
}

bool FrontEndAutopilot::Shown(const std::string& path) const {
    GameObject* object = Ui(path);
    return object && object->activeInHierarchy();
}

// A missing object, an object without a Button and a refused press all give false, which
// PressWhenShown turns into another try.
bool FrontEndAutopilot::Press(const std::string& path) {
    GameObject* object = Ui(path);
    Button* button = object ? object->GetComponent<Button>() : nullptr;
    return button && button->Press();
}

FrontEndAutopilot::Progress FrontEndAutopilot::PressWhenShown(const std::string& panel, const std::string& button) {
    if (!Shown(panel)) return Progress::Going;
    return Press(button) ? Progress::Done : Progress::Going;
}

// On later starts the wrapped tick is not called at all, so a panel that stays closed cannot time
// the step out.
FrontEndAutopilot::Progress FrontEndAutopilot::FirstStartOnly(const std::function<Progress()>& tick) {
    return firstStart ? tick() : Progress::Skipped;
}

FrontEndAutopilot::Progress FrontEndAutopilot::ClaimTheDailyReward() {
    if (!Shown("DailyRewardPanel")) return Progress::Going;
    return Press("DailyRewardPanel/Box/Claim") ? Progress::Done : Progress::Going;
}

FrontEndAutopilot::Progress FrontEndAutopilot::PickAPicture(const std::string& panel, const std::string& button) {
    if (!Shown(panel)) return Progress::Going;
    if (!Press(panel + "/" + button)) return Progress::Going;
    return Press(panel + "/Next") ? Progress::Done : Progress::Going;
}

// The next vehicle along, bought when the cash is enough for it; else back to the first.
FrontEndAutopilot::Progress FrontEndAutopilot::PickAVehicle() {
    // Works over several frames. The first pass moves right and presses Buy if it is shown; if
    // that opens the dialog, the step waits. The next pass finds the dialog open, presses OK and
    // moves left again. Once Next is shown, the step reports the vehicle on display.
    const std::string panel = "Garage/CarSelectionPanel";
    if (!Shown(panel)) return Progress::Going;
    GameObject* tooDear = GameObject::FindByPath(Scenes::activeName() + "/GarageDialogs/NotEnoughCash_Vehicles");
    auto refused = [tooDear] { return tooDear && tooDear->activeInHierarchy(); };
    if (refused()) {
        GameObject* ok = tooDear->Find("Box/OK");
        if (Button* button = ok ? ok->GetComponent<Button>() : nullptr) button->Press();
        Press(panel + "/LeftArrow");
    } else if (!triedToBuy) {
        if (!Press(panel + "/RightArrow")) return Progress::Going;
        // Set only after the arrow press succeeded: a refused press is tried again, but a
        // successful one is not repeated and cannot run past the second vehicle.
        triedToBuy = true;
        if (Shown(panel + "/Buy")) Press(panel + "/Buy");
        if (refused()) return Progress::Going;
    }
    if (!Shown(panel + "/Next")) return Progress::Going;
    GameObject* name = Ui(panel + "/ItemName");
    const Text* text = name ? name->GetComponent<Text>() : nullptr;
    Say("vehicle picked: " + (text ? text->text : std::string("?")));
    return Progress::Done;
}

FrontEndAutopilot::Progress FrontEndAutopilot::FillInNameAndAge() {
    const std::string panel = "ProfilePanel/Box/NameAgePanel";
    if (!Shown(panel)) return Progress::Going;
    for (auto [field, typed] : {std::pair{"Name", kTypedName}, std::pair{"Age", kTypedAge}}) {
        GameObject* object = Ui(panel + "/" + field);
        InputField* input = object ? object->GetComponent<InputField>() : nullptr;
        if (!input) return Progress::Going;
        input->Select();
        input->Type(typed);
    }
    // The result is not checked; the step depends on Next alone.
    Press(panel + "/Gender_0");
    return Press(panel + "/Next") ? Progress::Done : Progress::Going;
}

// The level the command line asks for when its button is open, else the first.
FrontEndAutopilot::Progress FrontEndAutopilot::ChooseTheLevel() {
    if (!Shown("LevelSelectionPanel")) return Progress::Going;
    const auto& asked = LaunchOptions::Current().levelIndex;
    // Levels count from 0 here and from 1 in the messages. With 4 asked for and Level_4 closed,
    // Level_0 is pressed and the line speaks of levels 5 and 1.
    chosenLevel = asked ? *asked : 0;
    std::string button = "LevelSelectionPanel/Levels/Viewport/Content/Level_" + std::to_string(chosenLevel);
    GameObject* object = Ui(button);
    Button* level = object ? object->GetComponent<Button>() : nullptr;
    if (!level || !level->CanPress()) {
        chosenLevel = 0;
        button = "LevelSelectionPanel/Levels/Viewport/Content/Level_0";
    }
    if (!Press(button)) return Progress::Going;
    if (asked && *asked != chosenLevel)
        Say("level " + std::to_string(*asked + 1) + " is not open here; level " + std::to_string(chosenLevel + 1) +
            " chosen, and the gameplay scene plays level " + std::to_string(*asked + 1) + " as the command line asks");
    else
        Say("level " + std::to_string(chosenLevel + 1) + " chosen, loading the gameplay scene");
    return Progress::Done;
}
