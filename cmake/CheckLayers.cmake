# Fails when a source file of one layer includes a header of a layer above it.
# The layers, lowest first: kit (platform), data, rules, assets, screen, shell.
# A file may include headers of its own layer and of the layers below it only.
#
#   cmake [-DSOURCE_DIR=<src folder>] [-DSTAMP=<file>] -P cmake/CheckLayers.cmake
#
# SOURCE_DIR defaults to src/ next to this script; STAMP, when given, is touched
# after a clean pass (the build uses it to run the check only when sources change).
set(layers kit data rules assets screen shell)
if(NOT SOURCE_DIR)
  get_filename_component(SOURCE_DIR "${CMAKE_CURRENT_LIST_DIR}/../src" ABSOLUTE)
endif()

set(faults "")
foreach(layer IN LISTS layers)
  list(FIND layers ${layer} level)
  file(GLOB_RECURSE files "${SOURCE_DIR}/${layer}/*.h" "${SOURCE_DIR}/${layer}/*.cpp")
  foreach(f IN LISTS files)
    file(STRINGS "${f}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]*)[\">].*$" "\\1" path "${line}")
      string(REGEX REPLACE "^(\\.\\./)+" "" path "${path}")
      string(REGEX MATCH "^[a-z_]+/" top "${path}")
      string(REPLACE "/" "" top "${top}")
      if(top STREQUAL "")
        continue()
      endif()
      list(FIND layers "${top}" target)
      if(target GREATER level)
        file(RELATIVE_PATH rel "${SOURCE_DIR}" "${f}")
        string(APPEND faults "  ${rel} (${layer}) includes ${path} (${top})\n")
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "Includes must point down (kit < data < rules < assets < screen < shell):\n${faults}")
endif()
if(STAMP)
  file(TOUCH "${STAMP}")
endif()
