#include "surface/planes.h"

#include "surface/picture_glue.h"
#include "surface/pixel_buffers.h"
#include "surface/read_back.h"

namespace surface {

// p.kpl_GetPlaneMemoryBlock(Plane) -> the plane's bytes, top row first, in a block of stride × height bytes.
// nil for a Plane other than 0, 1, 2 (nothing drawn) and for nil.
REALmemoryBlock GetPlaneMemoryBlock(REALpicture picture, int32_t plane) {
    if (plane < 0 || plane > 2) return nullptr;
    return PlaneFromPicture(picture, plane);
}

// p.kpl_GetPlanePicture(Plane, BW) -> that channel alone, or with BW grey from it.
// nil for a Plane other than 0, 1, 2, for nil and when the picture cannot be converted or made.
REALpicture GetPlanePicture(REALpicture picture, int32_t plane, RBBooleanArg bw) {
    if (plane < 0 || plane > 2) return nullptr;
    ReadBack read;
    if (!ReadPicture(picture, nullptr, &read)) return nullptr;

    bool grey = (bw & 0xFF) != 0;
    PlaneView sources[3] = {};
    for (int32_t k = 0; k < 3; ++k)
        if (grey || k == plane) sources[k] = PlaneOf(read, plane);
    HGLOBAL dib = DIBFromViews(sources, read.box.width, read.box.height);
    ReleaseReadBack(&read);
    return PictureOrFree(dib);
}

}  // namespace surface
