// A rectangular city of blocksX x blocksZ blocks: junctions at every block
// corner, two-way streets along every block edge. Content and tests both
// build their streets from it.
#pragma once

#include "platform/Math.h"
#include "platform/roads/RoadGraph.h"

struct StreetGrid {
    int blocksX = 3;
    int blocksZ = 3;
    float blockSize = 40;
    Vec3 origin{0, 0, 0};  // the junction at column 0, row 0; columns run along +x, rows along +z

    // Nodes are numbered row by row, so NodeAt holds for the graph this returns.
    RoadGraph Build() const;
    int NodeAt(int column, int row) const { return row * (blocksX + 1) + column; }
    Vec3 JunctionPosition(int column, int row) const {
        return origin + Vec3(column * blockSize, 0, row * blockSize);
    }
};
