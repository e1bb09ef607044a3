// The end of the tracking-permission request, announced once to whoever
// waits for it (the ad unit manager starts the ad network then). Nothing on
// this desktop starts the request, so the event is never raised here and no
// subscriber may depend on it.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "platform/Component.h"

// Callbacks without arguments; Subscribe returns the token Unsubscribe takes.
class AttCompletedEvent {
  public:
    int Subscribe(std::function<void()> callback);
    void Unsubscribe(int token);
    void Raise() const;
    void Clear() { callbacks_.clear(); }
    size_t subscriberCount() const { return callbacks_.size(); }

  private:
    std::vector<std::pair<int, std::function<void()>>> callbacks_;
    int nextToken_ = 1;
};

class AttPermissionRequest : public Component {
  public:
    // The longest wait for the player's answer, in seconds, where there is a prompt.
    static constexpr float TIMEOUT_LIMIT = 3.0f;

    static inline AttCompletedEvent OnAttCompleted;

    // Raises OnAttCompleted the first time only.
    void CompleteATT();

  private:
    bool _hasCompleted = false;
};
