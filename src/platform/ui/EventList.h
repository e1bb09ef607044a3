// Listeners attached to a UI element or set up in a scene, called in the
// order they were added. A listener added while the list is being invoked
// runs from the next invocation.
#pragma once

#include <functional>
#include <vector>

template <class... Args>
class EventList {
public:
    using Listener = std::function<void(Args...)>;
    void AddListener(Listener listener) { listeners_.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }
    void Invoke(Args... args) const {
        auto snapshot = listeners_;
        for (auto& listener : snapshot) listener(args...);
    }

private:
    std::vector<Listener> listeners_;
};
