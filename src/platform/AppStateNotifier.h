// Tells listeners when the app moves to the background or comes back to the
// foreground, the way a phone's ad library hears it: fed by the engine's own
// background and foreground events, after the components have heard them.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/Object.h"

enum class AppState { Background, Foreground };

const char* AppStateName(AppState state);

class AppStateNotifier {
  public:
    using Listener = std::function<void(AppState)>;
    // The listener is heard while `owner` lives; the returned id removes it.
    static uint64_t Subscribe(Ref<Object> owner, Listener listener);
    static void Unsubscribe(uint64_t id);
    static size_t listenerCount();
};
