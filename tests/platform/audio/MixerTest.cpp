/*
 * Checks the mixer by ear: a test starts AudioSources on sine clips, lets OfflineEar listen for a
 * while, and measures the peak, the level at a frequency or the largest step between samples.
 * Successive Listen calls carry on the same sound, so a test can change a source between calls and
 * join the pieces to look at the seam. Many measured stretches leave out the first moments, to
 * keep clear of fades.
 */
#include <gtest/gtest.h>

#include <string>

#include "GameTest.h"
#include "OfflineEar.h"
#include "platform/Transform.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"

namespace {
constexpr float kAmplitude = 0.5f;

// Clips named "tone_<hz>" sound as a sine of that frequency for their declared length.
SoundPtr Tones(const std::string& name, float length) {
    // Searching at position 0 alone makes this a prefix test. A name without the prefix gets no
    // sound; tone_440 becomes a 440 Hz sine.
    if (name.rfind("tone_", 0) != 0) return nullptr;
    return Measure::Sine(std::stof(name.substr(5)), length, kAmplitude);
}

class MixerTest : public GameTest {
  protected:
    // The clip's name carries the frequency to Tones, cut to whole hertz. The source is already
    // playing when it is returned, and what a test then sets on it is heard from the next Listen.
    AudioSource& Play(float hz, bool loop = true, float length = 2) {
        auto& source = Make("tone_" + std::to_string(static_cast<int>(hz))).AddComponent<AudioSource>();
        source.clip = AudioClip::Get("tone_" + std::to_string(static_cast<int>(hz)), length);
        source.loop = loop;
        source.Play();
        return source;
    }

    SoundMakerScope tones{Tones};
    OfflineEar ear;
};

TEST_F(MixerTest, VolumesMultiplyIntoTheAmplitudeHeard) {
    struct Case {
        float volume;
        float listener;
        bool ignoreListener;
        bool mute;
        float expected;  // times the clip's own amplitude
    };
    // Source volume times listener volume: 0.5 by 0.5 gives 0.25. Ignoring the listener leaves
    // 0.5, and mute silences a source whose volumes are both 1.
    const Case cases[] = {
        {1, 1, false, false, 1},    {0.5f, 1, false, false, 0.5f}, {0.5f, 0.5f, false, false, 0.25f},
        {0.5f, 0.5f, true, false, 0.5f}, {1, 0, false, false, 0},    {1, 1, false, true, 0},
    };
    for (const Case& c : cases) {
        AudioSource& source = Play(440);
        source.volume = c.volume;
        source.ignoreListenerVolume = c.ignoreListener;
        source.mute = c.mute;
        AudioListener::SetVolume(c.listener);
        const Heard heard = ear.Listen(0.3f);
        EXPECT_NEAR(Measure::Peak(heard.Part(0.1f, 0.3f)), kAmplitude * c.expected, 0.01f)
            << "volume " << c.volume << " listener " << c.listener << (c.ignoreListener ? " ignoring it" : "")
            << (c.mute ? " muted" : "");
        EXPECT_NEAR(Measure::Peak(heard.Part(0.1f, 0.3f, true)), kAmplitude * c.expected, 0.01f);
        source.Stop();
        // Plays out the stopped source's fade, so that the next case starts from silence.
        ear.Listen(0.05f);
    }
}

TEST_F(MixerTest, OneShotsSoundAtTheirScaleBesideTheClip) {
    AudioSource& source = Play(300);
    source.volume = 0.5f;
    source.PlayOneShot(AudioClip::Get("tone_900", 1), 0.5f);
    const std::vector<float> heard = ear.Listen(0.4f).Part(0.1f, 0.4f);
    // The one-shot's scale multiplies the source's volume, 0.5 by 0.5, while the looping clip
    // keeps 0.5. Both sound in the same samples, so they are told apart by frequency.
    EXPECT_NEAR(Measure::LevelAt(heard, 300), kAmplitude * 0.5f, 0.01f);
    EXPECT_NEAR(Measure::LevelAt(heard, 900), kAmplitude * 0.25f, 0.01f);
}

TEST_F(MixerTest, OneClipStartedManyTimesAtOnceIsHeardOnceButLaterStartsAddUp) {
    auto& clicks = Make("Clicks").AddComponent<AudioSource>();
    const AudioClip* click = AudioClip::Get("tone_800", 0.3f);
    for (int i = 0; i < 10; ++i) clicks.PlayOneShot(click);
    const Heard together = ear.Listen(0.2f);
    EXPECT_NEAR(Measure::Peak(together.left), kAmplitude, 0.01f);
    EXPECT_EQ(clicks.playCount("tone_800"), 10u) << "the history keeps every press";

    // 0.2 s on, while the first still sounds: 160 whole cycles later, so the two add in step.
    clicks.PlayOneShot(click);
    // Two in step could reach twice 0.5, which is full scale; 1.8 leaves some room below. The
    // first click lasts 0.3 s, so it sounds to the end of this stretch.
    EXPECT_GT(Measure::Peak(ear.Listen(0.1f).left), 1.8f * kAmplitude);
}

TEST_F(MixerTest, ListenerPauseSilencesAllButTheSourcesThatIgnoreIt) {
    AudioSource& effects = Play(300);
    AudioSource& music = Play(500);
    music.ignoreListenerPause = true;
    ear.Listen(0.1f);

    AudioListener::SetPause(true);
    std::vector<float> paused = ear.Listen(0.3f).Part(0.05f, 0.3f);
    EXPECT_LT(Measure::LevelAt(paused, 300), 0.002f);
    EXPECT_NEAR(Measure::LevelAt(paused, 500), kAmplitude, 0.01f);
    EXPECT_TRUE(effects.isPlaying()) << "paused, not stopped";

    AudioListener::SetPause(false);
    std::vector<float> resumed = ear.Listen(0.3f).Part(0.05f, 0.3f);
    EXPECT_NEAR(Measure::LevelAt(resumed, 300), kAmplitude, 0.01f);
    EXPECT_NEAR(Measure::LevelAt(resumed, 500), kAmplitude, 0.01f);
}

TEST_F(MixerTest, APausedSourceHoldsItsPlaceAndGoesOnFromThere) {
    // Half a second of 200 Hz, then half a second of 600 Hz.
    auto twoPart = std::make_shared<Sound>();
    for (const SoundPtr& half : {Measure::Sine(200, 0.5f, kAmplitude), Measure::Sine(600, 0.5f, kAmplitude)})
        twoPart->samples.insert(twoPart->samples.end(), half->samples.begin(), half->samples.end());
    // Takes the place of the fixture's maker and answers each name with the same sound. It is
    // declared after twoPart, which it holds by reference, so it is destroyed first.
    SoundMakerScope parts{[&](const std::string&, float) -> SoundPtr { return twoPart; }};
    auto& source = Make("Parts").AddComponent<AudioSource>();
    source.clip = AudioClip::Get("two_part", 1);
    source.Play();
    const Heard before = ear.Listen(0.3f);
    source.Pause();
    const Heard paused = ear.Listen(0.5f);
    EXPECT_LT(Measure::Peak(paused.Part(0.02f, 0.5f)), 1e-6f);
    source.UnPause();
    const Heard resumed = ear.Listen(0.5f);
    // Fading out and in again, no step bigger than the wave's own.
    const float ownStep = Measure::LargestStep(before.Part(0.1f, 0.3f));
    // The end of the first stretch, the whole pause and the start of the third are joined, so both
    // the pause and the return fall inside what is measured.
    std::vector<float> around = before.Part(0.25f, 0.3f);
    for (const std::vector<float>& next : {paused.Part(0, 0.5f), resumed.Part(0, 0.05f)})
        around.insert(around.end(), next.begin(), next.end());
    EXPECT_LE(Measure::LargestStep(around), ownStep * 1.05f);
    // 0.2 s of the first half were left when it paused.
    EXPECT_NEAR(Measure::LevelAt(resumed.Part(0.02f, 0.18f), 200), kAmplitude, 0.02f);
    // The pause came at 0.3 s, so 200 Hz runs on to 0.2 s here and 600 Hz follows. Had the clip
    // run on through the 0.5 s pause, it would be at 0.8 s, already in the second tone.
    EXPECT_NEAR(Measure::LevelAt(resumed.Part(0.22f, 0.48f), 600), kAmplitude, 0.02f);
}

// The gain is minDistance over distance, with the distance held between the two limits: 2 / 8 is
// 0.25 at 8 m, but with a maximum of 4 it stays at 2 / 4 = 0.5. Blend mixes this with the unplaced
// gain of 1, so half of 1 and half of 0.25 make 0.625. Straight to one side the near ear gets the
// whole gain and the far one 0.4 of it: 0.5 and 0.2 at 4 m.
TEST_F(MixerTest, PlacedSourcesFallOffWithDistanceAndSoundFromTheirSide) {
    struct Case {
        Vec3 at;
        float blend;
        float maxDistance;
        float left, right;  // times the clip's amplitude
    };
    // minDistance 2 throughout; the listener stands at the origin facing +z, +x on its right.
    const Case cases[] = {
        {{0, 0, 1}, 1, 500, 1, 1},          {{0, 0, 2}, 1, 500, 1, 1},
        {{0, 0, 4}, 1, 500, 0.5f, 0.5f},    {{0, 0, 8}, 1, 500, 0.25f, 0.25f},
        {{0, 0, 8}, 1, 4, 0.5f, 0.5f},      {{0, 0, 8}, 0, 500, 1, 1},
        {{4, 0, 0}, 1, 500, 0.2f, 0.5f},    {{-4, 0, 0}, 1, 500, 0.5f, 0.2f},
        {{0, 0, 8}, 0.5f, 500, 0.625f, 0.625f},
    };
    for (const Case& c : cases) {
        AudioSource& source = Play(440);
        source.transform().SetPosition(c.at);
        source.spatialBlend = c.blend;
        source.minDistance = 2;
        source.maxDistance = c.maxDistance;
        const Heard heard = ear.Listen(0.3f);
        const std::string where = "at (" + std::to_string(c.at.x) + ", " + std::to_string(c.at.z) + ") blend " +
                                  std::to_string(c.blend);
        EXPECT_NEAR(Measure::Peak(heard.Part(0.1f, 0.3f)), kAmplitude * c.left, 0.01f) << where;
        EXPECT_NEAR(Measure::Peak(heard.Part(0.1f, 0.3f, true)), kAmplitude * c.right, 0.01f) << where;
        source.Stop();
        ear.Listen(0.05f);
    }
}

TEST_F(MixerTest, TheListenerCarriesItsEarsWithIt) {
    AudioSource& source = Play(440);
    source.transform().SetPosition({10, 0, 0});
    source.spatialBlend = 1;
    source.minDistance = 2;
    // 4 m to the listener's left of it, turned round to face -z: the source, at +x, is on its left hand.
    AudioListener::SetPose({6, 0, 0}, {-1, 0, 0});
    const Heard heard = ear.Listen(0.3f);
    // The distance counts from the listener: 10 - 6 is 4 m, so 2 / 4 for the near ear. From the
    // origin it would be 2 / 10, and on the right.
    EXPECT_NEAR(Measure::Peak(heard.Part(0.1f, 0.3f)), kAmplitude * 0.5f, 0.01f);
    EXPECT_NEAR(Measure::Peak(heard.Part(0.1f, 0.3f, true)), kAmplitude * 0.2f, 0.01f);
}

TEST_F(MixerTest, PitchChangesTheFrequencyAndHowLongAClipLasts) {
    for (float pitch : {0.5f, 1.0f, 2.0f}) {
        AudioSource& source = Play(400, false, 0.5f);
        source.pitch = pitch;
        const Heard heard = ear.Listen(1.2f);
        EXPECT_NEAR(Measure::LoudestHz(heard.Part(0.05f, 0.2f), 100, 1000, 5), 400 * pitch, 6) << pitch;
        // Faster playback runs out sooner: 0.5 s of clip lasts 0.5 / pitch seconds.
        const float end = 0.5f / pitch;
        if (end + 0.05f < 1.2f) {
            EXPECT_LT(Measure::Peak(heard.Part(end + 0.03f, 1.2f)), 0.001f) << pitch;
        }
        EXPECT_GT(Measure::Peak(heard.Part(end - 0.05f, end - 0.02f)), kAmplitude * 0.9f) << pitch;
        source.Stop();
        ear.Listen(0.05f);
    }
}

TEST_F(MixerTest, StoppingFadesOutInsteadOfCuttingTheWave) {
    AudioSource& source = Play(200);
    const Heard before = ear.Listen(0.2f);
    const float ownStep = Measure::LargestStep(before.Part(0.05f, 0.2f));
    source.Stop();
    const Heard after = ear.Listen(0.1f);
    std::vector<float> joined = before.Part(0.15f, 0.2f);
    const std::vector<float> tail = after.Part(0, 0.1f);
    joined.insert(joined.end(), tail.begin(), tail.end());
    EXPECT_LE(Measure::LargestStep(joined), ownStep * 1.05f);
    EXPECT_LT(Measure::Peak(after.Part(0.02f, 0.1f)), 1e-6f);
}

TEST_F(MixerTest, ALoopRunsOverItsSeamAsSmoothlyAsWithin) {
    // 0.25 s of 100 Hz holds a whole number of cycles, so its end meets its start.
    AudioSource& source = Play(100, true, 0.25f);
    const std::vector<float> heard = ear.Listen(1.0f).Part(0.01f, 1.0f);
    // A sine climbs fastest through zero, by 2 pi times frequency over rate times amplitude per
    // sample; a jump at a seam would exceed that. The clip starts over at 0.25, 0.5 and 0.75 s
    // within the second heard.
    const float sineStep = 2 * 3.14159265f * 100 / VoiceMixer::kDefaultRate * kAmplitude;
    EXPECT_LE(Measure::LargestStep(heard), sineStep * 1.01f);
    EXPECT_NEAR(Measure::Peak(heard), kAmplitude, 0.01f);
    EXPECT_TRUE(source.isPlaying());
}

TEST_F(MixerTest, HeadlessClipsHaveNoSoundButKeepTheirHistory) {
    // Taken away before Play fetches the clip, so there is no sound to mix, yet the start is still
    // counted.
    AudioClip::SetSoundMaker(nullptr);
    AudioSource& source = Play(440);
    std::vector<MixVoice> voices;
    AudioMixer::Get().CollectVoices(voices);
    EXPECT_TRUE(voices.empty());
    EXPECT_EQ(source.playCount("tone_440"), 1u);
    EXPECT_LT(Measure::Peak(ear.Listen(0.2f).left), 1e-6f);
}

TEST_F(MixerTest, ManyLoudVoicesAreHeldInsideFullScale) {
    // Each voice has its own frequency and so its own clip, as equal clips started together would
    // be heard as one. Eight at 0.5 could sum to 4, yet the peak must come close to 1 without
    // passing it.
    for (int i = 0; i < 8; ++i) Play(100 + 7 * i);
    const Heard heard = ear.Listen(0.3f);
    EXPECT_LE(Measure::Peak(heard.left), 1.0f);
    EXPECT_GT(Measure::Peak(heard.left), 0.99f);
}
}  // namespace
