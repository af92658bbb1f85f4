// Pictures and memory blocks of the stand-in host, for tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rbhost {

// The most pixels a Picture has (8192 x 8192): the host builds none larger,
// for a library or for the program, and gives nil instead.
constexpr int64_t kMostPicturePixels = 64 * 1024 * 1024;

// A Picture of 24-bit pixels, 0x00RRGGBB, row by row from the top; pixels not
// given are black. Sizes below 0 count as 0. Nil beyond kMostPicturePixels.
void *NewPicture(int32_t width, int32_t height, const std::vector<uint32_t> &pixels = {});
int32_t PictureWidth(const void *picture);
int32_t PictureHeight(const void *picture);
std::vector<uint32_t> PicturePixels(const void *picture);  // empty for anything not a live Picture
int PictureLockCount(const void *picture);  // open "lockPictureDescription"s
// Gives a picture a new size and pixels (as NewPicture's), as the host's
// program may between calls; false while its description is locked, beyond
// kMostPicturePixels, or for anything not a live Picture.
bool ChangePicture(void *picture, int32_t width, int32_t height, const std::vector<uint32_t> &pixels = {});
// One pixel, read or set in place; 0 and nothing set outside the picture.
uint32_t PicturePixel(const void *picture, int32_t x, int32_t y);
void SetPicturePixel(void *picture, int32_t x, int32_t y, uint32_t color);

// A MemoryBlock holding the bytes given.
void *NewMemoryBlock(const std::string &bytes);
std::string MemoryBlockBytes(const void *block);

#ifndef _WIN32
// Puts the project's Win32's live global blocks, GDI objects and device
// contexts into every snapshot, from the host's first service on. (Windows
// cannot tell them: see tests/support/import_hooks.h.)
void CountPlatformObjects();
#endif

}  // namespace rbhost
