// The end of the tracking-permission request, announced once to whoever
// waits for it (the ad unit manager starts the ad network then). Nothing on
// this desktop starts the request, so the event is never raised here and no
// subscriber may depend on it.
#pragma once

#include "platform/Component.h"
#include "platform/ui/EventList.h"

class AttPermissionRequest : public Component {
  public:
    // The longest wait for the player's answer, in seconds, where there is a prompt.
    static constexpr float TIMEOUT_LIMIT = 3.0f;

    // Subscribe with AddListener, unsubscribe with RemoveListener.
    static inline EventList<> OnAttCompleted;

    // Raises OnAttCompleted the first time only.
    void CompleteATT();

  private:
    bool _hasCompleted = false;
};
