// Global memory: movable blocks with a lock count.
#pragma once

#include "platform/win32/win32_types.h"
