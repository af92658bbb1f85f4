// KaprelSurface's routines, one file per family of methods, as the
// interface's tables name them. Each checks its arguments, obtains what it
// reads, works, and releases on one path.
#pragma once

#include <cstdint>

#include "host/records.h"
#include "host/types.h"
#include "surface/geometry/geometry.h"

namespace surface {

// DblPoint's class record, its properties beside it (dbl_point.cpp), for
// the interface to register.
ClassDefinition *DblPointClass();
// The two Doubles of a point; false for nil, nothing read.
bool ReadPoint(REALobject point, Point *out);

// The colour at a position (point.cpp).
RBColor GetPixel(REALpicture picture, double x, double y);

// Profiles along a segment (lines.cpp).
REALmemoryBlock GetLineMemoryBlock(REALpicture picture, int32_t plane, REALobject pt1, REALobject pt2, double scale);
REALpicture GetLinePicture(REALpicture picture, REALobject pt1, REALobject pt2, double scale);

// A rectangle resampled at a scale (region.cpp).
REALpicture GetPicture(REALpicture picture, REALobject leftTop, REALobject widthHeight, double scale);

// Planes, their merges and the channel orders (planes.cpp).
REALmemoryBlock GetPlaneMemoryBlock(REALpicture picture, int32_t plane);
REALpicture GetPlanePicture(REALpicture picture, int32_t plane, RBBooleanArg bw);
REALpicture ChangeRGBtoBGR(REALpicture picture);
REALpicture ChangeRGBOrder(REALpicture picture, int32_t r, int32_t g, int32_t b);
REALpicture MergePlaneMemoryBlock(int32_t w, int32_t h, REALmemoryBlock r, REALmemoryBlock g, REALmemoryBlock b);
REALpicture MergePlanePicture(REALpicture r, REALpicture g, REALpicture b);

// How often each value of a plane occurs within a masked area (distribution.cpp).
REALmemoryBlock GetIntensityDistribution(REALpicture picture, int32_t plane, REALpicture area);

// Masked and translucent drawing (drawing.cpp).
REALpicture DrawPictureMaskOpacity(REALpicture receiver, REALpicture source, REALpicture mask, double opacity);
REALpicture DrawPictureMask(REALpicture receiver, REALpicture source, REALpicture mask);
REALpicture DrawPictureOpacity(REALpicture receiver, REALpicture source, double opacity);

}  // namespace surface
