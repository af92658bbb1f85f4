// What the line profiles and the resampling sample into: three channel
// buffers of n bytes and the picture's three planes, made in turn (channel
// 0, plane 0, channel 1, ...), all six attempted even after one fails.
#pragma once

#include <cstdint>

#include "host/types.h"
#include "platform/win32/win32.h"

namespace surface {

struct ChannelBuffers {
    REALmemoryBlock channels[3];
    REALmemoryBlock planes[3];
    BYTE *out[3];           // the channels' bytes; null for n = 0
    const BYTE *bytes[3];   // the planes' bytes
    bool made;              // all six made, with their bytes
};

ChannelBuffers MakeChannelBuffers(REALpicture picture, int32_t n);

// Releases the planes, once sampling is done.
void ReleasePlanes(ChannelBuffers *buffers);

// The channels as a width × height picture (nil if anything was not made),
// after which the channels are released.
REALpicture MergeChannels(ChannelBuffers *buffers, int32_t width, int32_t height);

}  // namespace surface
