// Recorded input: what the keyboard and controllers did, frame by frame, so a
// played session can be played again through the window's own input path.
// The file is text, one change a line after a short header:
//
//   citybite-input 1
//   scene Gameplay        (optional: the launch it was recorded with)
//   level 1
//   seed 7
//   end 5400              (the frame the recording stopped at)
//   120 key W 1           (at frame 120 W went down)
//   300 axis LeftX -0.42
//
// Only changes are written; a stick moving by less than a hundredth is not a change.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/InputFrame.h"

class InputTape {
  public:
    struct Change {
        int64_t frame = 0;
        enum class Kind { Key, Pad, Axis } kind = Kind::Key;
        size_t index = 0;
        float value = 0;
    };

    std::string scene;
    std::optional<int> level;  // from 1, as --level
    std::optional<uint32_t> seed;
    int64_t endFrame = 0;
    std::vector<Change> changes;

    // Appends what changed between the two frames, at `frame`.
    void Record(int64_t frame, const InputFrame& now, const InputFrame& before);
    std::string Text() const;
    // Nothing, with `error` naming the line, when the text is not a tape.
    static std::optional<InputTape> Parse(const std::string& text, std::string& error);
};

// Plays a tape back one frame at a time.
class TapePlayer {
  public:
    explicit TapePlayer(const InputTape& tape) : tape_(tape) {}
    // The input held at `frame`, with every change up to it applied; frames come in order.
    const InputFrame& At(int64_t frame);
    bool finished(int64_t frame) const { return frame >= tape_.endFrame; }

  private:
    const InputTape& tape_;
    size_t next_ = 0;
    InputFrame held_;
};
