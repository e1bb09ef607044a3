/*
 * Keeps named flags and an ordered history of played states, turning empty names away before
 * anything is recorded.
 */
#include "platform/animation/Animator.h"

#include "platform/GameObject.h"
#include "platform/Log.h"

void Animator::SetBool(const std::string& name, bool value) {
    CB_CHECK_OR_RETURN(!name.empty(), "Animator on '" + gameObject().name + "': parameter without a name");
    bools_[name] = value;
}

// Uses find rather than indexing, so asking about an unknown name adds no entry.
bool Animator::GetBool(const std::string& name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

void Animator::Play(const std::string& stateName) {
    CB_CHECK_OR_RETURN(!stateName.empty(), "Animator on '" + gameObject().name + "': state without a name");
    currentState_ = stateName;
    playedStates_.push_back(stateName);
}
