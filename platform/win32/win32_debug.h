// Debugger output.
#pragma once

#include "platform/win32/win32_types.h"

// Off Windows the text goes into a capture that tests read
// (platform/win32/test_controls.h).
KAPREL_WIN32_API void OutputDebugStringA(LPCSTR text);
