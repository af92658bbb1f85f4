// Controls of the Win32 subset for tests (non-Windows builds only): counts of
// what is live, planned failures, a settable screen, captured debug output.
#pragma once

#ifndef _WIN32
#include "platform/win32/controls_memory_gdi.h"
#include "platform/win32/controls_module_debug.h"
#endif
