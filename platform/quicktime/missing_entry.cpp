// A QuickTime.qts that lacks one of the three entries, for the binding's
// tests: KAPREL_QT_MISSING names the one left out (1 the first of the
// binding's order, 3 the dispatcher). The others resolve; the dispatcher,
// where present, answers 0 to everything, so a binding that took such a
// module would look bound.
#include <cstdint>

#ifdef _WIN32
#define KAPREL_QT_EXPORT
#else
#define KAPREL_QT_EXPORT __attribute__((visibility("default")))
#endif

extern "C" {

#if KAPREL_QT_MISSING != 1
KAPREL_QT_EXPORT intptr_t _CallComponentFunctionWithStorage(void) { return 0; }
#endif
#if KAPREL_QT_MISSING != 2
KAPREL_QT_EXPORT intptr_t _CallComponent(void) { return 0; }
#endif
#if KAPREL_QT_MISSING != 3
KAPREL_QT_EXPORT intptr_t theQuickTimeDispatcher(uint32_t, const intptr_t *, int32_t) { return 0; }
#endif

}  // extern "C"
