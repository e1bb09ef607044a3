// The platform's answer to "may this app track the player across apps". On
// this desktop there is no such prompt, so it always reads NOT_DETERMINED
// unless a test sets another answer.
#pragma once

#include <string>

enum class TrackingStatus { NOT_DETERMINED = 0, RESTRICTED = 1, DENIED = 2, AUTHORIZED = 3 };

namespace TrackingPermission {
TrackingStatus Status();
void SetStatus(TrackingStatus status);
void Reset();
std::string Name(TrackingStatus status);
}  // namespace TrackingPermission
