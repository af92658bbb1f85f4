// Movies, movie players and folder items of the stand-in host, for tests.
#pragma once

namespace rbhost {}  // namespace rbhost
