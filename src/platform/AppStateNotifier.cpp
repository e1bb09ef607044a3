/*
 * Keeps one list of listeners in a single engine system, which registers itself with the engine
 * when first used. Subscribe adds an entry under a fresh id, and a pause event drops entries with
 * dead owners and calls the others.
 */
#include "platform/AppStateNotifier.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/EngineSystem.h"

namespace {
struct Entry {
    uint64_t id;
    Ref<Object> owner;
    AppStateNotifier::Listener listener;
};

class Notifier : public EngineSystem {
  public:
    Notifier() { Engine::Get().AddSystem(this); }

    void AppPaused(bool paused) override {
        const AppState state = paused ? AppState::Background : AppState::Foreground;
        std::erase_if(entries, [](const Entry& e) { return !e.owner; });
        // Iterates over a copy, because a listener may subscribe or unsubscribe and so change the
        // list under the loop.
        auto snapshot = entries;
        // Owner and id are tested again before each call, since an earlier listener may have ended
        // either.
        for (const Entry& e : snapshot)
            if (e.owner && Listening(e.id)) e.listener(state);
    }
    // nextId is not rewound, so an id from before the reset cannot remove a newer entry.
    void EngineReset() override { entries.clear(); }

    bool Listening(uint64_t id) const {
        return std::any_of(entries.begin(), entries.end(), [id](const Entry& e) { return e.id == id; });
    }

    std::vector<Entry> entries;
    uint64_t nextId = 1;
};

Notifier& TheNotifier() {
    static Notifier notifier;
    return notifier;
}
}  // namespace

const char* AppStateName(AppState state) { return state == AppState::Background ? "Background" : "Foreground"; }

uint64_t AppStateNotifier::Subscribe(Ref<Object> owner, Listener listener) {
    Notifier& n = TheNotifier();
    const uint64_t id = n.nextId++;
    n.entries.push_back({id, owner, std::move(listener)});
    return id;
}

void AppStateNotifier::Unsubscribe(uint64_t id) {
    std::erase_if(TheNotifier().entries, [id](const Entry& e) { return e.id == id; });
}

size_t AppStateNotifier::listenerCount() {
    Notifier& n = TheNotifier();
    // Entries of dead owners stay until the next pause event, so they are left out here.
    return static_cast<size_t>(std::count_if(n.entries.begin(), n.entries.end(), [](const Entry& e) { return e.owner; }));
}
