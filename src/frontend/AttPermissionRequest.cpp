/*
 * Announces completion once per component, setting the flag before subscribers run.
 */
#include "frontend/AttPermissionRequest.h"

void AttPermissionRequest::CompleteATT() {
    if (_hasCompleted) return;
    _hasCompleted = true;
    OnAttCompleted.Invoke();
}
