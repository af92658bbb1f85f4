/*
 * Wraps the host's picture and memory block calls so that nil gives an empty result or does
 * nothing, and settles who frees a DIB.
 */
#include "surface/picture_glue.h"

#include "host/services.h"
#include "surface/pixel_buffers.h"

namespace surface {

PictureSize SizeOf(REALpicture picture) {
    if (!picture) return {0, 0};
    PictureDescription description{};  // a host without the service leaves 0 × 0
    host::lockPictureDescription(picture, &description);
    host::unlockPictureDescription(picture);
    return {description.width, description.height};
}

BYTE *BytesOf(REALmemoryBlock block) {
    return block ? static_cast<BYTE *>(host::memoryBlockGetPtr(block)) : nullptr;
}

void Release(REALmemoryBlock block) {
    if (block) host::REALUnlockObject(block);
}

REALpicture PictureOrFree(HGLOBAL dib) {
    REALpicture picture = PictureFromDIB(dib);
    // Once a picture is made the host owns the DIB, so it is freed here only on failure.
    if (!picture && dib) GlobalFree(dib);
    return picture;
}

}  // namespace surface
