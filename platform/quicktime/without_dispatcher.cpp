// A QuickTime.qts that lacks theQuickTimeDispatcher, for the binding's tests:
// the first two entries resolve, the third does not.
#include <cstdint>

#ifdef _WIN32
#define KAPREL_QT_EXPORT
#else
#define KAPREL_QT_EXPORT __attribute__((visibility("default")))
#endif

extern "C" {

KAPREL_QT_EXPORT intptr_t _CallComponent(void) { return 0; }
KAPREL_QT_EXPORT intptr_t _CallComponentFunctionWithStorage(void) { return 0; }

}  // extern "C"
