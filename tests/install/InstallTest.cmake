# `make install` into a fresh prefix, then `make uninstall`, as a user would:
#   cmake -DBUILD_DIR=<build> -DSOURCE_DIR=<source> -DLIBDIR=<lib folder name> -P InstallTest.cmake
# The prefix gets the command, the program folder with what it reads, a
# desktop entry that desktop-file-validate accepts and whose command exists,
# the icon, and the recipe file type the entry names; the uninstall takes it
# all away again.
set(_prefix "${BUILD_DIR}/install-test/prefix with blank")
file(REMOVE_RECURSE "${BUILD_DIR}/install-test")

function(fail what)
  message(FATAL_ERROR "install test: ${what}")
endfunction()

execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${_prefix}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  fail("cmake --install failed (${rc}): ${out}${err}")
endif()

set(_program "${_prefix}/${LIBDIR}/quintavelo2")
set(_desktop "${_prefix}/share/applications/quintavelo2.desktop")
set(_mime "${_prefix}/share/mime/packages/quintavelo2.xml")
foreach(_f "${_program}/quintavelo" "${_program}/libqvnet.so" "${_program}/Quintavelo2.qch" "${_program}/Reference/Quin.enc"
           "${_program}/InitialData/QVStyle.dat" "${_desktop}" "${_mime}"
           "${_prefix}/share/icons/hicolor/48x48/apps/quintavelo2.png"
           "${_prefix}/share/icons/hicolor/256x256/apps/quintavelo2.png")
  if(NOT EXISTS "${_f}")
    fail("${_f} was not installed")
  endif()
endforeach()
if(NOT IS_SYMLINK "${_prefix}/bin/quintavelo2")
  fail("the command ${_prefix}/bin/quintavelo2 is not a link to the program")
endif()
file(REAL_PATH "${_prefix}/bin/quintavelo2" _target)
file(REAL_PATH "${_program}/quintavelo" _exe)
if(NOT _target STREQUAL _exe)
  fail("the command leads to ${_target}, not to ${_exe}")
endif()

# The desktop entry: valid, its command the installed one, its file type the installed one.
find_program(_validate desktop-file-validate)
if(NOT _validate)
  fail("desktop-file-validate is missing (scripts/install-deps.sh installs it)")
endif()
execute_process(COMMAND "${_validate}" "${_desktop}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR out MATCHES "error" OR err MATCHES "error")
  fail("desktop-file-validate rejects the entry: ${out}${err}")
endif()
file(STRINGS "${_desktop}" _exec REGEX "^Exec=")
if(NOT _exec STREQUAL "Exec=\"${_prefix}/bin/quintavelo2\" %f")
  fail("the entry runs '${_exec}'")
endif()
file(STRINGS "${_desktop}" _types REGEX "^MimeType=")
file(READ "${_mime}" _mimeText)
if(NOT _types MATCHES "^MimeType=application/x-quintavelo-recipe[\\]?;$"
   OR NOT _mimeText MATCHES "type=\"application/x-quintavelo-recipe\""
   OR NOT _mimeText MATCHES "pattern=\"\\*\\.qvr\"")
  fail("the entry's file type (${_types}) and the installed MIME type do not match")
endif()
find_program(_update update-mime-database)
if(_update AND NOT EXISTS "${_prefix}/share/mime/application/x-quintavelo-recipe.xml")
  fail("the MIME database of the prefix does not know recipe files")
endif()

execute_process(COMMAND "${CMAKE_COMMAND}" -DMANIFEST=${BUILD_DIR}/install_manifest.txt "-DPREFIX=${_prefix}"
                        -P "${SOURCE_DIR}/cmake/Uninstall.cmake"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  fail("uninstall failed (${rc}): ${out}${err}")
endif()
foreach(_f "${_program}" "${_desktop}" "${_mime}" "${_prefix}/bin/quintavelo2"
           "${_prefix}/share/icons/hicolor/48x48/apps/quintavelo2.png")
  if(EXISTS "${_f}" OR IS_SYMLINK "${_f}")
    fail("${_f} is still there after the uninstall")
  endif()
endforeach()
file(REMOVE_RECURSE "${BUILD_DIR}/install-test")
message(STATUS "install test: passed")
