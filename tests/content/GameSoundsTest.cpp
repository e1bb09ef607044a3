/*
 * Checks the game's sounds as sample data, without listening to them. Clips are made directly
 * through GameSounds, MusicLoops and VoiceLines, or by loading scenes and reading what they
 * declare, and are then measured for peak, loudness, length, pitch and the jump at a loop's seam.
 * The engine hum is tested in motion: a moving body drives it while an offline ear records the
 * result. The voice folder is shared static state, so the fixture saves it before each test and
 * puts it back afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>

#include "GameTest.h"
#include "OfflineEar.h"
#include "content/GameContent.h"
#include "content/GameSounds.h"
#include "content/GameplayScene.h"
#include "content/MainMenuScene.h"
#include "content/MusicLoops.h"
#include "content/StartScenes.h"
#include "content/VoiceLines.h"
#include "core/SaveData.h"
#include "platform/LaunchOptions.h"
#include "platform/Scenes.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/EngineHum.h"
#include "platform/audio/WavFile.h"
#include "platform/physics/Rigidbody.h"

namespace {
// The typical size of one sample's step, as the root mean square of all of them.
float TypicalStep(const std::vector<float>& samples) {
    // The sum is kept in double because a clip can have many thousands of tiny squared steps,
    // which a float would gradually lose.
    double sum = 0;
    for (size_t i = 1; i < samples.size(); ++i) sum += std::pow(samples[i] - samples[i - 1], 2);
    // The lower limit of 1 avoids dividing by zero for a single sample. Samples 0, 0.1, 0 have
    // steps of 0.1 and -0.1, giving a typical step of 0.1.
    return static_cast<float>(std::sqrt(sum / std::max<size_t>(samples.size() - 1, 1)));
}

class GameSoundsTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        voiceFolder = VoiceLines::folder();
    }
    void TearDown() override {
        VoiceLines::SetFolder(voiceFolder);
        GameTest::TearDown();
    }
    // The folder in force before the test, restored in TearDown so that a test's own folder
    // doesn't carry over to the next one.
    std::string voiceFolder;
};

TEST_F(GameSoundsTest, EveryClipTheScenesDeclareHasItsSound) {
    SaveData::Instance = std::make_unique<SaveData>();
    RegisterGameContent();
    SoundMakerScope sounds{GameSounds::Make};
    // Names are gathered over all eight scene loads, because the list at the end is checked
    // against the scenes together and not against one of them.
    std::set<std::string> names;
    std::vector<std::pair<std::string, int>> scenes = {{kFirstScene, 0}, {kSplashScene, 0}, {kMainMenuScene, 0}};
    for (int level = 0; level < 5; ++level) scenes.push_back({kGameplayScene, level});
    for (const auto& [scene, level] : scenes) {
        LaunchOptions::Current().levelIndex = level;
        ASSERT_TRUE(Scenes::LoadImmediately(scene)) << scene << " " << level;
        // The frame runs before the clips are read, so those first asked for during it are checked
        // too.
        Step();
        for (const AudioClip* clip : AudioClip::Declared()) {
            names.insert(clip->name());
            // This has to stop the test, since the lines below read through the sound.
            ASSERT_TRUE(clip->sound()) << clip->name();
            // The peak must lie above 0.05, so that the clip can be heard, and no higher than 1,
            // which is full scale.
            EXPECT_GT(Measure::Peak(clip->sound()->samples), 0.05f) << clip->name() << " is silent";
            EXPECT_LE(Measure::Peak(clip->sound()->samples), 1.0f) << clip->name();
            EXPECT_FLOAT_EQ(clip->length(), clip->sound()->seconds()) << clip->name();
        }
    }
    EXPECT_FALSE(Logged("no sound for the clip"));
    // Chimes in place of voice lines count as a failure only in a build that spoke the lines;
    // elsewhere they are accepted.
    if (CITYBITE_VOICES_SPOKEN) {
        EXPECT_FALSE(Logged("a chime plays instead")) << "the build spoke every line";
    }
    // The sounds the player meets on every delivery are among them.
    for (const char* name : {"van_engine", "bike_engine", "phone_ring", "button_click", "cash", "coins_counted",
                             "van_door_open", "van_door_close", "bag_lid", "thunder", "rain", "snow_wind",
                             "confetti_pop", "level_complete", "level_failed", "music_0", "music_4",
                             "voice_over_0", "objective_0", "delivered", "indicator_tick", "seatbelt_chime",
                             "low_fuel", "clock_tick", "siren"})
        EXPECT_TRUE(names.count(name)) << name << " is not declared by any scene";
}

TEST_F(GameSoundsTest, OneShotsLastExactlyAsLongAsDeclared) {
    for (auto [name, seconds] : std::vector<std::pair<const char*, float>>{
             {"horn_1", 1.2f}, {"button_click", 0.2f}, {"phone_ring", 0.8f}, {"level_complete", 3},
             {"level_failed", 2.5f}, {"van_door", 0.8f}, {"thunder", 4}, {"engine_start", 2}}) {
        SoundPtr sound = GameSounds::Make(name, seconds);
        ASSERT_TRUE(sound) << name;
        // Rounding absorbs the small error of seconds held as floats. At 22050 samples a second,
        // 0.2 s must give exactly 4410 samples.
        EXPECT_EQ(sound->samples.size(), static_cast<size_t>(std::lround(seconds * sound->sampleRate))) << name;
    }
    // An unknown name gives a null sound and a log entry, so callers must be ready for null.
    EXPECT_FALSE(GameSounds::Make("no_such_clip", 1));
    EXPECT_TRUE(Logged("no sound for the clip 'no_such_clip'"));
}

TEST_F(GameSoundsTest, LoopsJoinTheirEndToTheirStartWithoutAClick) {
    // van_engine appears twice because its loop must also close at a length that isn't a whole
    // number of seconds.
    std::vector<std::pair<std::string, float>> loops = {
        {"van_engine", 4}, {"bike_engine", 3},   {"rotor", 3},          {"siren", 2},       {"rain", 12},
        {"snow_wind", 12}, {"seatbelt_chime", 1}, {"reverse_beep", 1}, {"clock_tick", 1}, {"van_engine", 2.7f}};
    // Music is asked for with a length of 0, yet must come back with samples: the track sets its
    // own length.
    for (int track = 0; track < MusicLoops::kTracks; ++track) loops.push_back({"music_" + std::to_string(track), 0});
    for (const auto& [name, seconds] : loops) {
        SoundPtr sound = GameSounds::Make(name, seconds);
        ASSERT_TRUE(sound) << name;
        const std::vector<float>& s = sound->samples;
        ASSERT_GT(s.size(), 100u) << name;
        const float seam = std::abs(s.front() - s.back());
        // In a loop the last sample is followed by the first, so their difference is one more step
        // and may be at most four times the typical one. With a typical step of 0.01 the limit is
        // 0.0401; the small constant leaves room for nearly silent loops.
        EXPECT_LE(seam, 4 * TypicalStep(s) + 1e-4f) << name << " steps by " << seam << " at its seam";
    }
}

TEST_F(GameSoundsTest, MusicTracksAreDifferentPiecesOfWholeBars) {
    std::vector<SoundPtr> tracks;
    for (int track = 0; track < MusicLoops::kTracks; ++track) {
        tracks.push_back(MusicLoops::Track(track));
        EXPECT_NEAR(tracks.back()->seconds(), MusicLoops::Seconds(track), 0.001f);
        EXPECT_GT(Measure::Rms(tracks.back()->samples), 0.05f) << track;
    }
    // Each pair is compared once. The sizes must be compared first, since std::equal reads as many
    // samples from the second track as the first one has.
    for (size_t a = 0; a < tracks.size(); ++a)
        for (size_t b = a + 1; b < tracks.size(); ++b)
            EXPECT_NE(tracks[a]->samples.size() == tracks[b]->samples.size() &&
                          std::equal(tracks[a]->samples.begin(), tracks[a]->samples.end(), tracks[b]->samples.begin()),
                      true)
                << a << " and " << b;
    EXPECT_EQ(MusicLoops::Track(MusicLoops::kTracks)->samples, tracks[0]->samples) << "track numbers wrap";
}

TEST_F(GameSoundsTest, ThePhoneRingsAroundOneKilohertzAndAThird) {
    SoundPtr ring = GameSounds::Make("phone_ring", 0.8f);
    // The first half second is enough to measure the pitch and lies well within the 0.8 s clip.
    std::vector<float> body(ring->samples.begin(), ring->samples.begin() + ring->sampleRate / 2);
    EXPECT_NEAR(Measure::LoudestHz(body, 200, 4000, 5), 1320, 10);
}

TEST_F(GameSoundsTest, TheEngineHumRisesWithSpeed) {
    SoundMakerScope sounds{GameSounds::Make};
    GameObject& van = Make("Van");
    auto& body = van.AddComponent<Rigidbody>();
    // Without gravity the body keeps to the forward speed set below, so falling can't add to what
    // the hum hears as speed.
    body.useGravity = false;
    auto& engine = van.AddComponent<AudioSource>();
    engine.clip = AudioClip::Get("van_engine", 4);
    engine.loop = true;
    engine.Play();
    auto& hum = van.AddComponent<EngineHum>();
    hum.source = &engine;
    hum.body = &body;
    OfflineEar ear;

    // Starting from zero, the first pass merely requires a hum that has some pitch and loudness;
    // later passes compare with the speed before.
    float lastHz = 0, lastRms = 0;
    float idleHz = 0;
    for (float speed : {0.0f, 8.0f, 16.0f, 25.0f, 40.0f}) {
        body.SetVelocity({0, 0, speed});
        // Each speed starts from the same place. Otherwise the distance covered, up to 24 m at 40
        // m/s, would add up over the passes and could affect the loudness.
        body.transform().SetPosition({0, 0, 0});
        // The first tenth of a second is left out so that the change from the previous speed
        // doesn't blur the measurement.
        const std::vector<float> heard = ear.Listen(0.6f).Part(0.1f, 0.6f);
        const float hz = Measure::LoudestHz(heard, 20, 200, 0.5f);
        const float rms = Measure::Rms(heard);
        // Speed 0 must stay first in the list, because the ratio below divides by the pitch
        // measured here.
        if (speed == 0) idleHz = hz;
        if (speed <= 25) {
            EXPECT_GT(hz, lastHz * 1.1f) << "at " << speed << " m/s";
            EXPECT_GT(rms, lastRms * 1.1f) << "louder at " << speed << " m/s";
        } else {
            EXPECT_NEAR(hz, lastHz, 1.0f) << "no higher past the top speed";
            EXPECT_NEAR(rms, lastRms, lastRms * 0.05f) << "no louder past the top speed";
        }
        // Pitch grows linearly from idle to top and then stays there. With a top speed of 25, 8
        // m/s is 0.32 of the way and 40 m/s is held at 1. Comparing ratios to idle cancels out the
        // clip's own base frequency.
        const float expectedPitch = hum.idlePitch + (hum.topPitch - hum.idlePitch) * std::min(speed / hum.topSpeed, 1.0f);
        EXPECT_NEAR(hz / idleHz, expectedPitch / hum.idlePitch, 0.05f) << "at " << speed << " m/s";
        lastHz = hz;
        lastRms = rms;
    }
}

TEST_F(GameSoundsTest, AVoiceLineWithoutAUsableFileIsAChimeOfItsOwn) {
    const std::string folder = dataDir + "/voice";
    std::filesystem::create_directories(folder);
    VoiceLines::SetFolder(folder);
    {
        WavWriter spoken;
        ASSERT_TRUE(spoken.Open(folder + "/voice_over_1.wav", 22050));
        // The buffer holds two values for each of the 22050 frames written, which at 22050 a
        // second make the one second expected below.
        std::vector<float> frames(2 * 22050, 0.25f);
        spoken.Write(frames.data(), 22050);
        ASSERT_TRUE(spoken.Close());
    }
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // line is loaded.
    std::ofstream(folder + "/voice_over_2.wav") << "not a wave file at all";

    SoundPtr good = VoiceLines::Load("voice_over_1");
    EXPECT_EQ(good->sampleRate, 22050);
    EXPECT_NEAR(good->seconds(), 1.0f, 0.001f);
    EXPECT_FALSE(Logged("'voice_over_1'"));

    SoundPtr damaged = VoiceLines::Load("voice_over_2");
    EXPECT_TRUE(Logged("Voice line 'voice_over_2': " + folder + "/voice_over_2.wav not a WAVE file, a chime plays instead"));
    SoundPtr missing = VoiceLines::Load("voice_over_3");
    EXPECT_TRUE(Logged("Voice line 'voice_over_3'"));
    // A chime depends on the line's name and comes out the same each time, so it can be compared
    // sample by sample.
    EXPECT_EQ(damaged->samples, VoiceLines::Chime("voice_over_2")->samples);
    EXPECT_NE(damaged->samples, missing->samples) << "each line its own chime";

    // A numbered line needs digits after its prefix and nothing behind them, while "delivered"
    // counts without a number.
    EXPECT_TRUE(VoiceLines::IsVoiceLine("objective_12"));
    EXPECT_TRUE(VoiceLines::IsVoiceLine("delivered"));
    EXPECT_FALSE(VoiceLines::IsVoiceLine("objective_"));
    EXPECT_FALSE(VoiceLines::IsVoiceLine("voice_over_1x"));
}
}  // namespace
