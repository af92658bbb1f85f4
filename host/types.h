// The host's values as a plug-in sees them: opaque object references and the
// few records the services take by address.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/win32/win32.h"

struct REALstringOpaque;
struct REALpictureOpaque;
struct REALmemoryBlockOpaque;
struct REALmovieOpaque;
struct REALmoviePlayerOpaque;
struct REALfolderItemOpaque;
struct REALobjectOpaque;

typedef REALstringOpaque *REALstring;
typedef REALpictureOpaque *REALpicture;
typedef REALmemoryBlockOpaque *REALmemoryBlock;
typedef REALmovieOpaque *REALmovie;
typedef REALmoviePlayerOpaque *REALmoviePlayer;
typedef REALfolderItemOpaque *REALfolderItem;
typedef REALobjectOpaque *REALobject;  // an instance of a plug-in class

// QuickTime handles as the host hands them out.
struct QTMovieOpaque;
struct QTMovieControllerOpaque;
typedef QTMovieOpaque *QTMovie;
typedef QTMovieControllerOpaque *QTMovieController;

typedef int32_t RBInteger;
typedef int32_t RBBooleanArg;      // only the low byte counts
typedef unsigned char RBBoolean;   // as a result
typedef uint32_t RBColor;          // 0x00RRGGBB

struct Rect16 {
    int16_t top, left, bottom, right;
};

struct PictureDescription {
    int32_t hostWord0, hostWord1;
    int32_t width, height;
};

// The part of a String that a plug-in reads directly.
struct StringLayout {
    intptr_t hostWord0;
    unsigned char *buffer;  // buffer[1] starts the text
    intptr_t hostWord2;
    int32_t length;         // bytes
};

#if UINTPTR_MAX == UINT64_MAX
static_assert(sizeof(StringLayout) == 32, "a String is 32 bytes");
static_assert(offsetof(StringLayout, buffer) == 8, "its buffer at 8");
static_assert(offsetof(StringLayout, length) == 24, "its length at 24");
#elif UINTPTR_MAX == UINT32_MAX
static_assert(sizeof(StringLayout) == 16, "a String is four words");
static_assert(offsetof(StringLayout, buffer) == 4, "its buffer in word 1");
static_assert(offsetof(StringLayout, length) == 12, "its length in word 3");
#else
#error "a host of 32-bit or 64-bit addresses"
#endif
static_assert(sizeof(Rect16) == 8, "Rect16 is 8 bytes");
static_assert(sizeof(PictureDescription) == 16, "PictureDescription is 16 bytes");
static_assert(offsetof(PictureDescription, width) == 8, "width at 8");
static_assert(offsetof(PictureDescription, height) == 12, "height at 12");
