// Work done outside the frame loop (network requests, slow disk) and the way
// its results come back: always on the main thread, at the start of a later
// frame than the one that asked, and only while the object that asked still
// lives. Worker threads never log and never touch game state; they hand a
// result over and end. Engine::Reset and quit cancel every piece of work,
// wait for its thread and drop what has not been delivered.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/EngineSystem.h"
#include "platform/Object.h"

// Read by a worker to stop early; set by the main thread.
class CancelToken {
public:
    CancelToken() : flag_(std::make_shared<std::atomic<bool>>(false)) {}
    bool cancelled() const { return flag_->load(std::memory_order_relaxed); }
    void Cancel() const { flag_->store(true, std::memory_order_relaxed); }

private:
    std::shared_ptr<std::atomic<bool>> flag_;
};

// Who is waiting for a result: an engine object (gone once destroyed) or
// anything else held by a shared_ptr (gone once released).
class WorkOwner {
public:
    template <class T>
        requires std::is_base_of_v<Object, T>
    WorkOwner(T* object) : ref_(object) {}
    template <class T>
        requires std::is_base_of_v<Object, T>
    WorkOwner(T& object) : ref_(&object) {}
    template <class T>
    WorkOwner(const std::shared_ptr<T>& holder) : weak_(holder), byPointer_(true) {}
    // An object whose destroy is asked for is gone already: it goes at the end of this frame.
    bool alive() const { return byPointer_ ? !weak_.expired() : ref_ && !ref_->destroyRequested(); }

private:
    Ref<Object> ref_;
    std::weak_ptr<void> weak_;
    bool byPointer_ = false;
};

class OutsideWork : public EngineSystem {
public:
    static OutsideWork& Get();

    // Runs `work` on a thread of its own; `done` receives its result on the
    // main thread. `work` must not throw, log or touch game state.
    template <class R>
    void Start(WorkOwner owner, std::function<R(const CancelToken&)> work, std::function<void(R)> done) {
        StartThread([owner, work = std::move(work), done = std::move(done)](const CancelToken& token) mutable {
            auto result = std::make_shared<R>(work(token));
            return Completion{owner, [done = std::move(done), result]() mutable { done(std::move(*result)); }};
        });
    }
    // Hands `done` to the main thread for a later frame, with no thread involved.
    void Post(WorkOwner owner, std::function<void()> done);

    // Cancels every piece of work, waits for the threads, drops every result.
    void CancelAll();
    // Work started and not delivered (or dropped) yet.
    size_t pending() const;

    void BeforeUpdate(float dt) override;
    void EngineReset() override { CancelAll(); }
    void AppQuitting() override { CancelAll(); }

private:
    struct Completion {
        WorkOwner owner;
        std::function<void()> deliver;
    };
    struct Worker {
        std::thread thread;
        CancelToken token;
        std::shared_ptr<std::atomic<bool>> finished;
    };

    OutsideWork();
    ~OutsideWork() override;
    void StartThread(std::function<Completion(const CancelToken&)> body);
    void JoinFinished();

    mutable std::mutex mutex_;
    std::vector<Completion> ready_;  // guarded by mutex_
    std::vector<Worker> workers_;    // main thread only
    size_t running_ = 0;             // guarded by mutex_
};
