/*
 * Switches rig layers on and off by index, leaving them unchanged when the index is out of range.
 */
#include "platform/animation/RigBuilder.h"

#include "platform/GameObject.h"
#include "platform/Log.h"

void RigBuilder::SetLayerActive(size_t index, bool active) {
    CB_CHECK_OR_RETURN(index < layers.size(), "RigBuilder on '" + gameObject().name + "': no rig layer " +
                                                  std::to_string(index) + " of " +
                                                  std::to_string(layers.size()));
    layers[index].active = active;
}

// The range test must come first; an index past the end reads as inactive.
bool RigBuilder::layerActive(size_t index) const { return index < layers.size() && layers[index].active; }
