# Exact IEEE doubles on every target: no x87 extended precision, no fused
# multiply-add. Several results (a truncation to 254, a column count of 11,
# blend values such as 243) depend on it.
add_compile_options(-ffp-contract=off -Wall -Wextra)
if(CMAKE_SYSTEM_PROCESSOR MATCHES "i[3-6]86" OR (CMAKE_SIZEOF_VOID_P EQUAL 4 AND NOT KAPREL_WASM))
  add_compile_options(-msse2 -mfpmath=sse)
endif()

if(KAPREL_WASM)
  # The C++ runtime for WebAssembly here has no exceptions, and nothing of
  # the playground's needs them.
  add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-fno-exceptions>)
endif()

if(WIN32)
  # The deliverables and the tests carry their own C and C++ runtime.
  add_link_options(-static -static-libgcc -static-libstdc++)
endif()

if(KAPREL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

if(KAPREL_FUZZ)
  # Coverage for libFuzzer in every target; the fuzz programs add the driver.
  # The host and the library declare the boundary each in its own types, so
  # a call across it is never "through the same function type".
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function
    -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# The same sources give the same bytes from any build folder: no build paths
# in the debugging information or file names, and on Windows no link time in
# the PE header. The build folder's mapping comes last, so that it wins for
# a folder inside the source tree.
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.
  -ffile-prefix-map=${CMAKE_BINARY_DIR}=build)
if(WIN32)
  add_link_options(-Wl,--no-insert-timestamp)
endif()
