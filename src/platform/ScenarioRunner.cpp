/*
 * Plays a parsed script against the engine, step by step. Run alternates Advance with single
 * engine frames, and Advance executes steps until one needs a frame, one fails or the script ends.
 * A waiting step is executed again after each frame, with framesInStep_ counting the frames it has
 * used. A failure is stored with the script's name and line, and next_ jumps to the end so that no
 * later step runs.
 */
#include "platform/ScenarioRunner.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <optional>
#include <sstream>

#include "platform/AppPaths.h"
#include "platform/AtomicFile.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/LaunchOptions.h"
#include "platform/Log.h"
#include "platform/Scenes.h"
#include "platform/SettingsStore.h"
#include "platform/WallClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/vehicles/BikeController.h"
#include "platform/vehicles/CarController.h"

namespace {
using Kind = ScenarioStepKind;

// LoadScene asks on tries 0 to 9, one frame apart, and gives up on the next.
constexpr int64_t kLoadSceneAttempts = 10;

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::string Seconds(int64_t frames) {
    std::ostringstream out;
    out << static_cast<double>(frames) / kScenarioFramesPerSecond << " s";
    return out.str();
}

// Parents are put in front while walking up, which gives the "Canvas/Panel/Button" form that
// FindByPath takes.
std::string PathOf(const GameObject& object) {
    std::string path = object.name;
    for (const GameObject* p = object.parent(); p; p = p->parent()) path = p->name + "/" + path;
    return path;
}

// Names the object that hides this one, so a script author sees which
// parent a menu left switched off.
std::string InactiveReason(const GameObject& object) {
    // Walks from the object towards the root, so the nearest switched-off object is named: if
    // Canvas and Panel are both off, a Button below them is blamed on Panel.
    for (const GameObject* o = &object; o; o = o->parent())
        if (!o->activeSelf())
            return o == &object ? "the object is inactive"
                                : "its parent " + Quoted(PathOf(*o)) + " is inactive";
    return "the object is inactive";
}

std::string LastLogLine() {
    // The count covers only what the capture still holds, so it can drop after Log trims it.
    const auto& lines = Log::Captured();
    if (lines.empty()) return " (nothing was logged)";
    return " (" + std::to_string(lines.size()) + " lines logged, the last: " + Quoted(lines.back().text) +
           ")";
}

// The whole text must be the number: "12" parses, while "12x", " 12", an empty text and a value
// too large for T give nullopt.
template <class T>
std::optional<T> ParseWhole(const std::string& text) {
    T value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The tolerance is absolute up to 1 and relative above it: 1000 and 1000.005 match (limit 0.01),
// 0.1 and 0.10002 do not (limit 0.00001).
bool NearlyEqual(float a, float b) {
    return std::fabs(a - b) <= 1e-5f * std::max({1.0f, std::fabs(a), std::fabs(b)});
}

std::string ToText(float value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// The store does not say which type a key holds, but a typed read of the
// stored type ignores its fallback: two different fallbacks give one answer.
std::string KeyMismatch(const std::string& key, const std::string& expected) {
    if (!SettingsStore::HasKey(key)) return "the key is not stored";
    // Relies on GetInt returning its fallback for a key of another type: the answers 0 and 1 then
    // differ, and the float test gets its turn.
    if (SettingsStore::GetInt(key, 0) == SettingsStore::GetInt(key, 1)) {
        int stored = SettingsStore::GetInt(key);
        auto want = ParseWhole<int>(expected);
        if (!want)
            return "it holds the int " + std::to_string(stored) + " and " + Quoted(expected) + " is not one";
        // An empty result means the value matches; ExpectKey tests for exactly that.
        return *want == stored ? "" : "it holds the int " + std::to_string(stored);
    }
    if (SettingsStore::GetFloat(key, 0.0f) == SettingsStore::GetFloat(key, 1.0f)) {
        float stored = SettingsStore::GetFloat(key);
        auto want = ParseWhole<float>(expected);
        if (!want)
            return "it holds the float " + ToText(stored) + " and " + Quoted(expected) + " is not a number";
        return NearlyEqual(*want, stored) ? "" : "it holds the float " + ToText(stored);
    }
    std::string stored = SettingsStore::GetString(key);
    return stored == expected ? "" : "it holds the string " + Quoted(stored);
}

// Either text is set and refusal is empty, or text is missing and refusal says why.
struct DataFile {
    std::optional<std::string> text;
    std::string refusal;  // why it is not read, when it is not
};

// Links are followed, but only to a file that is itself in the data folder:
// a script checks what the game wrote, nothing else on the machine.
DataFile ReadDataFile(const std::string& file) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path folder = fs::canonical(AppPaths::persistentDataPath(), ec);
    // canonical resolves links and ".." and needs the file to exist, so a missing file ends at the
    // error check below.
    const fs::path target = fs::canonical(fs::path(AppPaths::InDataFolder(file)), ec);
    if (ec)
        return {std::nullopt,
                "there is no such file in the data folder " + Quoted(AppPaths::persistentDataPath())};
    // Compares whole path components, not characters: with the folder /data/game,
    // /data/game/save.json passes and /data/game2/save.json does not.
    auto [end, rest] = std::mismatch(folder.begin(), folder.end(), target.begin(), target.end());
    if (end != folder.end())
        return {std::nullopt, "the file leads outside the data folder, to " + Quoted(target.string())};
    // The data folder itself and its subfolders pass the prefix test, so they are ruled out here.
    if (fs::is_directory(target, ec)) return {std::nullopt, "it is a folder, not a file"};
    auto text = AtomicFile::Read(target.string());
    if (!text) return {std::nullopt, "the file could not be read"};
    return {text, ""};
}
}  // namespace

ScenarioRunner::ScenarioRunner(ScenarioScript script) : script_(std::move(script)) {
    // Script errors are joined one per line, so an author sees them all at once.
    for (const auto& error : script_.errors) failure_ += (failure_.empty() ? "" : "\n") + error;
}

// True means the caller must run one engine frame and call again; false means the script is over,
// whether it passed or failed. Steps that finish at once run back to back with no frame between
// them.
bool ScenarioRunner::Advance() {
    if (failed()) return false;
    while (next_ < script_.steps.size()) {
        switch (Execute(script_.steps[next_])) {
            case Outcome::Done:
                ++next_;
                // Time limits count from a step's first try, so each step starts again at 0.
                framesInStep_ = 0;
                break;
            case Outcome::NeedsFrame:
                // A Wait of 3 frames comes here with the count at 0, 1 and 2 and is done on the
                // fourth try, after exactly 3 frames.
                ++framesInStep_;
                return true;
            case Outcome::Failed:
                FailCurrent(why_);
                return false;
        }
    }
    return false;
}

// Quit and the frame limit are looked at only when a step needs a frame, so steps that finish at
// once still run after a quit. Abandon needs no break after it: it moves next_ to the end, and the
// next Advance returns false.
bool ScenarioRunner::Run(int64_t maxFrames) {
    Engine& engine = Engine::Get();
    while (Advance()) {
        if (engine.quitRequested()) {
            Abandon("the game quit before this step was over");
        } else if (framesRun_ >= maxFrames) {
            Abandon("the run's limit of " + Seconds(maxFrames) + " ran out before this step was over");
        } else {
            engine.Step(kScenarioFrameSeconds);
            ++framesRun_;
        }
    }
    return !failed();
}

void ScenarioRunner::Abandon(const std::string& why) {
    // Keeps the first failure, and keeps FailCurrent from indexing past the last step.
    if (!failed() && next_ < script_.steps.size()) FailCurrent(why);
}

void ScenarioRunner::FailCurrent(const std::string& why) {
    const ScenarioStep& step = script_.steps[next_];
    failure_ = script_.name + ":" + std::to_string(step.line) + ": " + step.source + ": " + why;
    next_ = script_.steps.size();
}

// Lets Execute fail in one expression; Advance passes the stored reason to FailCurrent, which adds
// the script name and line.
ScenarioRunner::Outcome ScenarioRunner::Fail(std::string why) {
    why_ = std::move(why);
    return Outcome::Failed;
}

// Runs from the top on every try, so the object is looked up afresh and one that appeared or went
// away since the last frame is noticed. Whatever a case does before returning NeedsFrame is
// repeated on the next try.
ScenarioRunner::Outcome ScenarioRunner::Execute(const ScenarioStep& step) {
    Engine& engine = Engine::Get();
    // With step.frames at 2, a condition is checked three times, with two frames between. At 0 it
    // is checked once.
    const bool timeLeft = framesInStep_ < step.frames;
    // The target of these three kinds is a settings key or a file name, not an object path.
    const bool namesObject =
        step.kind != Kind::ExpectKey && step.kind != Kind::ExpectFileContains && step.kind != Kind::SetKey;
    // Null is not yet a failure here, because WaitUntilActive may be waiting for the object to
    // appear.
    GameObject* object = namesObject && !step.target.empty() ? GameObject::FindByPath(step.target) : nullptr;
    const std::string missing = "no object at this path";

    switch (step.kind) {
        case Kind::Wait:
        case Kind::Frames:
            return timeLeft ? Outcome::NeedsFrame : Outcome::Done;

        case Kind::Press:
        // The checks run from the missing object to the button's own flags, and the message gives
        // the first obstacle. Hold sends only the pointer down, so a later Release step has to
        // send the pointer up.
        case Kind::Hold: {
            if (!object) return Fail(missing);
            auto* button = object->GetComponent<Button>();
            if (!button) return Fail("the object has no Button");
            if (!object->activeInHierarchy()) return Fail(InactiveReason(*object));
            if (!button->enabled()) return Fail("its Button is disabled");
            if (!button->interactable) return Fail("its Button is not interactable");
            if (step.kind == Kind::Press)
                button->Press();
            else
                button->PointerDown();
            return Outcome::Done;
        }
        case Kind::Release: {
            if (!object) return Fail(missing);
            auto* button = object->GetComponent<Button>();
            if (!button) return Fail("the object has no Button");
            // Only the held state matters here; a button whose object has since become inactive
            // can still be released.
            if (!button->held()) return Fail("the Button is not held");
            button->PointerUp();
            return Outcome::Done;
        }
        case Kind::Type: {
            if (!object) return Fail(missing);
            auto* field = object->GetComponent<InputField>();
            if (!field) return Fail("the object has no InputField");
            if (!object->activeInHierarchy()) return Fail(InactiveReason(*object));
            if (!field->enabled()) return Fail("its InputField is disabled");
            field->Select();
            field->Type(step.text);
            return Outcome::Done;
        }
        // The path lookup includes inactive objects, so Activate can reach one that is switched
        // off.
        case Kind::Activate:
        case Kind::Deactivate:
            if (!object) return Fail(missing);
            object->SetActive(step.kind == Kind::Activate);
            return Outcome::Done;
        case Kind::Move:
            if (!object) return Fail(missing);
            object->transform().SetPosition(step.position);
            return Outcome::Done;
        case Kind::Drive: {
            if (!object) return Fail(missing);
            // If the object has both controllers, only the car is driven.
            if (auto* car = object->GetComponent<CarController>()) {
                car->SetThrottle(step.throttle);
                car->SetSteer(step.steer);
            } else if (auto* bike = object->GetComponent<BikeController>()) {
                bike->SetThrottle(step.throttle);
                bike->SetSteer(step.steer);
            } else {
                return Fail("the object has no CarController or BikeController");
            }
            return Outcome::Done;
        }
        case Kind::Network:
            Device::SetNetworkReachable(step.on);
            return Outcome::Done;
        case Kind::LaunchLevel:
            // Scripts count levels from 1 and the options from 0, so level 3 is stored as 2. The
            // gameplay scene reads it, so this step belongs before the LoadScene that brings that
            // scene in.
            LaunchOptions::Current().levelIndex = step.level - 1;
            return Outcome::Done;
        case Kind::LoadScene:
            // The frame test forces at least one load, so naming the scene that is already active
            // loads it again instead of passing at once.
            if (framesInStep_ > 0 && Scenes::activeName() == step.target) return Outcome::Done;
            if (!Scenes::Exists(step.target)) return Fail("there is no scene of that name");
            // A scene that moves on by itself (the first scene forwards at its
            // start) may switch over this load; asking again gets the scene in.
            if (framesInStep_ >= kLoadSceneAttempts)
                return Fail("the scene " + Quoted(Scenes::activeName()) + " kept coming in instead");
            Scenes::Load(step.target);
            // The active scene is checked on the next try, after the engine has run a frame.
            return Outcome::NeedsFrame;
        case Kind::SetKey:
            if (step.keyType == "int") {
                auto value = ParseWhole<int>(step.text);
                // This also stops a number that is too large, such as 3000000000 with a 32-bit
                // int.
                if (!value) return Fail("the value does not fit an int");
                SettingsStore::SetInt(step.target, *value);
            } else if (step.keyType == "float") {
                // A number beyond a float becomes infinite, which the store refuses with its own line.
                SettingsStore::SetFloat(step.target, static_cast<float>(ParseWhole<double>(step.text).value_or(0)));
            } else {
                SettingsStore::SetString(step.target, step.text);
            }
            return Outcome::Done;
        case Kind::SetClock:
            WallClock::Set(step.clockTicks);
            Log::Info("Clock set to " + WallClock::FormatLocal(step.clockTicks));
            return Outcome::Done;
        case Kind::AdvanceClock:
            WallClock::Advance(step.clockSeconds);
            Log::Info("Clock moved to " + WallClock::FormatLocal(WallClock::NowTicks()));
            return Outcome::Done;
        case Kind::Background:
            engine.SendToBackground();
            return Outcome::Done;
        case Kind::Foreground:
            engine.SendToForeground();
            return Outcome::Done;
        case Kind::Quit:
            engine.RequestQuit();
            return Outcome::Done;

        case Kind::ExpectLog:
        case Kind::ExpectLogWithin:
            // Searches the whole capture, so a line logged before this step began also satisfies
            // it.
            if (Log::Contains(step.text)) return Outcome::Done;
            if (timeLeft) return Outcome::NeedsFrame;
            return Fail("no logged line contains " + Quoted(step.text) +
                        (step.frames ? " after " + Seconds(step.frames) : "") + LastLogLine());
        case Kind::ExpectActive:
        case Kind::WaitUntilActive:
            // A missing object counts as not active yet, and fails the step only when its time is
            // up.
            if (object && object->activeInHierarchy()) return Outcome::Done;
            if (timeLeft) return Outcome::NeedsFrame;
            return Fail((object ? InactiveReason(*object) : missing) +
                        (step.frames ? " after " + Seconds(step.frames) : ""));
        case Kind::ExpectInactive:
            // The object must exist: a missing one fails instead of passing as inactive.
            if (!object) return Fail(missing);
            return object->activeInHierarchy() ? Fail("the object is active") : Outcome::Done;
        case Kind::ExpectText: {
            if (!object) return Fail(missing);
            auto* text = object->GetComponent<Text>();
            if (!text) return Fail("the object has no Text");
            // The whole text must match exactly, and the object may be inactive.
            return text->text == step.text ? Outcome::Done : Fail("it shows " + Quoted(text->text));
        }
        case Kind::ExpectNear:
        case Kind::WaitUntilNear: {
            if (!object) return Fail(missing);
            GameObject* other = GameObject::FindByPath(step.other);
            // Unlike in WaitUntilActive, a missing object fails at once, even with time left.
            if (!other) return Fail("no object at " + Quoted(step.other));
            float apart = glm::distance(object->transform().position(), other->transform().position());
            // The limit itself passes: 5 m apart satisfies a limit of 5.
            if (apart <= step.metres) return Outcome::Done;
            if (timeLeft) return Outcome::NeedsFrame;
            return Fail("they stand " + ToText(apart) + " m apart" +
                        (step.frames ? " after " + Seconds(step.frames) : ""));
        }
        case Kind::ExpectKey: {
            std::string mismatch = KeyMismatch(step.target, step.text);
            return mismatch.empty() ? Outcome::Done : Fail(mismatch);
        }
        case Kind::ExpectFileContains: {
            auto file = ReadDataFile(step.target);
            if (!file.text) return Fail(file.refusal);
            if (file.text->find(step.text) != std::string::npos) return Outcome::Done;
            // The size lets an author tell an empty file from one with other content.
            return Fail("the file (" + std::to_string(file.text->size()) + " bytes) does not contain " +
                        Quoted(step.text));
        }
    }
    // Each case above returns, so only a kind without a case gets here.
    return Fail("this step is not known to the runner");
}
