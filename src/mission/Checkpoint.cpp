/*
 * Logs each entry and calls CheckpointActivated if one is set.
 */
#include "mission/Checkpoint.h"

#include "platform/Log.h"

void Checkpoint::OnTriggerEnter(Collider&) {
    Log::Info("Activate");
    if (CheckpointActivated) CheckpointActivated();
}
