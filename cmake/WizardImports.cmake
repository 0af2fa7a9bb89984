# Writes the linker's list of the symbols the program exports: those the wizard module takes from
# it, read from the module's undefined symbols (the rest of them, Qt's and the C library's, are
# not the program's and the linker passes them over). Run as a script:
#   cmake -DNM=nm -DMODULE=kestrix-wizard.so -DLIST=out.list -P WizardImports.cmake
# The list is rewritten only when it changes, so that an unchanged module relinks nothing.
execute_process(COMMAND ${NM} -D --undefined-only ${MODULE}
                OUTPUT_VARIABLE undefined RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${NM} could not list the symbols of ${MODULE}")
endif()
# Each line: the kind of symbol, then its name (with the version it asks for), which ends the line.
string(REGEX MATCHALL "[^ \n]+\n" lines "${undefined}")
set(names)
foreach(line ${lines})
  string(STRIP "${line}" name)
  string(REGEX REPLACE "@.*" "" name "${name}")
  list(APPEND names "${name}")
endforeach()
list(REMOVE_DUPLICATES names)
list(SORT names)
# Each name ends with a semicolon in the list, which in CMake separates a list's items: the
# character is put in from its code, into the text alone.
string(ASCII 59 semicolon)
set(content "{\n")
foreach(name ${names})
  string(APPEND content "  ${name}${semicolon}\n")
endforeach()
string(APPEND content "};\n")
if(EXISTS ${LIST})
  file(READ ${LIST} previous)
  if(previous STREQUAL content)
    return()
  endif()
endif()
file(WRITE ${LIST} "${content}")
