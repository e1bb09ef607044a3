// The menu's settings panel: writes the first-run defaults, shows and stores
// the chosen graphics option, and toggles the effects and the music.
#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Object.h"

class Sfx_Manager_KVR;

class GameSetting_Script : public Component {
  public:
    static constexpr float kFirstMusicVolume = 0.3f;
    static constexpr float kFirstSoundVolume = 1.0f;
    static constexpr int kFirstGraphics = 1;
    static constexpr int kGraphicsOptions = 4;
    static constexpr float kToggledVolume = 0.5f;

    Ref<Sfx_Manager_KVR> _sfxManager;
    std::vector<Ref<GameObject>> graphics_glow;
    Ref<GameObject> sound_on_icon, music_on_icon;

    // The option the game is drawn at and the pause panel lights: the stored one, or the
    // first start's until the settings have been opened once and stored it.
    static int GraphicsInEffect();

    void Start() override;

    void Setting_Auto();
    void Graphics_Control(int index);
    void Soundon_off();
    void Musicon_off();

  private:
    bool sound_on = true;
    bool music_on = true;
};
