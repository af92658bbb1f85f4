// GDI: screen and memory device contexts, bitmaps, palettes, DIB transfer.
#pragma once

#include "platform/win32/win32_types.h"

typedef struct tagRECT {
    LONG left, top, right, bottom;
} RECT;

typedef struct tagBITMAP {
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    LPVOID bmBits;
} BITMAP;

typedef struct tagBITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight;
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
} BITMAPINFOHEADER;

typedef struct tagBITMAPCOREHEADER {
    DWORD bcSize;
    WORD bcWidth;
    WORD bcHeight;
    WORD bcPlanes;
    WORD bcBitCount;
} BITMAPCOREHEADER;

typedef struct tagRGBQUAD {
    BYTE rgbBlue, rgbGreen, rgbRed, rgbReserved;
} RGBQUAD;

typedef struct tagRGBTRIPLE {
    BYTE rgbtBlue, rgbtGreen, rgbtRed;
} RGBTRIPLE;

typedef struct tagBITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
} BITMAPINFO;

static_assert(sizeof(BITMAPINFOHEADER) == 40, "BITMAPINFOHEADER is 40 bytes");
static_assert(sizeof(BITMAPCOREHEADER) == 12, "BITMAPCOREHEADER is 12 bytes");

#define BI_RGB 0
#define DIB_RGB_COLORS 0
#define CBM_INIT 0x04
#define SRCCOPY 0x00CC0020
#define BLACKNESS 0x00000042
#define WHITENESS 0x00FF0062
#define DEFAULT_PALETTE 15
#define HORZRES 8
#define VERTRES 10
#define BITSPIXEL 12
#define PLANES 14
#define GDI_ERROR 0xFFFFFFFF

// Device contexts. Only the screen (no window) has a context to get.
KAPREL_WIN32_API HDC GetDC(HWND window);
KAPREL_WIN32_API int ReleaseDC(HWND window, HDC dc);
KAPREL_WIN32_API HDC CreateCompatibleDC(HDC dc);
KAPREL_WIN32_API BOOL DeleteDC(HDC dc);
KAPREL_WIN32_API int GetDeviceCaps(HDC dc, int index);

// Objects.
KAPREL_WIN32_API HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
KAPREL_WIN32_API HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER *header, DWORD init, LPCVOID bits,
                                        const BITMAPINFO *info, UINT usage);
// A bitmap whose rows, laid out as the header says (24 or 32 bits, BI_RGB),
// the caller reads and writes at *bits. What a new one holds is not promised.
KAPREL_WIN32_API HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO *info, UINT usage, void **bits, HANDLE section,
                                          DWORD offset);
KAPREL_WIN32_API HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
KAPREL_WIN32_API BOOL DeleteObject(HGDIOBJ object);
KAPREL_WIN32_API int GetObjectA(HANDLE object, int size, LPVOID buffer);
#define GetObject GetObjectA
KAPREL_WIN32_API HGDIOBJ GetStockObject(int index);
KAPREL_WIN32_API HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL forceBackground);
KAPREL_WIN32_API UINT RealizePalette(HDC dc);

// Pixels.
KAPREL_WIN32_API BOOL BitBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX,
                             int sourceY, DWORD rop);
// Fills the rectangle with black or white (BLACKNESS, WHITENESS).
KAPREL_WIN32_API BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop);
// Completes drawing that is still queued, before a section's rows are read.
KAPREL_WIN32_API BOOL GdiFlush(void);
KAPREL_WIN32_API int GetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, LPVOID bits, BITMAPINFO *info,
                               UINT usage);
KAPREL_WIN32_API int StretchDIBits(HDC dc, int x, int y, int width, int height, int sourceX, int sourceY,
                                   int sourceWidth, int sourceHeight, const void *bits, const BITMAPINFO *info,
                                   UINT usage, DWORD rop);
