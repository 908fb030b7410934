# Each source folder holds module code (QtCore only, library qvcore) and windows
# (Qt Widgets, library qvui). Windows are the files named frm*/dlg*/Qt*/Ui*; the
# rest is module code. New files are picked up without editing any list.
function(qv_collect_sources dir core_var ui_var)
  file(GLOB _all CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
  set(_core "")
  set(_ui "")
  foreach(f IN LISTS _all)
    get_filename_component(n ${f} NAME)
    if(n MATCHES "^(frm|dlg|Qt|Ui)")
      list(APPEND _ui ${f})
    else()
      list(APPEND _core ${f})
    endif()
  endforeach()
  set(${core_var} ${_core} PARENT_SCOPE)
  set(${ui_var} ${_ui} PARENT_SCOPE)
endfunction()
