// The outside services' objects that live for the whole run: the start-up
// check, the analytics wrapper, the remote configuration table and the
// interstitial pacing. Made once, before the first scene, and kept across
// scene loads; a second call leaves the first set alone.
#pragma once

class GameObject;

namespace RemoteServices {
GameObject& Create();
// Forgets the single instances and every listener of the services' static
// announcements (a new run in the same process).
void ResetStatics();
}  // namespace RemoteServices
