# KaprelSurface's files lie in four floors, and each includes only files of
# its own floor or those below: the interface (4), the routines (3), the
# cores and the pixels in and out (2, which do not include each other), the
# geometry and the DIB utilities (1). Run as cmake -DSURFACE_DIR=<surface/> -P floors.cmake;
# it fails, naming each, for a file outside the floors or an include that
# points up or across.
set(floor_interface 4)
set(floor_routines 3)
set(floor_cores 2)
set(floor_pixels 2)
set(floor_geometry 1)
set(floor_dib 1)

file(GLOB_RECURSE files RELATIVE ${SURFACE_DIR} ${SURFACE_DIR}/*)
set(faults "")
foreach(file ${files})
  if(file STREQUAL "CMakeLists.txt")
    continue()
  endif()
  string(REGEX MATCH "^[^/]+/" folder "${file}")
  string(REPLACE "/" "" folder "${folder}")
  if(folder STREQUAL "" OR NOT DEFINED floor_${folder})
    list(APPEND faults "${file} lies on no floor")
    continue()
  endif()
  file(STRINGS ${SURFACE_DIR}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"surface/")
  foreach(line ${includes})
    string(REGEX REPLACE ".*\"surface/([^\"]*)\".*" "\\1" included "${line}")
    string(REGEX MATCH "^[^/]+/" to "${included}")
    string(REPLACE "/" "" to "${to}")
    if(to STREQUAL "" OR NOT DEFINED floor_${to})
      list(APPEND faults "${file} includes surface/${included}, which lies on no floor")
    elseif(floor_${to} GREATER floor_${folder})
      list(APPEND faults "${file} (floor ${floor_${folder}}) includes surface/${included} (floor ${floor_${to}})")
    elseif((folder STREQUAL "cores" AND to STREQUAL "pixels") OR (folder STREQUAL "pixels" AND to STREQUAL "cores"))
      list(APPEND faults "${file} includes surface/${included}: the cores and the pixels stand side by side")
    endif()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "Includes that break the floors:\n  ${text}")
endif()
