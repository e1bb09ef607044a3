/*
 * Checks simulated audio without any sound: sources advance their playing position with game time
 * and record each play in a history. Clips come from a registry by name, and the listener holds a
 * volume and a pause shared by all sources. The tests compare positions, history and effective
 * volume after running a stretch of frames. Positions are compared with a tolerance of 0.02 s,
 * because time moves in whole frames.
 */
#include <gtest/gtest.h>

#include "GameTest.h"
#include "platform/Time.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"

class AudioTest : public GameTest {
  protected:
    // The clip's name also names the object. A source made here is silent until a test calls Play.
    AudioSource& MakeSource(const char* clipName, float length, bool loop = false) {
        auto& source = Make(clipName).AddComponent<AudioSource>();
        source.clip = AudioClip::Get(clipName, length);
        source.loop = loop;
        return source;
    }
};

TEST_F(AudioTest, ClipRegistryKeepsOnePointerAndTheFirstLength) {
    const AudioClip* horn = AudioClip::Get("horn", 2.0f);
    // A known name returns the same clip and ignores the new length, so a pointer to a clip can be
    // kept.
    EXPECT_EQ(AudioClip::Get("horn", 5.0f), horn);
    EXPECT_FLOAT_EQ(horn->length(), 2.0f);
    EXPECT_EQ(horn->name(), "horn");

    EXPECT_FLOAT_EQ(AudioClip::Get("broken", -3.0f)->length(), 1.0f);
    EXPECT_TRUE(Logged("length must be positive"));

    Engine::Reset();
    // The pointer stays good across an engine reset, but the length is open again: the first
    // request afterwards sets it to 0.5.
    EXPECT_EQ(AudioClip::Get("horn", 0.5f), horn);
    EXPECT_FLOAT_EQ(horn->length(), 0.5f);
}

TEST_F(AudioTest, HistoryRecordsPlaysAndOneShotsInOrder) {
    auto& source = MakeSource("engine", 1.0f);
    const AudioClip* click = AudioClip::Get("click", 0.2f);
    source.PlayOneShot(click, 0.5f);
    RunFor(0.5f);
    float secondShotAt = Time::time();
    source.PlayOneShot(click);
    source.Play();

    // One-shots and plain plays share one list in the order of the calls, and playCount counts
    // both kinds by clip name.
    const auto& history = source.history();
    ASSERT_EQ(history.size(), 3u);
    EXPECT_EQ(history[0].clip, "click");
    EXPECT_TRUE(history[0].oneShot);
    EXPECT_FLOAT_EQ(history[0].gameTime, 0.0f);
    EXPECT_FLOAT_EQ(history[0].volumeScale, 0.5f);
    EXPECT_TRUE(history[1].oneShot);
    EXPECT_FLOAT_EQ(history[1].gameTime, secondShotAt);
    EXPECT_EQ(history[2].clip, "engine");
    EXPECT_FALSE(history[2].oneShot);
    EXPECT_EQ(source.playCount("click"), 2u);
    EXPECT_EQ(source.playCount("engine"), 1u);
    EXPECT_EQ(source.playCount("horn"), 0u);
}

TEST_F(AudioTest, NonLoopingClipEndsAfterItsLengthAndALoopWraps) {
    auto& once = MakeSource("door", 1.0f);
    auto& looped = MakeSource("rain", 1.0f, true);
    once.Play();
    looped.Play();
    RunFor(0.9f);
    EXPECT_TRUE(once.isPlaying());
    EXPECT_NEAR(once.time(), 0.9f, 0.02f);
    // Now at 1.1 s, past the length of 1 s: the source has stopped and its position is back at 0.
    RunFor(0.2f);
    EXPECT_FALSE(once.isPlaying());
    EXPECT_FLOAT_EQ(once.time(), 0.0f);

    // 0.9 + 0.2 + 2.4 = 3.5 s, so the loop has wrapped three times and stands at 0.5.
    RunFor(2.4f);
    EXPECT_TRUE(looped.isPlaying());
    EXPECT_NEAR(looped.time(), 0.5f, 0.02f);
}

TEST_F(AudioTest, OneShotSoundsForItsLengthOnly) {
    auto& source = Make("Sfx").AddComponent<AudioSource>();
    // The source has no clip of its own; a sounding one-shot alone makes it count as playing.
    source.PlayOneShot(AudioClip::Get("coin", 0.5f));
    RunFor(0.4f);
    EXPECT_TRUE(source.isPlaying());
    RunFor(0.2f);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioTest, ListenerPauseFreezesOnlySourcesThatHonourIt) {
    auto& effects = MakeSource("siren", 2.0f);
    auto& music = MakeSource("theme", 2.0f);
    music.ignoreListenerPause = true;
    effects.Play();
    music.Play();
    RunFor(0.5f);
    float frozenAt = effects.time();

    AudioListener::SetPause(true);
    RunFor(1.0f);
    EXPECT_FLOAT_EQ(effects.time(), frozenAt);
    // Under the listener's pause a source still counts as playing, unlike after its own Pause,
    // which the next test checks.
    EXPECT_TRUE(effects.isPlaying());
    // The music ignored the pause and ran on: 0.5 + 1.0 = 1.5 s.
    EXPECT_NEAR(music.time(), 1.5f, 0.02f);

    AudioListener::SetPause(false);
    RunFor(0.5f);
    EXPECT_NEAR(effects.time(), frozenAt + 0.5f, 0.02f);
}

TEST_F(AudioTest, PausedSourceHoldsItsPlaceUntilUnpaused) {
    auto& source = MakeSource("radio", 3.0f);
    source.Play();
    RunFor(0.5f);
    source.Pause();
    float heldAt = source.time();
    RunFor(1.0f);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_FLOAT_EQ(source.time(), heldAt);
    source.UnPause();
    EXPECT_TRUE(source.isPlaying());
    RunFor(0.5f);
    EXPECT_NEAR(source.time(), heldAt + 0.5f, 0.02f);
}

TEST_F(AudioTest, EffectiveVolume) {
    // Volume times listener volume gives 0.8 * 0.5 = 0.4. Ignoring the listener leaves 0.8, mute
    // wins over everything, and an own volume of 3 is cut to 1.
    struct Case {
        const char* name;
        float volume, listener;
        bool ignoreListener, mute;
        float expected;
    } cases[] = {
        {"scaled by listener", 0.8f, 0.5f, false, false, 0.4f},
        {"ignores listener", 0.8f, 0.5f, true, false, 0.8f},
        {"muted", 0.8f, 0.5f, false, true, 0.0f},
        {"muted and ignoring", 0.8f, 1.0f, true, true, 0.0f},
        {"listener silent", 1.0f, 0.0f, false, false, 0.0f},
        {"own volume above one", 3.0f, 1.0f, false, false, 1.0f},
    };
    auto& source = Make("Speaker").AddComponent<AudioSource>();
    // The rows share one source, so each sets every field and nothing carries over.
    for (const auto& c : cases) {
        source.volume = c.volume;
        source.ignoreListenerVolume = c.ignoreListener;
        source.mute = c.mute;
        AudioListener::SetVolume(c.listener);
        EXPECT_FLOAT_EQ(source.effectiveVolume(), c.expected) << c.name;
    }
}

TEST_F(AudioTest, ListenerVolumeIsClampedAndRejectsNonNumbers) {
    AudioListener::SetVolume(2.0f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
    AudioListener::SetVolume(0.3f);
    // Not-a-number compares false with any limit, so clamping alone would not catch it; the call
    // is logged and the old volume stays.
    AudioListener::SetVolume(std::nanf(""));
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.3f);
    EXPECT_TRUE(Logged("volume is not a number"));
}

TEST_F(AudioTest, ListenerSurvivesSceneLoadsButNotEngineReset) {
    AudioListener::SetVolume(0.25f);
    AudioListener::SetPause(true);
    // Pause and volume belong to no scene object, so a scene change leaves them alone; only the
    // engine reset restores full volume and no pause.
    Engine::Get().UnloadSceneObjects();
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.25f);
    EXPECT_TRUE(AudioListener::pause());

    Engine::Reset();
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
    EXPECT_FALSE(AudioListener::pause());
}

TEST_F(AudioTest, NothingPlaysWithoutAClipOrWhileDisabled) {
    auto& bare = Make("Bare").AddComponent<AudioSource>();
    bare.Play();
    bare.PlayOneShot(nullptr);
    EXPECT_FALSE(bare.isPlaying());
    EXPECT_TRUE(bare.history().empty());
    // One message from Play without a clip and one from the empty one-shot.
    EXPECT_EQ(LogCount("no clip to play"), 2u);

    auto& hidden = MakeSource("hidden", 1.0f);
    hidden.gameObject().SetActive(false);
    hidden.Play();
    EXPECT_FALSE(hidden.isPlaying());
    // A refused play leaves no trace in the history, so play counts cover only plays that started.
    EXPECT_TRUE(hidden.history().empty());
    EXPECT_TRUE(Logged("while disabled"));
}

TEST_F(AudioTest, PlayOnAwakePlaysOnEachEnableAndDisablingStops) {
    auto& object = Make("Ambience");
    // Switched off first, so the clip and playOnAwake are in place before the source is first
    // enabled.
    object.SetActive(false);
    auto& source = object.AddComponent<AudioSource>();
    source.clip = AudioClip::Get("birds", 10.0f);
    source.playOnAwake = true;
    object.SetActive(true);
    EXPECT_TRUE(source.isPlaying());
    RunFor(1.0f);

    source.SetEnabled(false);
    EXPECT_FALSE(source.isPlaying());
    source.SetEnabled(true);
    EXPECT_TRUE(source.isPlaying());
    // Enabling starts the clip from the beginning instead of resuming at 1 s, and it counts as a
    // second play.
    EXPECT_FLOAT_EQ(source.time(), 0.0f);
    EXPECT_EQ(source.playCount("birds"), 2u);
}
