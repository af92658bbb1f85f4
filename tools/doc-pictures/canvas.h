// Drawing on an image of 0x00RRGGBB pixels: filling, copying, enlarging and
// the outlines the reference marks its pictures with.
#pragma once

#include <cstdint>

#include "tools/kaprel-host/image_files.h"

namespace pics {

using lang::Image;

// A width x height image of one colour.
Image Blank(int32_t width, int32_t height, uint32_t colour);
// Each pixel as a factor x factor square.
Image Enlarge(const Image &image, int32_t factor);
// Copies `part` with its left top corner at (left, top); what falls outside
// is left out.
void Paste(Image &onto, const Image &part, int32_t left, int32_t top);
void FillRect(Image &image, int32_t left, int32_t top, int32_t width, int32_t height, uint32_t colour);
// A rectangle's edges `thickness` pixels wide, drawn inside it.
void OutlineRect(Image &image, int32_t left, int32_t top, int32_t width, int32_t height,
                 int32_t thickness, uint32_t colour);
// The image turned a quarter anticlockwise: its top edge becomes the left.
Image TurnLeft(const Image &image);
// A straight line between two points, as a round brush `thickness` wide.
void DrawLine(Image &image, double x1, double y1, double x2, double y2, double thickness, uint32_t colour);

}  // namespace pics
