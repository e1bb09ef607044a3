// The services' own check of what they depend on, run before they are used:
// the remote configuration address, when one is given, is an address the
// client will ask, and the data folder (where analytics is recorded) is a
// folder it may write in. The check runs outside the frame loop (the data
// folder may sit on a slow disk) and answers in a later frame.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/services/OutsideWork.h"

enum class DependencyStatus {
    Available,
    UnavailableConfigAddress,  // the address given is not an http(s) address
    UnavailableDataFolder,     // the data folder is missing or not writable
    UnavailableOther,          // not checked (yet)
};

const char* DependencyStatusName(DependencyStatus status);

struct DependencyCheck {
    DependencyStatus status = DependencyStatus::UnavailableOther;
    // The check itself failed (the folder could not even be looked at).
    std::optional<std::string> error;
};

// What the check looks at, gathered on the main thread.
struct DependencyFacts {
    std::string configAddress;
    std::string dataFolder;
};

namespace ServiceDependencies {
using Check = std::function<DependencyCheck(const DependencyFacts&, const CancelToken&)>;

void CheckAndFix(WorkOwner owner, std::function<void(DependencyCheck)> done);
// The check on this machine (runs on a worker thread).
DependencyCheck CheckOnThisMachine(const DependencyFacts& facts, const CancelToken& token);
// Puts another check in place of this machine's (tests); null puts it back.
void Use(Check check);
}  // namespace ServiceDependencies
