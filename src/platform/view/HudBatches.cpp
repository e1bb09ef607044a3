/*
 * Walks the triangles once, run by run, and either joins a run to the last batch or starts a new
 * one, so order is kept.
 */
#include "platform/view/HudBatches.h"

#include <algorithm>

std::vector<HudBatch> PlanHudBatches(const std::vector<HudTriangle>& triangles, float pixelsWorthADraw) {
    std::vector<HudBatch> batches;
    float batchArea = 0;
    for (size_t i = 0; i < triangles.size();) {
        // The next run of one kind.
        const HudFill fill = triangles[i].fill;
        size_t end = i;
        float area = 0;
        for (; end < triangles.size() && triangles[end].fill == fill; ++end) area += triangles[end].area;

        if (!batches.empty()) {
            HudBatch& batch = batches.back();
            const HudFill merged = std::max(batch.fill, fill);
            // Counts only pixels that would be drawn a dearer way than now. With a limit of 3000,
            // a 1000-pixel Opaque batch meeting a 500-pixel Textured run costs 1000, so they merge
            // into a Textured batch of 1500.
            const float dearer = (fill < merged ? area : 0) + (batch.fill < merged ? batchArea : 0);
            if (dearer < pixelsWorthADraw) {
                batch.fill = merged;
                batch.count += end - i;
                batchArea += area;
                i = end;
                continue;
            }
        }
        batches.push_back({fill, i, end - i});
        batchArea = area;
        i = end;
    }
    return batches;
}
