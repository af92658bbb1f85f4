/*
 * Sets up the blocks that sampling reads and writes, and turns the written ones into a picture. A
 * failure is carried in `made` to the merge, so the caller runs the same releases either way.
 */
#include "surface/channel_buffers.h"

#include "host/services.h"
#include "surface/merge.h"
#include "surface/picture_glue.h"
#include "surface/pixel_buffers.h"

namespace surface {

ChannelBuffers MakeChannelBuffers(REALpicture picture, int32_t n) {
    ChannelBuffers b{};
    b.made = true;
    for (int32_t k = 0; k < 3; ++k) {
        b.channels[k] = host::newMemoryBlock(n);
        b.planes[k] = PlaneFromPicture(picture, k);
        b.out[k] = n > 0 ? BytesOf(b.channels[k]) : nullptr;
        b.bytes[k] = BytesOf(b.planes[k]);
        // A null `out` passes only for n = 0, where there is nothing to write; a negative n fails
        // here.
        b.made = b.made && b.channels[k] && b.bytes[k] && (b.out[k] || n == 0);
    }
    return b;
}

void ReleasePlanes(ChannelBuffers *buffers) {
    for (REALmemoryBlock &plane : buffers->planes) {
        Release(plane);
        // The `bytes` pointers are not cleared, so nothing may read through them from here on.
        plane = nullptr;
    }
}

REALpicture MergeChannels(ChannelBuffers *buffers, int32_t width, int32_t height) {
    REALmemoryBlock *c = buffers->channels;
    REALpicture result = buffers->made ? MergePlaneMemoryBlock(width, height, c[0], c[1], c[2]) : nullptr;
    for (int k = 0; k < 3; ++k) {
        Release(c[k]);
        c[k] = nullptr;
    }
    return result;
}

}  // namespace surface
