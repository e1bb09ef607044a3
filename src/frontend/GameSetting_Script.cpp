/*
 * Seeds, applies and stores the menu's settings. The first start writes the default volumes and
 * graphics once, guarded by the stored inStart value. Each start then passes the stored option to
 * Graphics_Control, which lights its glow and stores it.
 */
#include "frontend/GameSetting_Script.h"

#include "core/StoredKeys.h"
#include "frontend/Sfx_Manager_KVR.h"
#include "services/PacedInterstitial.h"

int GameSetting_Script::GraphicsInEffect() {
    // Reads without writing: with nothing stored it answers 1, and the key stays absent.
    return StoredKeys::Graphics.Exists() ? StoredKeys::Graphics.Get() : kFirstGraphics;
}

void GameSetting_Script::Start() { Setting_Auto(); }

void GameSetting_Script::Setting_Auto() {
    if (StoredKeys::inStart.Get() == 0) {
        StoredKeys::inStart.Set(1);
        StoredKeys::Music.Set(kFirstMusicVolume);
        StoredKeys::Sound.Set(kFirstSoundVolume);
        StoredKeys::Graphics.Set(kFirstGraphics);
        if (_sfxManager) _sfxManager->SetBgforFirsTime(StoredKeys::Music.Get());
    }
    Graphics_Control(StoredKeys::Graphics.Get());
}

void GameSetting_Script::Graphics_Control(int index) {
    for (const auto& glow : graphics_glow)
        if (glow) glow->SetActive(false);
    // Both upper bounds matter: a scene list of 3 glows leaves option 3 unlit instead of reading
    // past its end.
    if (index >= 0 && index < kGraphicsOptions && static_cast<size_t>(index) < graphics_glow.size() &&
        graphics_glow[index])
        graphics_glow[index]->SetActive(true);
    // Only stored: the window's renderer reads it each frame.
    StoredKeys::Graphics.Set(index);
    ShowPacedInterstitial();
}

void GameSetting_Script::Soundon_off() {
    if (_sfxManager) _sfxManager->Control_Sound(sound_on ? kToggledVolume : 0.0f);
    if (sound_on_icon) sound_on_icon->SetActive(!sound_on);
    sound_on = !sound_on;
}

void GameSetting_Script::Musicon_off() {
    if (_sfxManager) _sfxManager->Control_Music(music_on ? kToggledVolume : 0.0f);
    if (music_on_icon) music_on_icon->SetActive(!music_on);
    music_on = !music_on;
}
