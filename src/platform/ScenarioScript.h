// A scenario script: a plain-text list of steps that drives a headless run and
// checks what happened. ScenarioRunner plays it; this is the parsed form.
//
// One step a line. Blank lines and everything after a '#' that starts a word
// are ignored. Words are separated by spaces; a word in double quotes may hold
// spaces, '#', \" and \\. Time counts frames of the headless loop, 1/60 s each.
//
//   wait SECONDS                  run frames for SECONDS (0 to 86400)
//   frames N                      run N frames
//   press PATH                    press the Button at the object path; it must
//                                 exist, be active and interactable
//   hold PATH / release PATH      puts a finger down on the Button at PATH
//                                 (as press requires) / lifts it again
//   type PATH TEXT                taps into the InputField at PATH, types TEXT
//                                 and leaves the field
//   activate PATH / deactivate PATH
//   move PATH X Y Z               set the object's world position
//   drive PATH THROTTLE STEER     hold the van or motorbike at PATH on these
//                                 controls (-1..1 each) until the next drive
//   network on|off                the device's network reachability
//   launch-level LEVEL            what --level LEVEL asks (from 1), for the next scene load
//   load-scene SCENE              load the scene SCENE, as --scene does; the step
//                                 ends once the new scene is in (asked again if
//                                 another scene switched in first)
//   background / foreground       the app leaves or returns to the screen
//   set-key KEY int|float|string VALUE   stores VALUE under KEY with that type,
//                                 as the game would (to start from a given state)
//   set-clock DATETIME            the device's clock reads DATETIME (local,
//                                 YYYY-MM-DDTHH:MM:SS) and runs on from there
//   advance-clock DELTA           moves the device's clock DELTA seconds on;
//                                 negative sets it back
//   quit                          the app quits; only checks may follow
//
//   expect-log TEXT               a logged line contains TEXT
//   expect-log-within SECONDS TEXT  ... or does within SECONDS
//   expect-active PATH / expect-inactive PATH   (active in the hierarchy)
//   wait-until-active PATH SECONDS
//   expect-text PATH TEXT         the Text at PATH shows exactly TEXT
//   expect-near PATH OTHER METRES   the objects at PATH and OTHER stand at most
//                                 METRES apart
//   wait-until-near PATH OTHER METRES SECONDS
//   expect-key KEY VALUE          the stored setting KEY holds VALUE, compared as
//                                 the int, float or string it is stored as
//   expect-file-contains FILE TEXT  FILE in the data folder contains TEXT; FILE
//                                 is relative and has no ".." in it, is not a
//                                 folder, and a link leads to a file inside it
//
// The whole text is read before anything runs: one bad line refuses the script,
// and every bad line is reported as "name:line: why".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"

inline constexpr int kScenarioFramesPerSecond = 60;
inline constexpr float kScenarioFrameSeconds = 1.0f / kScenarioFramesPerSecond;

enum class ScenarioStepKind {
    Wait,
    Frames,
    Press,
    Hold,
    Release,
    Type,
    Activate,
    Deactivate,
    Move,
    Drive,
    Network,
    LaunchLevel,
    LoadScene,
    SetKey,
    SetClock,
    AdvanceClock,
    Background,
    Foreground,
    Quit,
    ExpectLog,
    ExpectLogWithin,
    ExpectActive,
    ExpectInactive,
    WaitUntilActive,
    ExpectText,
    ExpectNear,
    WaitUntilNear,
    ExpectKey,
    ExpectFileContains,
};

struct ScenarioStep {
    ScenarioStepKind kind;
    int line = 0;
    std::string source;  // the line as written, for failure messages
    std::string target;  // object path, key or file
    std::string text;    // expected text or value
    int64_t frames = 0;  // how long the step may run
    Vec3 position{0, 0, 0};
    bool on = false;
    int level = 0;      // launch-level, from 1
    std::string other;  // the second object of the near checks
    float metres = 0;
    float throttle = 0, steer = 0;
    int64_t clockTicks = 0;  // set-clock, in WallClock ticks
    double clockSeconds = 0; // advance-clock
    std::string keyType;     // set-key: "int", "float" or "string"
};

class ScenarioScript {
  public:
    static ScenarioScript Parse(std::string_view text, std::string name);
    // A file that cannot be read is one error naming it.
    static ScenarioScript Load(const std::string& path);

    bool ok() const { return errors.empty(); }

    std::string name;
    std::vector<ScenarioStep> steps;  // empty when there are errors
    std::vector<std::string> errors;
};
