// The Win32 that the libraries and the stand-ins are written against: the
// real one on Windows, elsewhere the project's own subset with the same names
// and meanings (only what is used exists).
#pragma once

#ifdef _WIN32
#include <windows.h>
#else
#include "platform/win32/win32_types.h"
#include "platform/win32/win32_module.h"
#include "platform/win32/win32_memory.h"
#include "platform/win32/win32_gdi.h"
#include "platform/win32/win32_debug.h"
#endif
