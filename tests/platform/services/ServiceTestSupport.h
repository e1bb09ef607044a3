// Steps the engine until outside work has come back: real threads answer in
// real time, so the frames are spaced out and the wait is bounded in seconds.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "platform/Engine.h"

inline bool StepUntil(const std::function<bool()>& condition, double wallSeconds = 5.0) {
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        Engine::Get().Step(1.0f / 60.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}
