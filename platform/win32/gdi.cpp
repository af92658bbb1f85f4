// Placeholder: filled by the issue that needs it.
#include "platform/win32/win32_gdi.h"
