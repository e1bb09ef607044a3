/*
 * Passes start and target to the minimap route, and each method returns early if no route is
 * assigned.
 */
#include "delivery/MinimmapRoute_Handler.h"

#include "platform/Log.h"
#include "platform/minimap/MinimapRoute.h"

void MinimmapRoute_Handler::SetStartingPoint(GameObject* start) {
    CB_CHECK_OR_RETURN(_minimapRoute, "Minimap route handler has no route");
    _minimapRoute->SetStart(start);
}

void MinimmapRoute_Handler::DrawLineonMap(GameObject* target) {
    CB_CHECK_OR_RETURN(_minimapRoute, "Minimap route handler has no route");
    // The old route is stopped and hidden before the target changes, so calculation starts afresh
    // for the new one.
    _minimapRoute->StopAndHide();
    _minimapRoute->SetDestination(target);
    _minimapRoute->StartCalculatingAndShowing();
}

void MinimmapRoute_Handler::HideLineonMap() {
    CB_CHECK_OR_RETURN(_minimapRoute, "Minimap route handler has no route");
    _minimapRoute->StopAndHide();
}
