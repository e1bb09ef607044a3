/*
 * Keeps the list behind Shown() in step with the component being enabled and disabled.
 */
#include "platform/minimap/MinimapMarker.h"

void MinimapMarker::OnEnable() { JoinLive(this); }

void MinimapMarker::OnDisable() { LeaveLive(this); }
