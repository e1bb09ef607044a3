// The one ear of the game: an overall volume and a pause for every source.
// Both outlive scene loads, as a sound setting chosen in the menu must; only
// Engine::Reset puts them back to full volume, unpaused, at the origin.
#pragma once

#include "platform/Math.h"

class AudioListener {
  public:
    static float volume();
    static void SetVolume(float volume);  // clamped to 0..1
    static bool pause();
    static void SetPause(bool paused);
    // Where the ear is and which way is its right hand, for sources placed in
    // the world. At the origin facing +z until someone places it.
    static void SetPose(const Vec3& position, const Vec3& right);
    static void Reset();
};
