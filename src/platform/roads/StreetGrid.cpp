/*
 * Builds the graph in two passes, junctions first and streets after, because a street can only
 * join nodes that exist.
 */
#include "platform/roads/StreetGrid.h"

#include "platform/Log.h"

RoadGraph StreetGrid::Build() const {
    RoadGraph graph;
    CB_CHECK_OR_RETURN(blocksX > 0 && blocksZ > 0 && blockSize > 0,
                       "Street grid needs at least one block of positive size; built no streets", graph);
    // This order must match NodeAt, which works out ids without looking them up.
    for (int row = 0; row <= blocksZ; ++row)
        for (int column = 0; column <= blocksX; ++column) graph.AddNode(JunctionPosition(column, row));
    for (int row = 0; row <= blocksZ; ++row)
        for (int column = 0; column <= blocksX; ++column) {
            // Each junction adds only its streets towards +x and +z, so no edge is built twice; 3
            // x 3 blocks give 16 junctions, 24 streets and 48 lanes.
            if (column < blocksX) graph.AddStreet(NodeAt(column, row), NodeAt(column + 1, row));
            if (row < blocksZ) graph.AddStreet(NodeAt(column, row), NodeAt(column, row + 1));
        }
    return graph;
}
