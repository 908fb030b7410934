# How a path is written in a desktop entry.
#
# desktop_string(<var> <text>): a value of the entry's string type, whose
# backslashes are written doubled.
function(desktop_string out text)
  string(REPLACE "\\" "\\\\" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# desktop_exec_argument(<var> <path>): the path as one argument of an Exec
# line. A path free of reserved characters stands as it is; any other is put
# in double quotes with ", `, $ and \ escaped by a backslash. A percent sign is
# written doubled either way (a single one starts a field code), and the whole
# is then a string value (its backslashes doubled once more).
function(desktop_exec_argument out path)
  set(arg "${path}")
  # Blank, tab, newline and " ' \ > < ~ | & ; $ * ? # ( ) `
  if(arg MATCHES "[ \t\n\"'\\\\><~|&;$*?#()`]")
    string(REPLACE "\\" "\\\\" arg "${arg}")
    string(REPLACE "\"" "\\\"" arg "${arg}")
    string(REPLACE "`" "\\`" arg "${arg}")
    string(REPLACE "$" "\\$" arg "${arg}")
    set(arg "\"${arg}\"")
  endif()
  string(REPLACE "%" "%%" arg "${arg}")
  desktop_string(arg "${arg}")
  set(${out} "${arg}" PARENT_SCOPE)
endfunction()
