/*
 * Sorts the three inputs into zero, walked and raster channels, then gathers the raster channels
 * that share a picture into one read.
 */
#include "surface/cores/merge_plan.h"

namespace surface {

bool PlanMerge(PictureSize size, const MergeInput inputs[3], MergePlan *plan) {
    *plan = MergePlan{};
    if (size.width <= 0 || size.height <= 0) return false;
    for (int k = 0; k < 3; ++k) {
        const MergeInput &in = inputs[k];
        if (in.picture < 0 || !in.readable) plan->source[k] = ChannelSource::kZero;
        else if (in.size.width == size.width && in.size.height >= size.height) plan->source[k] = ChannelSource::kWalked;
        else plan->source[k] = ChannelSource::kRaster;
    }
    for (int k = 0; k < 3; ++k) {
        if (plan->source[k] != ChannelSource::kRaster) continue;
        bool seen = false;
        // Matched by picture number: one picture given for all three raster channels leaves a
        // single entry, {0, 3, {0, 1, 2}}, while three different ones fill all three entries.
        for (int i = 0; i < plan->rasterReads && !seen; ++i) {
            RasterRead &read = plan->rasters[i];
            seen = inputs[read.channel].picture == inputs[k].picture;
            if (seen) read.planes[read.count++] = k;
        }
        if (!seen) plan->rasters[plan->rasterReads++] = {k, 1, {k, 0, 0}};
    }
    return true;
}

}  // namespace surface
