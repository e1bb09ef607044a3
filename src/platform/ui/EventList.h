// Listeners attached to a UI element, set up in a scene, or subscribed by
// other code, called in the order they were added. A listener added while the
// list is being invoked runs from the next invocation; one removed while it
// is being invoked is not called any more, even in the invocation under way.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// Names one added listener, so it alone can be removed again.
struct ListenerId {
    uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const ListenerId&) const = default;
};

template <class... Args>
class EventList {
public:
    using Listener = std::function<void(Args...)>;

    ListenerId AddListener(Listener listener) {
        auto entry = std::make_shared<Entry>(Entry{ListenerId{nextId_++}, std::move(listener), false});
        listeners_.push_back(entry);
        return entry->id;
    }
    // False when the listener was never added here or is already gone.
    bool RemoveListener(ListenerId id) {
        for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
            if ((*it)->id == id) {
                (*it)->removed = true;
                listeners_.erase(it);
                return true;
            }
        }
        return false;
    }
    void RemoveAllListeners() {
        for (auto& entry : listeners_) entry->removed = true;
        listeners_.clear();
    }
    size_t listenerCount() const { return listeners_.size(); }
    void Invoke(Args... args) const {
        auto snapshot = listeners_;
        for (auto& entry : snapshot)
            if (!entry->removed) entry->listener(args...);
    }

private:
    struct Entry {
        ListenerId id;
        Listener listener;
        bool removed;
    };
    std::vector<std::shared_ptr<Entry>> listeners_;
    uint64_t nextId_ = 1;
};
