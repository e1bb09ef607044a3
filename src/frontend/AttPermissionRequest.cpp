#include "frontend/AttPermissionRequest.h"

#include <algorithm>

int AttCompletedEvent::Subscribe(std::function<void()> callback) {
    int token = nextToken_++;
    callbacks_.emplace_back(token, std::move(callback));
    return token;
}

void AttCompletedEvent::Unsubscribe(int token) {
    std::erase_if(callbacks_, [token](const auto& entry) { return entry.first == token; });
}

void AttCompletedEvent::Raise() const {
    auto snapshot = callbacks_;
    for (const auto& [token, callback] : snapshot)
        if (callback) callback();
}

void AttPermissionRequest::CompleteATT() {
    if (_hasCompleted) return;
    _hasCompleted = true;
    OnAttCompleted.Raise();
}
