// Reading and writing RIFF WAVE files of 16-bit PCM. Reading takes one or two
// channels (two are mixed down to one) and refuses anything else with the
// reason. Writing streams stereo frames to disk and fills in the sizes when
// closed, so a long capture needs no memory.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "platform/audio/Sound.h"

namespace WavFile {
// Nothing, with `error` set, for a missing, short or unsupported file.
std::optional<Sound> Read(const std::string& path, std::string& error);
}  // namespace WavFile

class WavWriter {
  public:
    WavWriter() = default;
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    // False when the file cannot be created.
    bool Open(const std::string& path, int sampleRate);
    // Interleaved stereo floats, clamped to -1..1.
    void Write(const float* stereo, size_t frames);
    // Finishes the header; false when the disk refused a write on the way.
    bool Close();
    bool isOpen() const { return file_ != nullptr; }
    uint64_t framesWritten() const { return frames_; }

  private:
    FILE* file_ = nullptr;
    int rate_ = 0;
    uint64_t frames_ = 0;
    bool failed_ = false;
};
