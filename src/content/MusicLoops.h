// The music playlist: a few short pieces composed here, each a loop of whole
// bars whose notes ring over the seam into its start, so it repeats without a
// break. Track numbers past the last wrap round.
#pragma once

#include "platform/audio/Sound.h"

namespace MusicLoops {
inline constexpr int kTracks = 5;
SoundPtr Track(int index);
// How long one pass of the track lasts.
float Seconds(int index);
}  // namespace MusicLoops
