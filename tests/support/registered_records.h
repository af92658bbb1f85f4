// The records a library handed the host at registration, read byte by byte
// at the host's offsets for this build's address size and held against what
// the host took from them.
#pragma once

#include <vector>

#include "platform/rbhost/rbhost.h"

namespace kt {

// For each class, extension and global method of `log` (the registration
// calls, while the library is loaded): every field as the host took it,
// each list it addresses element by element, every zero word 0.
void ExpectRecordsAsRegistered(const std::vector<rbhost::Call> &log, int version);

}  // namespace kt
