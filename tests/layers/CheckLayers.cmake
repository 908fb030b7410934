# Fails when a source file includes a header of a folder above its own.
# The folders of src/, top down; folders on one line are side by side and may
# not include each other. A folder that is in no layer fails too, so a new
# folder is placed before it is used.
#   cmake -DSOURCE_DIR=<src> -P CheckLayers.cmake
set(QV_LAYERS
  "shell"
  "library"
  "inventory"
  "calculators;batchlog"
  "recipe"
  "styles"
  "preferences"
  "services"
  "kit"
  "common;net"
  "platform")

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "SOURCE_DIR not given")
endif()

# The rank of each folder: 0 for the lowest layer.
list(LENGTH QV_LAYERS _count)
set(_rank 0)
math(EXPR _last "${_count} - 1")
foreach(_i RANGE ${_last})
  math(EXPR _j "${_last} - ${_i}")
  list(GET QV_LAYERS ${_j} _layer)
  string(REPLACE ";" "," _layer "${_layer}")
  string(REPLACE "," ";" _folders "${_layer}")
  foreach(_f IN LISTS _folders)
    set(_rank_${_f} ${_rank})
  endforeach()
  math(EXPR _rank "${_rank} + 1")
endforeach()

set(_faults "")
file(GLOB _dirs LIST_DIRECTORIES true "${SOURCE_DIR}/*")
foreach(_dir IN LISTS _dirs)
  if(NOT IS_DIRECTORY "${_dir}")
    continue()
  endif()
  get_filename_component(_from "${_dir}" NAME)
  if(NOT DEFINED _rank_${_from})
    list(APPEND _faults "folder ${_from} is in no layer")
    continue()
  endif()
  file(GLOB_RECURSE _files "${_dir}/*.h" "${_dir}/*.cpp")
  foreach(_file IN LISTS _files)
    file(STRINGS "${_file}" _includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"[A-Za-z0-9_]+/")
    foreach(_line IN LISTS _includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]+\"([A-Za-z0-9_]+)/.*" "\\1" _to "${_line}")
      if(_to STREQUAL _from)
        continue()
      endif()
      file(RELATIVE_PATH _rel "${SOURCE_DIR}" "${_file}")
      if(NOT DEFINED _rank_${_to})
        list(APPEND _faults "${_rel}: includes ${_to}/, a folder in no layer")
      elseif(NOT _rank_${_to} LESS _rank_${_from})
        list(APPEND _faults "${_rel}: ${_from}/ includes ${_to}/, which is not below it")
      endif()
    endforeach()
  endforeach()
endforeach()

if(_faults)
  list(LENGTH _faults _n)
  string(REPLACE ";" "\n  " _text "${_faults}")
  message(FATAL_ERROR "${_n} include(s) against the layer order:\n  ${_text}")
endif()
message(STATUS "Every include runs down the layers")
