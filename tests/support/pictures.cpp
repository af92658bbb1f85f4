// Test helpers for pictures; filled by the issue that needs them.
#include "tests/support/harness.h"
