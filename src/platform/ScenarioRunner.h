// Plays a ScenarioScript against the running engine. The loop that owns the
// frames calls Advance before each frame; Run is that loop for headless runs
// and tests. The first failing step ends the script with a message naming its
// line and what was seen.
#pragma once

#include <cstdint>
#include <string>

#include "platform/ScenarioScript.h"

class ScenarioRunner {
  public:
    explicit ScenarioRunner(ScenarioScript script);

    // Runs the steps that are due before the next frame. True while the script
    // wants another frame; false once it has ended, passed or failed.
    bool Advance();
    // Advances and steps frames of 1/60 s until the script ends; it fails when
    // `maxFrames` have run first or the game quits while a step still waits.
    bool Run(int64_t maxFrames);
    // The loop stopped early: the step in progress fails with `why`.
    void Abandon(const std::string& why);

    bool failed() const { return !failure_.empty(); }
    const std::string& failure() const { return failure_; }
    int64_t framesRun() const { return framesRun_; }

  private:
    enum class Outcome { Done, NeedsFrame, Failed };
    Outcome Execute(const ScenarioStep& step);
    Outcome Fail(std::string why);
    void FailCurrent(const std::string& why);

    ScenarioScript script_;
    size_t next_ = 0;
    int64_t framesInStep_ = 0;
    int64_t framesRun_ = 0;
    std::string why_;
    std::string failure_;
};
