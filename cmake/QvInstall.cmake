# `make install` (cmake --install): the program folder (the executable, its
# HTTP module and what it reads beside it: Reference, InitialData, the help file) under
# <libdir>/quintavelo2, a command <bindir>/quintavelo2 that starts it, a
# desktop entry, the icon in the hicolor theme and the MIME type of recipe
# files (.qvr), so that desktop menus list the program and file managers open
# recipe files with it. `make uninstall` removes what the manifest lists.
include(GNUInstallDirs)

set(QV_INSTALL_PROGRAM_DIR ${CMAKE_INSTALL_LIBDIR}/quintavelo2)

install(TARGETS quintavelo RUNTIME DESTINATION ${QV_INSTALL_PROGRAM_DIR})
# The HTTP client's module, loaded from beside the program.
install(TARGETS qvnet LIBRARY DESTINATION ${QV_INSTALL_PROGRAM_DIR})
install(DIRECTORY ${QV_PROGRAM_DIR}/Reference ${QV_PROGRAM_DIR}/InitialData DESTINATION ${QV_INSTALL_PROGRAM_DIR})
install(FILES ${QV_PROGRAM_DIR}/Quintavelo2.qch DESTINATION ${QV_INSTALL_PROGRAM_DIR})
# The icon theme's pictures are the program's own window icon, at each size it is kept in.
file(GLOB _qv_program_icons CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/kit/artwork/program-Quintavelo-*.png)
foreach(_png IN LISTS _qv_program_icons)
  string(REGEX REPLACE "^.*-([0-9]+)\\.png$" "\\1" _n "${_png}")
  install(FILES ${_png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${_n}x${_n}/apps RENAME quintavelo2.png)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/data/desktop/quintavelo2-mime.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME quintavelo2.xml)

# What depends on the prefix given at install time (cmake --install --prefix):
# the command's link and the desktop entry's absolute command, so that the entry
# works whether or not <bindir> is on the desktop's search path. The command is
# quoted only when the path holds a character that the entry's rules reserve:
# launchers that split the line on blanks take quotes as part of the name.
set(QV_DESKTOP_TEMPLATE ${PROJECT_SOURCE_DIR}/data/desktop/quintavelo2.desktop.in)
install(CODE "
  set(_prefix \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
  set(_bin \"\${_prefix}/${CMAKE_INSTALL_BINDIR}\")
  file(MAKE_DIRECTORY \"\${_bin}\")
  file(CREATE_LINK \"../${QV_INSTALL_PROGRAM_DIR}/quintavelo\" \"\${_bin}/quintavelo2\" SYMBOLIC)
  message(STATUS \"Installing: \${_bin}/quintavelo2\")
  set(QV_EXEC \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/quintavelo2\")
  include(\"${PROJECT_SOURCE_DIR}/cmake/DesktopExec.cmake\")
  desktop_exec_argument(QV_EXEC_ARG \"\${QV_EXEC}\")
  desktop_string(QV_TRY_EXEC \"\${QV_EXEC}\")
  set(_desktop \"\${_prefix}/${CMAKE_INSTALL_DATADIR}/applications/quintavelo2.desktop\")
  configure_file(\"${QV_DESKTOP_TEMPLATE}\" \"\${_desktop}\" @ONLY)
  message(STATUS \"Installing: \${_desktop}\")
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${_bin}/quintavelo2\" \"\${_desktop}\")
  # The desktop's caches learn of the new entry, icon and file type (not when
  # staging into DESTDIR for a package, whose installer does this).
  if(\"\$ENV{DESTDIR}\" STREQUAL \"\")
    find_program(_mime update-mime-database)
    find_program(_apps update-desktop-database)
    find_program(_icons gtk-update-icon-cache)
    if(_mime)
      execute_process(COMMAND \"\${_mime}\" \"\${_prefix}/${CMAKE_INSTALL_DATADIR}/mime\")
    endif()
    if(_apps)
      execute_process(COMMAND \"\${_apps}\" \"\${_prefix}/${CMAKE_INSTALL_DATADIR}/applications\")
    endif()
    if(_icons)
      execute_process(COMMAND \"\${_icons}\" -q -f -t \"\${_prefix}/${CMAKE_INSTALL_DATADIR}/icons/hicolor\")
    endif()
  endif()
")
