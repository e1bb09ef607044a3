/*
 * Runs short text scripts through ScenarioRunner against a menu scene and checks the verdict, the
 * frames used and what the steps left behind. Play parses a text under the name menu.txt, runs it
 * to its end or its frame limit and keeps the runner, so that the failure message can be read
 * afterwards. Table tests that change the scene restart everything for each row, while those that
 * only read stored keys or files share one set-up.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "GameTest.h"
#include "platform/Device.h"
#include "platform/LaunchOptions.h"
#include "platform/ScenarioRunner.h"
#include "platform/Scenes.h"
#include "platform/SettingsStore.h"
#include "platform/Time.h"
#include "platform/WallClock.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/vehicles/CarController.h"

namespace {
// Shows its panel half a second after the start button is pressed, the way a
// menu animates in.
class PanelOpener : public Component {
  public:
    // Must be set before Open is called: the delayed call uses it without a null check.
    GameObject* panel = nullptr;
    void Open() {
        Log::Info("Start pressed");
        Invoke("Show", 0.5f, [this] { panel->SetActive(true); });
    }
};

class AppEventsRecorder : public Component {
  public:
    void OnApplicationPause(bool paused) override {
        Log::Info(paused ? "Recorder paused" : "Recorder resumed");
    }
    // Leaves a key behind on quitting, so a test can tell both that this hook ran and that the
    // settings were written out after it.
    void OnApplicationQuit() override { SettingsStore::SetInt("QuitSeen", 1); }
};

class Approacher : public Component {
  public:
    // Scaling by deltaTime makes this 5 m each second towards smaller z, whatever the length of a
    // frame.
    void Update() override { transform().Translate({0, 0, -5 * Time::deltaTime()}); }
};

class QuitsByItself : public Component {
  public:
    void Start() override {
        Invoke("Leave", 0.2f, [] { Device::Quit(); });
    }
};

// Canvas
//   Title (Text "Citybite")
//   Start (Button: opens Panel after 0.5 s)
//   Locked (Button, not interactable)
//   Panel (inactive)
//     Play (Button: the title turns to "Playing")
//   Arrow (Button: logs when held and let go)
//   Name (InputField: logs when selected and what was typed)
// Rider (records the app's events)
void BuildMenu() {
    auto& canvas = GameObject::Create("Canvas");
    auto& title = GameObject::Create("Title", &canvas).AddComponent<Text>();
    title.text = "Citybite";
    auto& start = GameObject::Create("Start", &canvas);
    auto& opener = start.AddComponent<PanelOpener>();
    // Capturing the reference by reference binds to the component itself and not to a local, so
    // the listener still works once BuildMenu has returned, for as long as the component lives.
    // The title is captured the same way below.
    start.AddComponent<Button>().onClick.AddListener([&opener] { opener.Open(); });
    GameObject::Create("Locked", &canvas).AddComponent<Button>().interactable = false;
    auto& panel = GameObject::Create("Panel", &canvas);
    opener.panel = &panel;
    GameObject::Create("Play", &panel).AddComponent<Button>().onClick.AddListener([&title] {
        title.SetText("Playing");
    });
    // The panel starts closed, so Play cannot be pressed until the opener has shown it.
    panel.SetActive(false);
    auto& arrow = GameObject::Create("Arrow", &canvas).AddComponent<Button>();
    arrow.onPointerDown.AddListener([] { Log::Info("Arrow down"); });
    arrow.onPointerUp.AddListener([] { Log::Info("Arrow up"); });
    auto& name = GameObject::Create("Name", &canvas).AddComponent<InputField>();
    name.onSelect.AddListener([] { Log::Info("Name selected"); });
    name.onEndEdit.AddListener([](const std::string& typed) { Log::Info("Name typed: " + typed); });
    GameObject::Create("Rider").AddComponent<AppEventsRecorder>();
}
}  // namespace

class ScenarioRunnerTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        Scenes::Register("Menu", 0, BuildMenu);
        // Builds the menu without stepping a frame, so a script starts with the engine's frame
        // count at 0.
        Scenes::LoadImmediately("Menu");
    }

    // Plays `text` with a generous frame budget; the runner is kept for its verdict.
    ScenarioRunner& Play(const std::string& text, int64_t maxFrames = 600) {
        auto script = ScenarioScript::Parse(text, "menu.txt");
        // An EXPECT and not an ASSERT, because ASSERT returns without a value and this function
        // must return a reference. A script that does not parse is reported here with its first
        // error.
        EXPECT_TRUE(script.ok()) << (script.errors.empty() ? "" : script.errors[0]);
        // Replacing the runner destroys the one before it, so a reference returned by an earlier
        // Play must not be used after this.
        runner_ = std::make_unique<ScenarioRunner>(std::move(script));
        runner_->Run(maxFrames);
        return *runner_;
    }

    // A fresh engine, data folder and menu for each case of a table.
    void Restart() {
        // Google Test calls the pair once per test, so a table has to call it for each row.
        // References to scene objects taken before a restart must not be used after it.
        TearDown();
        SetUp();
    }

    std::unique_ptr<ScenarioRunner> runner_;
};

TEST_F(ScenarioRunnerTest, PassingScriptDrivesTheScene) {
    auto& runner = Play(R"(
        expect-text Canvas/Title Citybite
        expect-inactive Canvas/Panel
        press Canvas/Start
        expect-log "Start pressed"
        wait-until-active Canvas/Panel 2
        press Canvas/Panel/Play
        expect-text Canvas/Title Playing
        move Rider 4 0 -2.5
        network off
        background
        expect-log "Recorder paused"
        foreground
        deactivate Canvas
        expect-inactive Canvas/Panel/Play
        activate Canvas
        expect-active Canvas/Panel/Play
    )");
    EXPECT_FALSE(runner.failed()) << runner.failure();
    EXPECT_TRUE(Logged("Recorder resumed"));
    EXPECT_EQ(GameObject::FindByPath("Rider")->transform().position(), Vec3(4, 0, -2.5f));
    EXPECT_EQ(Device::internetReachability(), NetworkReachability::NotReachable);
    // The panel opens 0.5 s after the press: the wait ends then, not at its 2 s limit.
    EXPECT_EQ(runner.framesRun(), 30);
}

TEST_F(ScenarioRunnerTest, HoldReleaseAndTypeReachTheElements) {
    auto& runner = Play(R"(
        hold Canvas/Arrow
        expect-log "Arrow down"
        wait 0.5
        release Canvas/Arrow
        expect-log "Arrow up"
        type Canvas/Name "Zoë K"
        expect-log "Name selected"
        expect-log "Name typed: Zoë K"
    )");
    EXPECT_FALSE(runner.failed()) << runner.failure();
    // The quotes keep the space inside one argument, and the non-ASCII letter reaches the field
    // unchanged.
    EXPECT_EQ(GameObject::FindByPath("Canvas/Name")->GetComponent<InputField>()->text(), "Zoë K");
}

TEST_F(ScenarioRunnerTest, DriveHoldsTheControlsAndNearChecksMeasureTheGap) {
    auto& van = GameObject::Create("Van");
    // The scene has no ground, so gravity would pull the van down and widen the gap to the stop.
    van.AddComponent<Rigidbody>().useGravity = false;
    auto& car = van.AddComponent<CarController>();
    auto& stop = GameObject::Create("Stop");
    stop.transform().SetPosition({0, 0, 10});
    // The stop comes to the van at 5 m/s: within 2 m after 1.6 s.
    stop.AddComponent<Approacher>();
    auto& runner = Play(R"(
        drive Van 0.75 -0.5
        wait-until-near Van Stop 2 3
        expect-near Van Stop 2
    )");
    EXPECT_FALSE(runner.failed()) << runner.failure();
    EXPECT_FLOAT_EQ(car.throttle(), 0.75f);
    EXPECT_FLOAT_EQ(car.steer(), -0.5f);
    // The gap shrinks from 10 m to 2 m, which at 5 m/s takes 1.6 s or 96 frames. Two frames of
    // slack allow for rounding and for where in a frame the check falls.
    EXPECT_NEAR(runner.framesRun(), 96, 2);

    Restart();
    GameObject::Create("A");
    // The point (3, 4, 0) lies 5 m from A, which stands at the origin, as 9 + 16 = 25. That is
    // beyond the 4.5 m allowed.
    GameObject::Create("B").transform().SetPosition({3, 4, 0});
    auto& far = Play("expect-near A B 4.5\n");
    EXPECT_NE(far.failure().find("they stand 5 m apart"), std::string::npos) << far.failure();
    Restart();
    // Canvas exists, so the step gets past the path and must fail on the missing controller.
    auto& noVehicle = Play("drive Canvas 1 0\n");
    EXPECT_NE(noVehicle.failure().find("no CarController or BikeController"), std::string::npos)
        << noVehicle.failure();
}

TEST_F(ScenarioRunnerTest, LoadSceneWaitsForTheNewSceneWithTheLaunchLevel) {
    // Empty until the builder runs, so a scene that was never built can be told from one built
    // with another level.
    std::optional<int> levelSeen;
    // The builder writes to a local of this test, so it must not run after the test has returned.
    Scenes::Register("Street", 1, [&levelSeen] {
        levelSeen = LaunchOptions::Current().levelIndex;
        GameObject::Create("Street");
    });
    auto& runner = Play(R"(
        launch-level 3
        load-scene Street
        expect-active Street
    )");
    EXPECT_FALSE(runner.failed()) << runner.failure();
    ASSERT_TRUE(levelSeen.has_value()) << "the scene was built by the time the step ended";
    EXPECT_EQ(*levelSeen, 2) << "level 3 counted from 1 is index 2";
    EXPECT_EQ(GameObject::FindByPath("Canvas"), nullptr) << "the menu went with its scene";

    Restart();
    auto& unknown = Play("load-scene Nowhere\n");
    EXPECT_NE(unknown.failure().find("there is no scene of that name"), std::string::npos)
        << unknown.failure();
}

TEST_F(ScenarioRunnerTest, FailingStepNamesItsLineAndWhatWasSeen) {
    // The failure is searched for as a part of the message. Rows that begin with a line number
    // also pin which step failed; the shorter ones check only the reason.
    struct Case {
        const char* script;
        const char* failure;
    } cases[] = {
        {"press Canvas/Nope", "menu.txt:1: press Canvas/Nope: no object at this path"},
        {"frames 1\npress Canvas/Panel/Play",
         "menu.txt:2: press Canvas/Panel/Play: its parent \"Canvas/Panel\" is inactive"},
        {"press Canvas/Locked", ":1: press Canvas/Locked: its Button is not interactable"},
        {"press Canvas/Title", ":1: press Canvas/Title: the object has no Button"},
        {"deactivate Canvas/Start\npress Canvas/Start", ":2: press Canvas/Start: the object is inactive"},
        {"activate Canvas/Nope", ":1: activate Canvas/Nope: no object at this path"},
        {"move Nope 1 2 3", ":1: move Nope 1 2 3: no object at this path"},
        {"expect-text Canvas/Title Other", ":1: expect-text Canvas/Title Other: it shows \"Citybite\""},
        {"expect-text Canvas/Start Go", "the object has no Text"},
        {"expect-active Canvas/Panel", ":1: expect-active Canvas/Panel: the object is inactive"},
        {"expect-active Canvas/Panel/Play", "its parent \"Canvas/Panel\" is inactive"},
        {"expect-inactive Canvas", ":1: expect-inactive Canvas: the object is active"},
        {"expect-inactive Canvas/Nope", "no object at this path"},
        {"expect-log Never", ":1: expect-log Never: no logged line contains \"Never\""},
        {"expect-log-within 0.5 Never", "no logged line contains \"Never\" after 0.5 s"},
        {"wait-until-active Canvas/Panel 0.25",
         ":1: wait-until-active Canvas/Panel 0.25: the object is inactive after 0.25 s"},
        {"wait-until-active Canvas/Nope 0.1", "no object at this path after 0.1 s"},
        {"expect-key Missing 1", ":1: expect-key Missing 1: the key is not stored"},
        {"release Canvas/Arrow", ":1: release Canvas/Arrow: the Button is not held"},
        {"hold Canvas/Locked", ":1: hold Canvas/Locked: its Button is not interactable"},
        {"type Canvas/Title x", ":1: type Canvas/Title x: the object has no InputField"},
        {"deactivate Canvas/Name\ntype Canvas/Name x", ":2: type Canvas/Name x: the object is inactive"},
        {"expect-file-contains nothing.txt x", "there is no such file in the data folder"},
    };
    for (const auto& c : cases) {
        // Needed for each row because some scripts deactivate objects or run frames, which would
        // change what the next row sees.
        Restart();
        auto& runner = Play(c.script);
        ASSERT_TRUE(runner.failed()) << c.script;
        EXPECT_NE(runner.failure().find(c.failure), std::string::npos)
            << c.script << "\n  got: " << runner.failure();
    }
}

TEST_F(ScenarioRunnerTest, StepsAfterAFailureDoNotRun) {
    auto& runner = Play("press Canvas/Nope\npress Canvas/Start\nwait 1");
    EXPECT_TRUE(runner.failed());
    // The second step would log this line and the third would take 60 frames. Neither trace is
    // there, so the run ended at the first failure.
    EXPECT_FALSE(Logged("Start pressed"));
    EXPECT_EQ(runner.framesRun(), 0);
}

TEST_F(ScenarioRunnerTest, WaitsCountFramesOfASixtiethOfASecond) {
    struct Case {
        const char* script;
        int64_t frames;
    } cases[] = {{"wait 0.5", 30}, {"frames 7", 7}, {"wait 0", 0}, {"wait 0.25\nframes 3\nwait 1", 78}};
    for (const auto& c : cases) {
        Restart();
        auto& runner = Play(c.script);
        EXPECT_FALSE(runner.failed()) << runner.failure();
        // Steps add up across lines: 0.25 s, 3 frames and 1 s make 15 + 3 + 60 = 78. The engine's
        // own count must agree, so the runner steps no frame that it leaves out of its total.
        EXPECT_EQ(runner.framesRun(), c.frames) << c.script;
        EXPECT_EQ(Engine::Get().frameCount(), c.frames) << c.script;
    }
}

TEST_F(ScenarioRunnerTest, LogLineThatArrivesInTimePasses) {
    auto& runner = Play("press Canvas/Start\nexpect-log-within 1 \"Start pressed\"");
    EXPECT_FALSE(runner.failed()) << runner.failure();
    // The press itself logs the line, so it is there before the waiting begins and the step passes
    // in 0 frames instead of using its second.
    EXPECT_EQ(runner.framesRun(), 0);
}

TEST_F(ScenarioRunnerTest, ExpectKeyComparesAsTheStoredType) {
    SettingsStore::SetInt("Coins", 5);
    SettingsStore::SetInt("Zero", 0);
    SettingsStore::SetInt("One", 1);
    SettingsStore::SetFloat("Volume", 0.5f);
    SettingsStore::SetFloat("Full", 1.0f);
    SettingsStore::SetString("Name", "Ria");
    // Digits stored as a string, to show that the stored type decides how the expected word is
    // compared. The empty string below must likewise count as a stored value and not as a missing
    // key.
    SettingsStore::SetString("Code", "7");
    SettingsStore::SetString("Empty", "");
    struct Case {
        const char* line;
        const char* failure;  // empty: the check passes
    } cases[] = {
        {"expect-key Coins 5", ""},
        {"expect-key Coins 6", "it holds the int 5"},
        {"expect-key Coins five", "it holds the int 5 and \"five\" is not one"},
        {"expect-key Coins 5.0", "\"5.0\" is not one"},
        {"expect-key Zero 0", ""},
        {"expect-key One 1", ""},
        {"expect-key One 0", "it holds the int 1"},
        {"expect-key Volume 0.5", ""},
        {"expect-key Volume 0.25", "it holds the float 0.5"},
        {"expect-key Volume loud", "\"loud\" is not a number"},
        {"expect-key Full 1", ""},
        {"expect-key Name Ria", ""},
        {"expect-key Name ria", "it holds the string \"Ria\""},
        {"expect-key Code 7", ""},
        {"expect-key Empty \"\"", ""},
        {"expect-key Empty x", "it holds the string \"\""},
    };
    for (const auto& c : cases) {
        // There is no restart between rows, as that would bring a fresh data folder without the
        // keys set above. The scripts only read those keys, so the rows cannot disturb one
        // another.
        auto& runner = Play(c.line);
        // Tests the first character: for an empty string that is the terminator, which counts as
        // false.
        if (*c.failure) {
            EXPECT_NE(runner.failure().find(c.failure), std::string::npos)
                << c.line << "\n  got: " << runner.failure();
        } else {
            EXPECT_FALSE(runner.failed()) << runner.failure();
        }
    }
}

TEST_F(ScenarioRunnerTest, ChecksAfterQuitSeeWhatQuittingWrote) {
    // Steps after quit still run. The key is set in OnApplicationQuit, so finding it in
    // settings.json shows that the store was saved after the hook and not before.
    auto& runner = Play("quit\nexpect-key QuitSeen 1\nexpect-file-contains settings.json QuitSeen");
    EXPECT_FALSE(runner.failed()) << runner.failure();
    EXPECT_TRUE(Engine::Get().quitRequested());
    EXPECT_EQ(runner.framesRun(), 0);
}

TEST_F(ScenarioRunnerTest, FileCheckReadsTheDataFolder) {
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the script reads it. The two lines take 11 and 12 bytes with their newlines, which gives the
    // 23 in the message below.
    std::ofstream(dataDir + "/notes.txt") << "first line\nsecond line\n";
    EXPECT_FALSE(Play("expect-file-contains notes.txt \"second line\"").failed());
    auto& runner = Play("expect-file-contains notes.txt third");
    EXPECT_NE(runner.failure().find("the file (23 bytes) does not contain \"third\""), std::string::npos)
        << runner.failure();
}

TEST_F(ScenarioRunnerTest, ClockStepsSetTheDeviceClockWhichRunsOnWithTheFrames) {
    const int64_t set = *WallClock::ParseLocal("2031-03-04T05:06:07");
    ASSERT_FALSE(Play("set-clock 2031-03-04T05:06:07\nwait 2\nadvance-clock -3600\n").failed())
        << runner_->failure();
    const int64_t second = WallClock::kTicksPerSecond;
    // The wait runs the clock on by 2 s and the last step takes an hour off, so 05:06:07 becomes
    // 04:06:09. The tolerance is a thousandth of a second.
    EXPECT_NEAR(WallClock::NowTicks(), set + 2 * second - 3600 * second, second / 1000);
    EXPECT_TRUE(Logged("Clock set to 2031-03-04T05:06:07"));
    EXPECT_TRUE(Logged("Clock moved to 2031-03-04T04:06:09"));
}

// The check reads the data folder only: a link inside it must not lead the
// script to any other file, and a folder is not a file of some size.
TEST_F(ScenarioRunnerTest, FileCheckRefusesLinksLeadingOutsideAndFolders) {
    // Lies beside the data folder, yet its path begins with the folder's own path, so comparing
    // the two as plain text would take it for a file inside.
    const std::string outside = dataDir + "-outside.txt";
    std::ofstream(outside) << "secret";
    std::ofstream(dataDir + "/inside.txt") << "kept here";
    std::filesystem::create_directory(dataDir + "/saves");
    std::filesystem::create_symlink(outside, dataDir + "/leak.txt");
    // Leads back to the data folder itself. By this way saves/up/leak.txt still ends outside and
    // is refused, while saves/up/inside.txt ends inside and passes: the final target decides.
    std::filesystem::create_symlink(dataDir, dataDir + "/saves/up");
    // Links are not refused as such. This one points at a file within the folder, so the check
    // must read through it.
    std::filesystem::create_symlink(dataDir + "/inside.txt", dataDir + "/alias.txt");
    struct Case {
        const char* step;
        const char* failure;  // empty: the check passes
    } cases[] = {
        {"expect-file-contains leak.txt secret", "leads outside the data folder"},
        {"expect-file-contains saves/up/leak.txt secret", "leads outside the data folder"},
        {"expect-file-contains saves x", "is a folder, not a file"},
        {"expect-file-contains saves/up x", "is a folder, not a file"},
        {"expect-file-contains alias.txt \"kept here\"", ""},
        {"expect-file-contains saves/up/inside.txt kept", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        auto& runner = Play(c.step);
        if (*c.failure == 0) {
            EXPECT_FALSE(runner.failed()) << runner.failure();
        } else {
            EXPECT_NE(runner.failure().find(c.failure), std::string::npos) << runner.failure();
            // A refusal must not give away the size of what the path leads to, as the message for
            // a text that was not found does.
            EXPECT_EQ(runner.failure().find("bytes"), std::string::npos) << runner.failure();
        }
    }
    // The file is not in the data folder, so clearing that folder would leave it behind.
    std::filesystem::remove(outside);
}

TEST_F(ScenarioRunnerTest, SetKeyStoresEachTypeAsTheGameWould) {
    auto& runner = Play(R"(
        set-key Day int -3
        set-key Music float 0.25
        set-key SelectedName string "Zoë K"
        expect-key Day -3
        expect-key Music 0.25
        expect-key SelectedName "Zoë K"
    )");
    EXPECT_FALSE(runner.failed()) << runner.failure();
    // The defaults, 99 here and 9 below, differ from the stored values, so a key that was never
    // written could not pass.
    EXPECT_EQ(SettingsStore::GetInt("Day", 99), -3);
    EXPECT_FLOAT_EQ(SettingsStore::GetFloat("Music", 9), 0.25f);
    // The value is above 2147483647, the largest 32-bit int, so the step has to fail. This Play
    // also replaces the runner, which is why the next check reads runner_ and not the reference
    // from above.
    ASSERT_TRUE(Play("set-key Day int 9999999999").failed()) << "beyond an int: the step fails";
    EXPECT_NE(runner_->failure().find("the value does not fit an int"), std::string::npos) << runner_->failure();
}

TEST_F(ScenarioRunnerTest, RunEndsAtItsFrameLimit) {
    auto& runner = Play("frames 1\nwait 10\nexpect-log never-reached", 60);
    EXPECT_NE(runner.failure().find("menu.txt:2: wait 10: the run's limit of 1 s ran out"), std::string::npos)
        << runner.failure();
    EXPECT_EQ(runner.framesRun(), 60);
}

TEST_F(ScenarioRunnerTest, GameQuittingByItselfStopsAWaitingStep) {
    GameObject::Create("Leaver").AddComponent<QuitsByItself>();
    auto& runner = Play("wait 5");
    EXPECT_NE(runner.failure().find(":1: wait 5: the game quit before this step was over"), std::string::npos)
        << runner.failure();
    // The game quits after 0.2 s, about 12 frames. Staying under 20 shows that the run ended with
    // the quit and did not sit out the 300 frames of the wait.
    EXPECT_LT(runner.framesRun(), 20);
}

TEST_F(ScenarioRunnerTest, RefusedScriptRunsNothing) {
    // Parsed here and not through Play, which would report the parse error as a test failure. Only
    // the second line is unknown, yet the valid press on the first must not run either.
    auto script = ScenarioScript::Parse("press Canvas/Start\nfly away", "refused.txt");
    ScenarioRunner runner(std::move(script));
    // The very first call returns false, and the parse error stands as the runner's failure.
    EXPECT_FALSE(runner.Advance());
    EXPECT_EQ(runner.failure(), "refused.txt:2: unknown step 'fly'");
    EXPECT_FALSE(Logged("Start pressed"));
}
