# cmake -DDIR=<folder> -P CheckDeviceHeaders.cmake: fails, naming each place, when a source file below
# DIR includes a header of the device libraries (SDL2, SDL2_image, SDL2_ttf, OpenGL through epoxy,
# EGL, mpg123). The game reaches those devices only through the platform layer.
if(NOT DIR)
  message(FATAL_ERROR "CheckDeviceHeaders: DIR is not set")
endif()
file(GLOB_RECURSE sources ${DIR}/*.h ${DIR}/*.hpp ${DIR}/*.cpp ${DIR}/*.inl)
set(found "")
foreach(source ${sources})
  file(STRINGS ${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](SDL|SDL2/|epoxy/|GL/|GLES|EGL/|KHR/|mpg123)")
  foreach(line ${lines})
    string(STRIP "${line}" line)
    list(APPEND found "${source}: ${line}")
  endforeach()
endforeach()
if(found)
  list(JOIN found "\n  " places)
  message(FATAL_ERROR "A device library's header outside the platform layer:\n  ${places}")
endif()
