/*
 * Runs each piece of work on its own thread and brings the results back through a queue that
 * BeforeUpdate empties on the main thread. The mutex guards the queue and the running count; the
 * worker list needs no lock because only the main thread touches it.
 */
#include "platform/services/OutsideWork.h"

#include "platform/Engine.h"

OutsideWork::OutsideWork() { Engine::Get().AddSystem(this); }

OutsideWork::~OutsideWork() { CancelAll(); }

OutsideWork& OutsideWork::Get() {
    static OutsideWork work;
    return work;
}

void OutsideWork::StartThread(std::function<Completion(const CancelToken&)> body) {
    JoinFinished();
    Worker worker;
    worker.finished = std::make_shared<std::atomic<bool>>(false);
    {
        // Counted before the thread exists, so a quick worker cannot lower running_ before it was
        // raised.
        std::lock_guard lock(mutex_);
        ++running_;
    }
    worker.thread = std::thread([this, body = std::move(body), token = worker.token,
                                 finished = worker.finished]() mutable {
        Completion completion = body(token);
        {
            // One lock covers both changes, so pending() cannot miss work between running and
            // ready.
            std::lock_guard lock(mutex_);
            --running_;
            // A cancelled piece of work has nobody left to tell.
            if (!token.cancelled()) ready_.push_back(std::move(completion));
        }
        finished->store(true);
    });
    workers_.push_back(std::move(worker));
}

void OutsideWork::Post(WorkOwner owner, std::function<void()> done) {
    std::lock_guard lock(mutex_);
    ready_.push_back(Completion{owner, std::move(done)});
}

void OutsideWork::BeforeUpdate(float) {
    std::vector<Completion> batch;
    {
        // The lock is released before delivering, because a delivery may call Post, which takes it
        // again.
        std::lock_guard lock(mutex_);
        batch.swap(ready_);
    }
    // What these deliveries post goes to the next frame.
    for (auto& completion : batch)
        if (completion.owner.alive()) completion.deliver();
    JoinFinished();
}

void OutsideWork::JoinFinished() {
    for (auto it = workers_.begin(); it != workers_.end();) {
        if (it->finished->load()) {
            it->thread.join();
            it = workers_.erase(it);
        } else {
            ++it;
        }
    }
}

void OutsideWork::CancelAll() {
    // All are told to stop before the first wait, so they wind down side by side.
    for (auto& worker : workers_) worker.token.Cancel();
    for (auto& worker : workers_) worker.thread.join();
    workers_.clear();
    // Cleared after the joins, since a worker already past its cancel check can still queue a
    // result.
    std::lock_guard lock(mutex_);
    ready_.clear();
}

size_t OutsideWork::pending() const {
    std::lock_guard lock(mutex_);
    return running_ + ready_.size();
}
