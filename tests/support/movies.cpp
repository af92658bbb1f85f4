// Test helpers for movies; filled by the issue that needs them.
#include "tests/support/harness.h"
