// The scene's road graph, on the city object, so the minimap route and the
// traffic reach the same streets through an ordinary scene reference.
#pragma once

#include "platform/Component.h"
#include "platform/LiveList.h"
#include "platform/roads/RoadGraph.h"

class RoadNetwork : public Component, public LiveList<RoadNetwork> {
  public:
    RoadGraph graph;

    void OnEnable() override { JoinLive(this); }
    void OnDisable() override { LeaveLive(this); }
};
