// Placeholder until the issue that needs these services.
#include "platform/rbhost/internal.h"

namespace rbhost {

void AddMemoryBlockServices() {}

}  // namespace rbhost
