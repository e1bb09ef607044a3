// A piece of start-up work others can wait on: it runs, then ends, normally
// or with an error. Waiters look at it from routines on the main thread.
#pragma once

#include <memory>
#include <string>

class ServiceTask {
public:
    static std::shared_ptr<ServiceTask> Started() { return std::make_shared<ServiceTask>(); }
    static std::shared_ptr<ServiceTask> AlreadyEnded() {
        auto task = Started();
        task->End();
        return task;
    }

    bool ended() const { return ended_; }
    bool failed() const { return failed_; }
    const std::string& error() const { return error_; }
    void End() { ended_ = true; }
    void Fail(std::string error) {
        ended_ = failed_ = true;
        error_ = std::move(error);
    }

private:
    bool ended_ = false;
    bool failed_ = false;
    std::string error_;
};
