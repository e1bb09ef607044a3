// A fixed ring of stereo frames from one writer thread to one reader thread,
// without locks: the output thread pushes what it sent to the device, the game
// thread drains it to a file. When the reader falls behind by the whole ring,
// the newest frames are dropped and counted, never waited for.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

class CaptureRing {
  public:
    explicit CaptureRing(size_t frames);

    void Push(const float* stereo, size_t frames);  // writer thread
    // Reader thread: up to `most` frames into `out`; how many.
    size_t Pop(float* out, size_t most);
    uint64_t dropped() const { return dropped_.load(std::memory_order_relaxed); }

  private:
    std::vector<float> buffer_;  // two floats a frame
    const size_t frames_;
    std::atomic<uint64_t> written_{0};  // frames ever pushed
    std::atomic<uint64_t> read_{0};     // frames ever popped
    std::atomic<uint64_t> dropped_{0};
};
