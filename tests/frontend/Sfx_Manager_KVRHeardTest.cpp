/*
 * Plays the sound manager through an offline mixer and measures what comes out, so ducking, track
 * changes and muting are judged by the sound itself and not by source settings. Each clip is a
 * sine of its own pitch; the fixture wires the manager to a looping music source and an effects
 * source, then renders a stretch of audio and reads one level per pitch. Sound time moves on with
 * every stretch heard, so the lengths listened to add up to a test's timeline.
 */
#include <gtest/gtest.h>

#include <string>

#include "GameTest.h"
#include "OfflineEar.h"
#include "frontend/Sfx_Manager_KVR.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"

namespace {
constexpr float kAmplitude = 0.5f;
constexpr float kTrack0 = 200, kTrack1 = 300, kVoice = 1000, kHorn = 700;

// Each clip a sine of its own frequency, so what is heard can be told apart.
SoundPtr Tones(const std::string& name, float length) {
    if (name == "track0") return Measure::Sine(kTrack0, length, kAmplitude);
    if (name == "track1") return Measure::Sine(kTrack1, length, kAmplitude);
    if (name == "voice") return Measure::Sine(kVoice, length, kAmplitude);
    if (name == "horn") return Measure::Sine(kHorn, length, kAmplitude);
    return nullptr;
}

// The sound manager as the gameplay scene sets it up, heard through the mixer.
class SfxManagerHeardTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        GameObject& root = Make("Sound");
        sfx = &root.AddComponent<Sfx_Manager_KVR>();
        sfx->allbgm = {AudioClip::Get("track0", 10), AudioClip::Get("track1", 10)};
        AudioSource& music = Make("Music", &root).AddComponent<AudioSource>();
        music.clip = sfx->allbgm[0];
        music.loop = true;
        music.volume = 0.3f;
        music.Play();
        sfx->bgSource = &music;
        sfx->soundEffectSource = &Make("Effects", &root).AddComponent<AudioSource>();
        sfx->allVoiceOvers = {AudioClip::Get("voice", 2)};
        sfx->horClip = AudioClip::Get("horn", 0.4f);
    }

    // What the music, the voice and the horn each sound like over the next `seconds`.
    struct Levels {
        float track0, track1, voice, horn;
    };
    // Drops the first 0.03 s of the stretch, so the jump caused by the call just before it does
    // not smear the measured levels.
    Levels Hear(float seconds) {
        const std::vector<float> heard = ear.Listen(seconds).Part(0.03f, seconds);
        return {Measure::LevelAt(heard, kTrack0), Measure::LevelAt(heard, kTrack1), Measure::LevelAt(heard, kVoice),
                Measure::LevelAt(heard, kHorn)};
    }

    // Built with the fixture, so the tone maker is in place before SetUp asks for the first clip;
    // being declared before the ear, it also outlives it.
    SoundMakerScope tones{Tones};
    OfflineEar ear;
    Sfx_Manager_KVR* sfx = nullptr;
};

TEST_F(SfxManagerHeardTest, AVoiceOverDucksTheMusicAndItComesBackQuieterThreeSecondsOn) {
    EXPECT_NEAR(Hear(0.5f).track0, kAmplitude * 0.3f, 0.005f);

    sfx->PlayVoiceOver(0);
    const Levels during = Hear(1.5f);
    EXPECT_NEAR(during.track0, kAmplitude * Sfx_Manager_KVR::kStoryMusicVolume, 0.002f);
    EXPECT_NEAR(during.voice, kAmplitude, 0.01f);

    // 1.5 s are already heard, so this ends at 3.1 s: past the 2 s voice clip and the restore at 3
    // s.
    Hear(1.6f);  // past the three seconds
    const Levels after = Hear(0.5f);
    EXPECT_NEAR(after.track0, kAmplitude * Sfx_Manager_KVR::kAfterStoryMusicVolume, 0.005f);
    EXPECT_LT(after.voice, 0.002f) << "the voice-over is over";
}

TEST_F(SfxManagerHeardTest, TheNextTrackReplacesTheOneHeard) {
    Hear(0.3f);
    sfx->rightbtnMusic();
    const Levels next = Hear(0.5f);
    EXPECT_LT(next.track0, 0.002f);
    EXPECT_NEAR(next.track1, kAmplitude * 0.3f, 0.005f);

    sfx->leftbtnMusic();
    const Levels back = Hear(0.5f);
    EXPECT_NEAR(back.track0, kAmplitude * 0.3f, 0.005f);
    EXPECT_LT(back.track1, 0.002f);
}

TEST_F(SfxManagerHeardTest, SoundOffSilencesTheEffectsWhileTheMusicPlaysOn) {
    sfx->Control_Sound(0.5f);
    sfx->PlayHorn();
    const Levels half = Hear(0.3f);
    EXPECT_NEAR(half.horn, kAmplitude * 0.5f, 0.005f);
    EXPECT_NEAR(half.track0, kAmplitude * 0.3f, 0.005f) << "the music ignores the effects volume";
    // Brings the time since the horn began to 0.5 s, beyond its 0.4 s length.
    Hear(0.2f);
    EXPECT_LT(Hear(0.3f).horn, 0.002f) << "the horn is over";

    sfx->SoundOff();
    sfx->PlayHorn();
    const Levels off = Hear(0.3f);
    EXPECT_LT(off.horn, 0.002f);
    EXPECT_NEAR(off.track0, kAmplitude * 0.3f, 0.005f);

    sfx->SoundOn();
    // The horn was started while sound was off and kept its place: all 0.4 s are left, enough to
    // fill this 0.3 s stretch.
    EXPECT_NEAR(Hear(0.3f).horn, kAmplitude * 0.5f, 0.005f) << "the paused horn sounds on";
}
}  // namespace
