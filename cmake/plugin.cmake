# kaprel_plugin(NAME VERSION_SCRIPT... SOURCES...): one deliverable, a module
# that compiles its own copy of host/ and exports REALPluginMain alone.
set(KAPREL_HOST_SOURCES
  ${PROJECT_SOURCE_DIR}/host/plugin_main.cpp
  ${PROJECT_SOURCE_DIR}/host/services.cpp)

# Nothing of C++'s own machinery crosses the host boundary, and nothing but
# REALPluginMain is seen from outside; for a library's own parts as well.
set(KAPREL_PLUGIN_COMPILE_OPTIONS -fno-exceptions -fno-rtti -fvisibility=hidden -fvisibility-inlines-hidden)

# What Windows shows as each library's copyright (as in LICENSE) and description.
set(KAPREL_COPYRIGHT "Copyright (c) 2026 The Kaprel developers")
set(KAPREL_DESCRIPTION_KaprelText "Shift-JIS-aware and byte-wise substring functions for REALbasic")
set(KAPREL_DESCRIPTION_KaprelSurface "Picture operations and the DblPoint class for REALbasic")
set(KAPREL_DESCRIPTION_KaprelMovie "QuickTime movie, track, media and controller operations for REALbasic")

function(kaprel_plugin name)
  if(KAPREL_WASM)
    # No modules to load in WASI: the library is linked into the playground,
    # its entry under a name of its own, which the Win32 subset's table of
    # linked modules gives as its REALPluginMain.
    add_library(${name} STATIC ${ARGN} ${KAPREL_HOST_SOURCES})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    target_compile_options(${name} PRIVATE ${KAPREL_PLUGIN_COMPILE_OPTIONS})
    target_compile_definitions(${name} PRIVATE KAPREL_BINDING=${name}
      KAPREL_LINKED_ENTRY=${name}_REALPluginMain)
    target_link_libraries(${name} PRIVATE KaprelWin32)
    return()
  endif()
  add_library(${name} MODULE ${ARGN} ${KAPREL_HOST_SOURCES})
  target_compile_definitions(${name} PRIVATE KAPREL_BINDING=${name})
  if(WIN32)
    set(KAPREL_LIBRARY_NAME ${name})
    # Which of the two builds a DLL is, where Windows shows its properties.
    math(EXPR bits "${CMAKE_SIZEOF_VOID_P} * 8")
    set(KAPREL_LIBRARY_DESCRIPTION "${KAPREL_DESCRIPTION_${name}} (${bits}-bit)")
    set(KAPREL_FILE_TYPE VFT_DLL)
    set(KAPREL_FILE_NAME ${name}.dll)
    configure_file(${PROJECT_SOURCE_DIR}/cmake/version.rc.in ${CMAKE_CURRENT_BINARY_DIR}/${name}_version.rc @ONLY)
    target_sources(${name} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${name}_version.rc)
  endif()
  set_target_properties(${name} PROPERTIES PREFIX "" OUTPUT_NAME ${name})
  if(WIN32)
    set_target_properties(${name} PROPERTIES SUFFIX ".dll")
  else()
    set_target_properties(${name} PROPERTIES SUFFIX ".so")
  endif()
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${KAPREL_PLUGIN_COMPILE_OPTIONS})
  if(WIN32)
    target_link_options(${name} PRIVATE -Wl,--exclude-all-symbols
      ${PROJECT_SOURCE_DIR}/cmake/plugin.def)
    target_link_libraries(${name} PRIVATE kernel32 user32 gdi32)
  else()
    target_link_options(${name} PRIVATE
      -Wl,--version-script=${PROJECT_SOURCE_DIR}/cmake/plugin.map)
    if(NOT KAPREL_FUZZ)
      # clang's sanitizer runtime lives in the program, not in the module.
      target_link_options(${name} PRIVATE -Wl,-z,defs)
    endif()
    target_link_libraries(${name} PRIVATE KaprelWin32)
  endif()
  if(KAPREL_DIST_DIR)
    add_custom_target(${name}_dist ALL
      COMMAND ${CMAKE_COMMAND} -E make_directory ${KAPREL_DIST_DIR}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:${name}> ${KAPREL_DIST_DIR}/
      DEPENDS ${name} VERBATIM)
  endif()
endfunction()
