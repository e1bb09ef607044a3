// The one place that plays the game's sounds: clicks, horns, cash, voice-overs,
// weather ambience, the seatbelt chime and the background music with its
// playlist. Story moments (cut-scenes, voice-overs, objectives) turn the music
// almost silent and bring it back quieter afterwards; the music source stands
// apart from the global effects volume and pause.
#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"

// Forward declarations are enough here because the header only stores pointers and Refs to these
// types; code that calls into a clip, source or image has to include its full header.
class AudioClip;
class AudioSource;
class Image;
class Sprite;

// A single component carries the clips, the sources that play them and the music state, so callers
// need only the static instance and a method name. The garage shops, for example, reach it through
// PlayClick, which calls PlaybtnClick.
class Sfx_Manager_KVR : public Component {
  public:
    // The later level is twenty times the story level (0.2 against 0.01), so the music can be
    // heard again after a story moment.
    static constexpr float kStoryMusicVolume = 0.01f;
    static constexpr float kAfterStoryMusicVolume = 0.2f;
    static constexpr float kMusicRestoreDelay = 3.0f;

    // Empty until a manager registers, so callers test it first, as PlayClick in the garage does;
    // without a manager the button still works, just silently.
    static inline Ref<Sfx_Manager_KVR> instance;

    Ref<AudioSource> reversebeepSource;
    Ref<AudioSource> snowSorce;
    Ref<AudioSource> bgSource;
    Ref<AudioSource> btnclickSource;
    Ref<AudioSource> soundEffectSource;
    Ref<AudioSource> rainSource;
    Ref<AudioSource> IndicatorSound;
    // Clips are plain const pointers that start null. The class declares no destructor to free
    // them, so whatever supplies a clip must keep it alive for as long as it may be played.
    const AudioClip* horClip = nullptr;
    const AudioClip* horClip2 = nullptr;
    const AudioClip* horClip3 = nullptr;
    const AudioClip* engineStartClip = nullptr;
    const AudioClip* btnClick = nullptr;
    const AudioClip* busdoorclip = nullptr;
    const AudioClip* bushorn2 = nullptr;
    const AudioClip* cashsound = nullptr;
    const AudioClip* camMoveClip = nullptr;
    const AudioClip* winpanelClip = nullptr;
    const AudioClip* indicatorclip = nullptr;
    std::vector<const AudioClip*> allbgm;
    const AudioClip* firewords = nullptr;
    const AudioClip* horsesound = nullptr;
    const AudioClip* failsound = nullptr;
    const AudioClip* poleClip = nullptr;
    std::vector<const AudioClip*> allVoiceOvers;
    std::vector<const AudioClip*> objective;
    const Sprite* pauseimg = nullptr;
    const Sprite* resumeimg = nullptr;
    Ref<Image> pause_resumebtn;
    Ref<AudioSource> seatbelt;
    int bgmcounter = 0;
    std::vector<const AudioClip*> allDeliverClip;

    void Awake() override;
    void Start() override;

    void PlaybtnClick();
    void PlayHorn();
    void PlayHorn2();
    void PlayHorn3();
    void PlayBushornArrival();
    void PlayBusDoorSound();
    void PlayEngineStart();
    void PlayCashSound();
    void PlayFailSound();
    void PlaySuccessSound();
    void PlayhorseSound();
    void PlayFireworks();
    void PlayPoleSounds();
    void CameraMove_Sound();
    void PlayerDeliver_VO();
    void PlayVoiceOver(int index);
    void PlayObjective(int index);
    // From here to the snow ambience the sounds come in start and stop pairs; the effects and
    // voice lines above have no stop call of their own.
    void PlayReverseBeep();
    void StopReverseBeep();
    void PlayIndicatorSound();
    void StopIndicatorSound();
    void RainMusicPlay();
    void RainMusicStop();
    void SnowMusicPlay();
    void SnowMusicStop();
    void SeatBelt_Warning(bool on);
    void MusicOn();
    void MusicOff();
    void Control_Music(float volume);
    void SetBgforFirsTime(float volume);
    void SetBgforCS();
    void GetBgAfterCS();
    void GetBgBack_AfterDelay();
    void Control_Sound(float volume);
    void SoundOn();
    void SoundOff();
    void leftbtnMusic();
    void rightbtnMusic();
    void Pause_ResumePlayer();

    bool musicPaused() const { return pause; }

  private:
    void PlayEffect(const AudioClip* clip);
    // The list comes in by reference, so one body can serve several clip lists without copying
    // them; the name tells apart lists that share the same type.
    void PlayStoryLine(const std::vector<const AudioClip*>& clips, int index, const char* listName);
    void PlayTrack();

    // Private, so outside code can read the state through musicPaused() but not set it.
    bool pause = false;
};
