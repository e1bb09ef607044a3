/*
 * Checks the sound manager's bookkeeping through source state, volumes and play history, without
 * rendering any audio. The fixture gives it a separate source for music, effects, clicks, rain and
 * the seat belt, so a test can tell which one a call reached. Story lines lower the music and
 * restore it on a timer, which the tests follow by running the game clock just short of three
 * seconds and then just past it.
 */
#include <string>

#include "GameTest.h"
#include "frontend/Sfx_Manager_KVR.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"

namespace {

class SfxManagerTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        GameObject& root = Make("Sound");
        sfx = &root.AddComponent<Sfx_Manager_KVR>();
        sfx->bgSource = &Source(root, "Music");
        sfx->soundEffectSource = &Source(root, "Effects");
        sfx->btnclickSource = &Source(root, "Clicks");
        sfx->rainSource = &Source(root, "Rain");
        sfx->seatbelt = &Source(root, "Seatbelt");
        // The starting clip is not one of the playlist's, so a later match with a playlist entry
        // proves that the clip was swapped.
        sfx->bgSource->clip = AudioClip::Get("theme", 60);
        for (int i = 0; i < 5; ++i) sfx->allbgm.push_back(AudioClip::Get("track" + std::to_string(i), 60));
        sfx->allVoiceOvers = {AudioClip::Get("vo0", 2), AudioClip::Get("vo1", 2)};
        sfx->objective = {AudioClip::Get("objective0", 2)};
        sfx->btnClick = AudioClip::Get("click", 0.1f);
        sfx->horClip = AudioClip::Get("horn", 1);
        // Lets the manager live through a frame with everything wired before a test calls it.
        Step();
    }

    AudioSource& Source(GameObject& parent, const std::string& name) {
        return Make(name, &parent).AddComponent<AudioSource>();
    }

    float music() const { return sfx->bgSource->volume; }

    Sfx_Manager_KVR* sfx = nullptr;
};

TEST_F(SfxManagerTest, PlaylistWrapsAroundBothWays) {
    struct Case {
        int from;
        bool right;
        int expected;
    };
    // Five tracks give indexes 0 to 4, so the first two rows cross the ends (4 right to 0, 0 left
    // to 4) and the last two move within the list.
    for (Case c : {Case{4, true, 0}, Case{0, false, 4}, Case{2, true, 3}, Case{2, false, 1}}) {
        sfx->bgmcounter = c.from;
        if (c.right)
            sfx->rightbtnMusic();
        else
            sfx->leftbtnMusic();
        EXPECT_EQ(sfx->bgmcounter, c.expected) << "from " << c.from << (c.right ? " right" : " left");
        EXPECT_EQ(sfx->bgSource->clip, sfx->allbgm[c.expected]);
        EXPECT_TRUE(sfx->bgSource->isPlaying());
    }
}

// With no tracks there is no index to wrap to, so both buttons must leave the counter at 0 and
// start nothing.
TEST_F(SfxManagerTest, EmptyPlaylistLeavesTheMusicAlone) {
    sfx->allbgm.clear();
    sfx->rightbtnMusic();
    sfx->leftbtnMusic();
    EXPECT_EQ(sfx->bgmcounter, 0);
    EXPECT_TRUE(sfx->bgSource->history().empty());
}

TEST_F(SfxManagerTest, VoiceOverDuringCutSceneRestoresMusicAfterThreeSeconds) {
    sfx->SetBgforCS();
    sfx->PlayVoiceOver(1);
    EXPECT_FLOAT_EQ(music(), 0.01f);
    EXPECT_EQ(sfx->soundEffectSource->playCount("vo1"), 1u);
    // Stops at 2.9 s, still ducked; the next 0.2 s crosses the three-second mark.
    RunFor(2.9f);
    EXPECT_FLOAT_EQ(music(), 0.01f);
    RunFor(0.2f);
    EXPECT_FLOAT_EQ(music(), 0.2f) << "the cut-scene has not ended, the voice-over restores anyway";
}

// The voice-over starts at 0 s and the objective at 1 s, so their restores fall at 3 s and 4 s.
// The first check is at 3.1 s; the cut-scene call follows it, and by 4.1 s the objective's restore
// has overridden that call.
TEST_F(SfxManagerTest, EachStoryLineRestoresOnItsOwnClock) {
    sfx->PlayVoiceOver(0);
    RunFor(1.0f);
    sfx->PlayObjective(0);
    RunFor(2.1f);
    EXPECT_FLOAT_EQ(music(), 0.2f);
    sfx->SetBgforCS();
    RunFor(1.0f);
    EXPECT_FLOAT_EQ(music(), 0.2f) << "the objective's own restore came 3 s after it";
}

TEST_F(SfxManagerTest, StoryLineWithBadIndexIsLoggedAndKeepsTheMusic) {
    // Puts the music at its normal 0.2 first, so ducking for a clip that does not exist would show
    // up as a lower volume.
    sfx->GetBgAfterCS();
    sfx->PlayVoiceOver(7);
    sfx->PlayObjective(-1);
    EXPECT_FLOAT_EQ(music(), 0.2f);
    EXPECT_TRUE(sfx->soundEffectSource->history().empty());
    EXPECT_TRUE(Logged("No voice-over clip at index 7"));
    EXPECT_TRUE(Logged("No objective clip at index -1"));
}

TEST_F(SfxManagerTest, EffectsVolumeNeverReachesTheMusic) {
    sfx->bgSource->volume = 0.3f;
    sfx->Control_Sound(0.5f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.5f);
    // The listener volume scales the effects source to 0.5 but skips the music; were it applied
    // there too, this would read 0.15.
    EXPECT_FLOAT_EQ(sfx->bgSource->effectiveVolume(), 0.3f);
    EXPECT_FLOAT_EQ(sfx->soundEffectSource->effectiveVolume(), 0.5f);
}

TEST_F(SfxManagerTest, SoundOffPausesEffectsWhileMusicPlaysOn) {
    sfx->MusicOn();
    sfx->PlayHorn();
    sfx->SoundOff();
    // Twice the horn's length: if the pause did not hold its position, the horn would have ended
    // by now.
    RunFor(2.0f);
    EXPECT_GT(sfx->bgSource->time(), 1.9f);
    EXPECT_TRUE(sfx->soundEffectSource->isPlaying()) << "a 1 s horn still waits to finish";
    sfx->SoundOn();
    // The whole 1 s horn is still to come after the pause, so 1.1 s is just enough for it to
    // finish.
    RunFor(1.1f);
    EXPECT_FALSE(sfx->soundEffectSource->isPlaying());
}

TEST_F(SfxManagerTest, PlayPauseButtonTogglesMusicAndFace) {
    sfx->pauseimg = Sprite::Get("music_paused");
    sfx->resumeimg = Sprite::Get("music_playing");
    sfx->pause_resumebtn = &Make("MusicButton").AddComponent<Image>();
    sfx->MusicOn();

    sfx->Pause_ResumePlayer();
    EXPECT_TRUE(sfx->musicPaused());
    EXPECT_FALSE(sfx->bgSource->isPlaying());
    // The button's picture follows the new state: the paused sprite while the music is stopped,
    // the playing sprite once it resumes.
    EXPECT_EQ(sfx->pause_resumebtn->sprite, sfx->pauseimg);

    sfx->Pause_ResumePlayer();
    EXPECT_FALSE(sfx->musicPaused());
    EXPECT_TRUE(sfx->bgSource->isPlaying());
    EXPECT_EQ(sfx->pause_resumebtn->sprite, sfx->resumeimg);
}

TEST_F(SfxManagerTest, ClicksAndLoopsGoToTheirOwnSources) {
    sfx->PlaybtnClick();
    sfx->RainMusicPlay();
    sfx->SeatBelt_Warning(true);
    EXPECT_EQ(sfx->btnclickSource->playCount("click"), 1u);
    EXPECT_TRUE(sfx->soundEffectSource->history().empty());
    EXPECT_FALSE(sfx->rainSource->isPlaying()) << "no rain clip set: nothing to play";
    EXPECT_FALSE(sfx->seatbelt->isPlaying());
    // The same call that did nothing without a clip now starts the loop, so the clip alone made
    // the difference.
    sfx->rainSource->clip = AudioClip::Get("rain", 10);
    sfx->RainMusicPlay();
    EXPECT_TRUE(sfx->rainSource->isPlaying());
    sfx->RainMusicStop();
    EXPECT_FALSE(sfx->rainSource->isPlaying());
}

TEST_F(SfxManagerTest, FirstInstanceStays) {
    // SetUp has already stepped a frame with the first manager, so this one arrives late and must
    // not take over the shared instance.
    auto& second = Make("Sound2").AddComponent<Sfx_Manager_KVR>();
    Step();
    EXPECT_EQ(Sfx_Manager_KVR::instance.get(), sfx);
    EXPECT_NE(Sfx_Manager_KVR::instance.get(), &second);
}

}  // namespace
