/* A DLL that breaks each rule of check-imports.sh once: a Vista function, a
 * thread made, an import its list leaves out and a list entry it does not
 * import, and a PE header that asks for Windows Vista. Built without a C
 * runtime, it imports exactly what it calls. */
#include <windows.h>

BOOL WINAPI FixtureEntry(HINSTANCE instance, DWORD reason, LPVOID reserved) {
    (void)instance;
    (void)reason;
    (void)reserved;
    return TRUE;
}

static DWORD WINAPI Nothing(LPVOID argument) { return argument != 0; }

__declspec(dllexport) void REALPluginMain(void *resolver) {
    if (resolver) return;
    if (GetTickCount64() == 0) CreateThread(0, 0, Nothing, 0, 0, 0);
    ReleaseDC(0, GetDC(0));
}
