// Time-sliced routines as C++20 coroutines. A routine is a member function
// returning Routine; it waits with co_await Wait(s), WaitReal(s), NextFrame()
// or WaitUntil(pred). The scheduler (Engine) resumes it; one resume never
// allocates, because the wait state lives in the coroutine's own promise.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

enum class WaitKind : uint8_t { None, GameTime, RealTime, Frame, Until };

class Routine {
public:
    struct promise_type {
        WaitKind kind = WaitKind::None;
        int64_t resumeAt = 0;  // ticks for the time waits, frame number for NextFrame
        std::function<bool()> until;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Routine() {
        if (handle_) handle_.destroy();
    }
    Handle Release() { return std::exchange(handle_, {}); }

private:
    Handle handle_;
};

namespace routine_detail {
int64_t GameTicks();
int64_t RealTicks();
int64_t FrameCount();
int64_t SecondsToTicks(float seconds);

struct TimeWait {
    WaitKind kind;
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        auto& p = h.promise();
        p.kind = kind;
        p.resumeAt = (kind == WaitKind::GameTime ? GameTicks() : RealTicks()) + SecondsToTicks(seconds);
    }
    void await_resume() const noexcept {}
};

struct FrameWait {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().kind = WaitKind::Frame;
        h.promise().resumeAt = FrameCount() + 1;
    }
    void await_resume() const noexcept {}
};

struct UntilWait {
    std::function<bool()> predicate;
    bool await_ready() const { return predicate(); }
    void await_suspend(Routine::Handle h) {
        h.promise().kind = WaitKind::Until;
        h.promise().until = std::move(predicate);
    }
    void await_resume() const noexcept {}
};
}  // namespace routine_detail

// Scaled game time: stands still while the time scale is 0.
inline routine_detail::TimeWait Wait(float seconds) { return {WaitKind::GameTime, seconds}; }
// Real time: runs on through pauses.
inline routine_detail::TimeWait WaitReal(float seconds) { return {WaitKind::RealTime, seconds}; }
inline routine_detail::FrameWait NextFrame() { return {}; }
inline routine_detail::UntilWait WaitUntil(std::function<bool()> predicate) { return {std::move(predicate)}; }
