// A character's animation controller, reduced to what the game drives: bool
// parameters and "play this state now". Headless, it remembers every state it
// was told to play so a test can follow the character's moves.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/Component.h"

class Animator : public Component {
  public:
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;  // false for a parameter never set
    void Play(const std::string& stateName);

    const std::string& currentState() const { return currentState_; }
    const std::vector<std::string>& playedStates() const { return playedStates_; }

  private:
    std::map<std::string, bool> bools_;
    std::string currentState_;
    std::vector<std::string> playedStates_;
};
