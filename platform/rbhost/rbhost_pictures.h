// Pictures and memory blocks of the stand-in host, for tests.
#pragma once

namespace rbhost {}  // namespace rbhost
