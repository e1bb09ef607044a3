/*
 * Plays effects, voice clips and music through separate audio sources, and does nothing for a
 * source that is unset. Effects follow the listener's volume and pause, while the music source is
 * told to ignore them, so the two can be turned down apart. Story clips lower the music and
 * schedule its return. The track buttons share bgmcounter, which PlayTrack checks against the list
 * before using it.
 */
#include "frontend/Sfx_Manager_KVR.h"

#include <string>

#include "platform/Log.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Image.h"

namespace {
// Called as ::Start below, because inside the class the plain name finds the member function.
void Start(const Ref<AudioSource>& source) {
    if (source) source->Play();
}
void Stop(const Ref<AudioSource>& source) {
    if (source) source->Stop();
}
}  // namespace

void Sfx_Manager_KVR::Awake() {
    // Keeps the first manager as the shared one, which the menu's click helpers use.
    if (!instance) instance = this;
}

void Sfx_Manager_KVR::Start() {
    // Keeps the music at its own volume when Control_Sound turns the listener down.
    if (bgSource) bgSource->ignoreListenerVolume = true;
}

void Sfx_Manager_KVR::PlayEffect(const AudioClip* clip) {
    if (soundEffectSource && clip) soundEffectSource->PlayOneShot(clip);
}

void Sfx_Manager_KVR::PlaybtnClick() {
    if (btnclickSource && btnClick) btnclickSource->PlayOneShot(btnClick);
}

void Sfx_Manager_KVR::PlayHorn() { PlayEffect(horClip); }
void Sfx_Manager_KVR::PlayHorn2() { PlayEffect(horClip2); }
void Sfx_Manager_KVR::PlayHorn3() { PlayEffect(horClip3); }
void Sfx_Manager_KVR::PlayBushornArrival() { PlayEffect(bushorn2); }
void Sfx_Manager_KVR::PlayBusDoorSound() { PlayEffect(busdoorclip); }
void Sfx_Manager_KVR::PlayEngineStart() { PlayEffect(engineStartClip); }
void Sfx_Manager_KVR::PlayCashSound() { PlayEffect(cashsound); }
void Sfx_Manager_KVR::PlayFailSound() { PlayEffect(failsound); }
void Sfx_Manager_KVR::PlaySuccessSound() { PlayEffect(winpanelClip); }
void Sfx_Manager_KVR::PlayhorseSound() { PlayEffect(horsesound); }
void Sfx_Manager_KVR::PlayFireworks() { PlayEffect(firewords); }
void Sfx_Manager_KVR::PlayPoleSounds() { PlayEffect(poleClip); }
void Sfx_Manager_KVR::CameraMove_Sound() { PlayEffect(camMoveClip); }

void Sfx_Manager_KVR::PlayerDeliver_VO() {
    if (!allDeliverClip.empty()) PlayEffect(allDeliverClip[0]);
}

void Sfx_Manager_KVR::PlayStoryLine(const std::vector<const AudioClip*>& clips, int index,
                                    const char* listName) {
    // Tested before the music is lowered, so a bad index leaves the volume alone and schedules
    // nothing.
    if (index < 0 || static_cast<size_t>(index) >= clips.size()) {
        Log::Warning(std::string("No ") + listName + " clip at index " + std::to_string(index));
        return;
    }
    SetBgforCS();
    PlayEffect(clips[index]);
    GetBgBack_AfterDelay();
}

void Sfx_Manager_KVR::PlayVoiceOver(int index) { PlayStoryLine(allVoiceOvers, index, "voice-over"); }
void Sfx_Manager_KVR::PlayObjective(int index) { PlayStoryLine(objective, index, "objective"); }

void Sfx_Manager_KVR::PlayReverseBeep() { ::Start(reversebeepSource); }
void Sfx_Manager_KVR::StopReverseBeep() { ::Stop(reversebeepSource); }

void Sfx_Manager_KVR::PlayIndicatorSound() {
    if (IndicatorSound && indicatorclip) IndicatorSound->PlayOneShot(indicatorclip);
}
void Sfx_Manager_KVR::StopIndicatorSound() { ::Stop(IndicatorSound); }

void Sfx_Manager_KVR::RainMusicPlay() { ::Start(rainSource); }
void Sfx_Manager_KVR::RainMusicStop() { ::Stop(rainSource); }
void Sfx_Manager_KVR::SnowMusicPlay() { ::Start(snowSorce); }
void Sfx_Manager_KVR::SnowMusicStop() { ::Stop(snowSorce); }

void Sfx_Manager_KVR::SeatBelt_Warning(bool on) {
    if (on)
        ::Start(seatbelt);
    else
        ::Stop(seatbelt);
}

void Sfx_Manager_KVR::MusicOn() { ::Start(bgSource); }
void Sfx_Manager_KVR::MusicOff() { ::Stop(bgSource); }

void Sfx_Manager_KVR::Control_Music(float volume) {
    if (bgSource) bgSource->volume = volume;
}
void Sfx_Manager_KVR::SetBgforFirsTime(float volume) { Control_Music(volume); }
void Sfx_Manager_KVR::SetBgforCS() { Control_Music(kStoryMusicVolume); }
void Sfx_Manager_KVR::GetBgAfterCS() { Control_Music(kAfterStoryMusicVolume); }

void Sfx_Manager_KVR::GetBgBack_AfterDelay() {
    // The wait is the same for every clip, whatever its length, and is scheduled as the clip is
    // started.
    Invoke("GetBgAfterCS", kMusicRestoreDelay, [this] { GetBgAfterCS(); });
}

void Sfx_Manager_KVR::Control_Sound(float volume) {
    AudioListener::SetVolume(volume);
    // Repeated here so that it also holds when a volume is set before Start has run.
    if (bgSource) bgSource->ignoreListenerVolume = true;
}

void Sfx_Manager_KVR::SoundOn() { AudioListener::SetPause(false); }

void Sfx_Manager_KVR::SoundOff() {
    AudioListener::SetPause(true);
    // Without this the listener's pause would silence the music too.
    if (bgSource) bgSource->ignoreListenerPause = true;
}

void Sfx_Manager_KVR::PlayTrack() {
    if (!bgSource || bgmcounter < 0 || static_cast<size_t>(bgmcounter) >= allbgm.size()) return;
    bgSource->clip = allbgm[bgmcounter];
    bgSource->Play();
}

void Sfx_Manager_KVR::rightbtnMusic() {
    if (allbgm.empty()) return;
    // With 3 tracks the counter runs 0, 1, 2 and back to 0.
    bgmcounter = bgmcounter < static_cast<int>(allbgm.size()) - 1 ? bgmcounter + 1 : 0;
    PlayTrack();
}

void Sfx_Manager_KVR::leftbtnMusic() {
    if (allbgm.empty()) return;
    // Stepping left from 0 with 3 tracks sets 3 first, so the decrement lands on 2, the last
    // track.
    if (bgmcounter < 1) bgmcounter = static_cast<int>(allbgm.size());
    bgmcounter -= 1;
    PlayTrack();
}

void Sfx_Manager_KVR::Pause_ResumePlayer() {
    // The flag records what this button last did; it is not read from the source.
    if (pause) {
        pause = false;
        ::Start(bgSource);
        if (pause_resumebtn) pause_resumebtn->sprite = resumeimg;
    } else {
        pause = true;
        ::Stop(bgSource);
        if (pause_resumebtn) pause_resumebtn->sprite = pauseimg;
    }
}
