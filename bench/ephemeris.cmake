# One full chart (both engine passes, the time conversion and both house
# systems), timed beside
# Debian's libswe (package libswe-dev; Moshier ephemeris, no files) for the
# same bodies and moments.
find_library(ORVEL_SWE_LIBRARY swe)
find_path(ORVEL_SWE_INCLUDE swephexp.h)
if(NOT ORVEL_SWE_LIBRARY OR NOT ORVEL_SWE_INCLUDE)
  message(WARNING "ephemeris_bench needs libswe-dev (swephexp.h, libswe); not built")
  return()
endif()
add_executable(ephemeris_bench ${CMAKE_CURRENT_LIST_DIR}/ephemeris_bench.cpp)
target_include_directories(ephemeris_bench PRIVATE ${ORVEL_SWE_INCLUDE})
target_link_libraries(ephemeris_bench PRIVATE orvel_program benchmark::benchmark ${ORVEL_SWE_LIBRARY})
# The precise engine's module beside the bench, where the program looks for it.
add_dependencies(ephemeris_bench orvel_sky)
add_custom_command(TARGET ephemeris_bench POST_BUILD
                   COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:orvel_sky> $<TARGET_FILE_DIR:ephemeris_bench>)
