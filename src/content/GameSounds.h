// The sound of every clip the game declares, made here in code: engines,
// horns, the siren, chimes, the phone, cash, doors, weather, stings, the
// music loops and the voice lines. Installed as the clips' sound maker where
// sound is heard; headless runs never make any.
#pragma once

#include <string>

#include "platform/audio/Sound.h"

namespace GameSounds {
// The sound for a clip name as declared with `lengthSeconds`: one-shots come
// out exactly that long, loops loop at that length (the music loops and voice
// lines have their own). Null, with a warning, for a name the game does not use.
SoundPtr Make(const std::string& name, float lengthSeconds);
}  // namespace GameSounds
