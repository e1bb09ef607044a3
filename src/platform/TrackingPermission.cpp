/*
 * Holds one process-wide answer, which lasts until it is set again or reset, and spells answers as
 * text.
 */
#include "platform/TrackingPermission.h"

namespace {
TrackingStatus current = TrackingStatus::NOT_DETERMINED;
}

namespace TrackingPermission {
TrackingStatus Status() { return current; }
void SetStatus(TrackingStatus status) { current = status; }
void Reset() { current = TrackingStatus::NOT_DETERMINED; }

std::string Name(TrackingStatus status) {
    switch (status) {
        case TrackingStatus::NOT_DETERMINED: return "NOT_DETERMINED";
        case TrackingStatus::RESTRICTED: return "RESTRICTED";
        case TrackingStatus::DENIED: return "DENIED";
        case TrackingStatus::AUTHORIZED: return "AUTHORIZED";
    }
    // Reached only by a number cast to the enum that matches none of its names.
    return "UNKNOWN";
}
}  // namespace TrackingPermission
