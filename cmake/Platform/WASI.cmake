# A WASI command: one module, no shared libraries.
include(Platform/Generic)
set(CMAKE_EXECUTABLE_SUFFIX .wasm)
