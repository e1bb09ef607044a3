/*
 * Both sides count frames with counters that only grow: their difference is the fill, and the
 * remainder by the ring size is the slot. Each side stores only its own position counter, so
 * neither needs a lock.
 */
#include "platform/audio/CaptureRing.h"

#include <algorithm>

CaptureRing::CaptureRing(size_t frames) : buffer_(2 * std::max<size_t>(frames, 1)), frames_(std::max<size_t>(frames, 1)) {}

void CaptureRing::Push(const float* stereo, size_t frames) {
    const uint64_t written = written_.load(std::memory_order_relaxed);
    const uint64_t read = read_.load(std::memory_order_acquire);
    // In a ring of 4 with 6 written and 3 read, 3 frames wait and 1 more fits, at slot 6 % 4 = 2.
    const size_t room = frames_ - static_cast<size_t>(written - read);
    const size_t taken = std::min(frames, room);
    for (size_t i = 0; i < taken; ++i) {
        const size_t at = static_cast<size_t>((written + i) % frames_);
        buffer_[2 * at] = stereo[2 * i];
        buffer_[2 * at + 1] = stereo[2 * i + 1];
    }
    // Published after the copy: the reader's acquire load then sees the samples behind the count.
    written_.store(written + taken, std::memory_order_release);
    if (taken < frames) dropped_.fetch_add(frames - taken, std::memory_order_relaxed);
}

size_t CaptureRing::Pop(float* out, size_t most) {
    const uint64_t read = read_.load(std::memory_order_relaxed);
    const uint64_t written = written_.load(std::memory_order_acquire);
    const size_t taken = std::min(most, static_cast<size_t>(written - read));
    for (size_t i = 0; i < taken; ++i) {
        const size_t at = static_cast<size_t>((read + i) % frames_);
        out[2 * i] = buffer_[2 * at];
        out[2 * i + 1] = buffer_[2 * at + 1];
    }
    // Stored last, as it hands the slots back to Push for overwriting.
    read_.store(read + taken, std::memory_order_release);
    return taken;
}
