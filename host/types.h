// The host's values as a plug-in sees them: opaque object references and the
// few records the services take by address.
#pragma once

#include <cstddef>
#include <cstdint>

#include "contracts/host_records.h"
#include "contracts/quicktime_dispatch.h"  // the QuickTime handles the host hands out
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

KAPREL_RECORD_AGREES(Rect16, Rect16);
KAPREL_FIELD_AGREES(Rect16, top, RectTop);
KAPREL_FIELD_AGREES(Rect16, left, RectLeft);
KAPREL_FIELD_AGREES(Rect16, bottom, RectBottom);
KAPREL_FIELD_AGREES(Rect16, right, RectRight);
KAPREL_RECORD_AGREES(PictureDescription, PictureDescription);
KAPREL_FIELD_AGREES(PictureDescription, hostWord0, PictureHostWord0);
KAPREL_FIELD_AGREES(PictureDescription, hostWord1, PictureHostWord1);
KAPREL_FIELD_AGREES(PictureDescription, width, PictureWidth);
KAPREL_FIELD_AGREES(PictureDescription, height, PictureHeight);
KAPREL_RECORD_AGREES(StringLayout, String);
KAPREL_FIELD_AGREES(StringLayout, hostWord0, StringHostWord0);
KAPREL_FIELD_AGREES(StringLayout, buffer, StringBuffer);
KAPREL_FIELD_AGREES(StringLayout, hostWord2, StringHostWord2);
KAPREL_FIELD_AGREES(StringLayout, length, StringLength);
