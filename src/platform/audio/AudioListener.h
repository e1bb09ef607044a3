// The one ear of the game: an overall volume and a pause for every source.
// Both outlive scene loads, as a sound setting chosen in the menu must; only
// Engine::Reset puts them back to full volume, unpaused.
#pragma once

class AudioListener {
  public:
    static float volume();
    static void SetVolume(float volume);  // clamped to 0..1
    static bool pause();
    static void SetPause(bool paused);
    static void Reset();
};
