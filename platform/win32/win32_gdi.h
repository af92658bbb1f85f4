// GDI: screen and memory device contexts, bitmaps, palettes, DIB transfer.
#pragma once

#include "platform/win32/win32_types.h"
