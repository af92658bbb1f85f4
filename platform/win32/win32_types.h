// Win32's basic types, with the widths Windows gives them.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(KAPREL_WIN32_BUILD)
// Default visibility exports the function even from a build that hides its other symbols; C
// linkage keeps its name unmangled.
#define KAPREL_WIN32_API extern "C" __attribute__((visibility("default")))
#else
#define KAPREL_WIN32_API extern "C"
#endif

#define WINAPI
#define CALLBACK
#define APIENTRY

typedef int BOOL;
typedef unsigned char BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
// A plain long is 64 bits on 64-bit Unix systems, so fixed-width types hold LONG and DWORD at 32.
typedef int32_t LONG;
typedef uint32_t UINT;
typedef int INT;
typedef void *LPVOID;
typedef const void *LPCVOID;
typedef char CHAR;
typedef char *LPSTR;
typedef const char *LPCSTR;
typedef uintptr_t SIZE_T;
typedef intptr_t INT_PTR;
typedef uintptr_t UINT_PTR;
typedef intptr_t LONG_PTR;

#ifndef TRUE
#define TRUE 1
#define FALSE 0
#endif
#ifndef MAX_PATH
#define MAX_PATH 260
#endif

// Each name gets a struct of its own, so handles are distinct pointer types and an HDC passed as
// an HWND fails to compile.
#define KAPREL_DECLARE_HANDLE(name) \
    struct name##__ { int unused; };  \
    typedef struct name##__ *name

typedef void *HANDLE;
KAPREL_DECLARE_HANDLE(HINSTANCE);
typedef HINSTANCE HMODULE;
KAPREL_DECLARE_HANDLE(HWND);
KAPREL_DECLARE_HANDLE(HDC);
typedef void *HGDIOBJ;
KAPREL_DECLARE_HANDLE(HBITMAP);
KAPREL_DECLARE_HANDLE(HPALETTE);
typedef void *HGLOBAL;

typedef intptr_t (*FARPROC)(void);
