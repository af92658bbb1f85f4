// Test helpers for pictures, DIBs and the platform under them: pictures made
// from pixels and read back, the pixels of a packed DIB, and the platform's
// failure points for allocation sweeps.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win32/win32.h"
#include "platform/win32/test_controls.h"
#include "tests/support/harness.h"
#include "tests/support/import_hooks.h"
#include "tests/support/sweep.h"

namespace kt {

// Puts the platform's live objects into every snapshot (natively
// rbhost::CountPlatformObjects, under Windows CountHookedObjects). Every
// HostTest does so before its baseline.
void CountPlatformObjects();

// width × height pixels of one colour (0x00RRGGBB).
std::vector<uint32_t> Fill(int32_t width, int32_t height, uint32_t colour);

// A Picture of these pixels (0x00RRGGBB, top row first), owned by the test.
Owned MakePicture(int32_t width, int32_t height, const std::vector<uint32_t> &pixels);
std::vector<uint32_t> PicturePixels(const void *picture);

// A 40-byte header, BI_RGB, one plane, every other field 0.
BITMAPINFOHEADER InfoHeader(LONG width, LONG height, WORD bitCount);

// A packed DIB of 24 bits per pixel, bottom-up, 40-byte header, in a new
// movable global block; `extraColours` table entries sit between header and rows.
HGLOBAL MakeDIB24(int32_t width, int32_t height, const std::vector<uint32_t> &pixels, uint32_t extraColours = 0);
// The header of a packed DIB, and its bytes from the first pixel row to the block's end.
BITMAPINFOHEADER DIBHeader(HGLOBAL dib);
std::vector<uint8_t> DIBRows(HGLOBAL dib);
// The pixels of a 24-bit packed DIB, top row first; empty for any other DIB.
std::vector<uint32_t> DIBPixels(HGLOBAL dib);

// The bits of a bitmap read at 24 bits per pixel, top row first.
std::vector<uint32_t> BitmapPixels(HBITMAP bitmap);
// A bitmap compatible with the screen holding these pixels.
HBITMAP MakeBitmap(int32_t width, int32_t height, const std::vector<uint32_t> &pixels);

// Pixels as text, for messages.
std::string PixelText(const std::vector<uint32_t> &pixels);

// A call of Win32 as a failure point: natively any call of the project's
// subset, under Windows one of KaprelSurface's (tests/support/import_hooks.h).
// Every call that makes something or can fail on its own (GlobalAlloc,
// GlobalReAlloc, GlobalLock, GetDC, CreateCompatibleDC,
// CreateCompatibleBitmap, CreateDIBitmap, CreateDIBSection, BitBlt, PatBlt,
// GdiFlush, GetDIBits) is among FailurePoints() wherever these helpers are
// linked.
FailurePoint Win32Point(const std::string &function);

// Sets the screen's depth for one scope.
class ScreenDepth {
public:
    explicit ScreenDepth(int bits) : previous_(KaprelScreenBitsPerPixel()) {
        EXPECT_TRUE(KaprelSetScreenBitsPerPixel(bits)) << "no screen of " << bits << " bits";
    }
    ~ScreenDepth() { KaprelSetScreenBitsPerPixel(previous_); }
    ScreenDepth(const ScreenDepth &) = delete;
    ScreenDepth &operator=(const ScreenDepth &) = delete;

private:
    int previous_;
};

}  // namespace kt
