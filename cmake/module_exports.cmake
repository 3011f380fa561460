# Writes the dynamic list of orvel: the symbols its modules take from it,
# read from the modules' undefined symbols (nm -D), so that the program
# exports those and nothing else.
#   cmake -DNM=<nm> -DOUT=<list> -DMODULES=<module>:<module> -P module_exports.cmake
set(names "")
string(REPLACE ":" ";" modules "${MODULES}")
foreach(module IN LISTS modules)
  execute_process(COMMAND ${NM} -D --undefined-only --format=posix ${module}
                  OUTPUT_VARIABLE symbols RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${NM} could not read ${module}")
  endif()
  string(REPLACE "\n" ";" lines "${symbols}")
  foreach(line IN LISTS lines)
    # "name U" or "name w"; a versioned name (name@GLIBC_2.2.5) comes from a
    # system library, not from orvel.
    if(line MATCHES "^([^ @]+) [Uw]")
      list(APPEND names "${CMAKE_MATCH_1}")
    endif()
  endforeach()
endforeach()
list(REMOVE_DUPLICATES names)
list(SORT names)
set(text "{\n")
foreach(name IN LISTS names)
  string(APPEND text "  ${name};\n")
endforeach()
string(APPEND text "};\n")
# Rewritten only when it changes, so that orvel is linked again only then.
if(EXISTS ${OUT})
  file(READ ${OUT} old)
endif()
if(NOT "${old}" STREQUAL "${text}")
  file(WRITE ${OUT} "${text}")
endif()
