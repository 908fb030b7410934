# `make install` into a fresh prefix, then `make uninstall`, as a user would:
#   cmake -DBUILD_DIR=<build> -DSOURCE_DIR=<source> -DLIBDIR=<lib folder name> -P InstallTest.cmake
# The prefix gets the command, the program folder with what it reads, a
# desktop entry that desktop-file-validate accepts and whose command exists,
# the icon, and the recipe file type the entry names; a recipe file opened
# through the desktop starts the program with it; the uninstall takes it all
# away again. Done for a prefix with a blank and for a plain one.
set(_test "${BUILD_DIR}/install-test")
file(REMOVE_RECURSE "${_test}")

function(fail what)
  message(FATAL_ERROR "install test: ${what}")
endfunction()

# Waits up to five seconds for the file a launched command writes.
function(wait_for file)
  foreach(_i RANGE 50)
    if(EXISTS "${file}")
      return()
    endif()
    execute_process(COMMAND "${CMAKE_COMMAND}" -E sleep 0.1)
  endforeach()
endfunction()

# A recipe file opened the ways a file manager opens it: through gio, and
# through xdg-open on a desktop it does not know (its generic mode, which
# splits the entry's command line on blanks, so a prefix with a blank is out
# of its reach). The command is swapped for a script that writes down the
# arguments it was given, so that no window opens.
function(open_recipe_file prefix)
  set(_home "${_test}/home")
  file(REMOVE_RECURSE "${_home}")
  file(MAKE_DIRECTORY "${_home}/config" "${_home}/data")
  file(WRITE "${_home}/config/mimeapps.list"
       "[Default Applications]\napplication/x-quintavelo-recipe=quintavelo2.desktop\n")
  set(_recipe "${_home}/Dry Stout.qvr")
  file(WRITE "${_recipe}" "recipe")
  set(_args "${_home}/args.txt")
  file(REMOVE "${prefix}/bin/quintavelo2")
  file(WRITE "${prefix}/bin/quintavelo2" "#!/bin/sh\nprintf '%s\\n' \"$@\" > '${_args}.part' && mv '${_args}.part' '${_args}'\n")
  file(CHMOD "${prefix}/bin/quintavelo2" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                                     WORLD_READ WORLD_EXECUTE)
  set(_env "HOME=${_home}" "XDG_CONFIG_HOME=${_home}/config" "XDG_DATA_HOME=${_home}/data"
           "XDG_DATA_DIRS=${prefix}/share:/usr/share" "XDG_CONFIG_DIRS=${_home}/config")
  set(_openers "")
  find_program(_gio gio)
  if(_gio)
    list(APPEND _openers gio)
  endif()
  find_program(_xdg xdg-open)
  if(NOT prefix MATCHES " ")
    if(NOT _xdg)
      fail("xdg-open is missing (scripts/install-deps.sh installs it)")
    endif()
    list(APPEND _openers xdg-open)
  endif()
  foreach(_opener IN LISTS _openers)
    file(REMOVE "${_args}")
    if(_opener STREQUAL "gio")
      set(_command "${_gio}" open "${_recipe}")
    else()
      # A display is named but not used; no desktop is current: the generic mode.
      set(_command "${_xdg}" "${_recipe}")
      list(APPEND _env "DISPLAY=:99" "XDG_CURRENT_DESKTOP=X-Generic")
    endif()
    execute_process(COMMAND "${CMAKE_COMMAND}" -E env --unset=XDG_CURRENT_DESKTOP --unset=KDE_FULL_SESSION
                            --unset=GNOME_DESKTOP_SESSION_ID --unset=DBUS_SESSION_BUS_ADDRESS ${_env} ${_command}
                    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 30)
    wait_for("${_args}")
    if(NOT EXISTS "${_args}")
      fail("${_opener} did not start the program for a recipe file (${rc}): ${out}${err}")
    endif()
    file(READ "${_args}" _given)
    if(NOT _given STREQUAL "${_recipe}\n")
      fail("${_opener} gave the program '${_given}' instead of the recipe file")
    endif()
  endforeach()
endfunction()

# Installs into the prefix, checks what it holds and opens a recipe file
# with it, then uninstalls and checks that it is all gone. _exec_expected is
# the command as the entry must write it.
function(install_and_uninstall _prefix _exec_expected)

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
if(NOT _exec STREQUAL "Exec=${_exec_expected} %f")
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

open_recipe_file("${_prefix}")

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
endfunction()

# A prefix with a blank needs the command quoted; a plain one must not have it.
install_and_uninstall("${_test}/prefix with blank" "\"${_test}/prefix with blank/bin/quintavelo2\"")
install_and_uninstall("${_test}/prefix" "${_test}/prefix/bin/quintavelo2")
file(REMOVE_RECURSE "${_test}")
message(STATUS "install test: passed")
