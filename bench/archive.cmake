# What the chart archive adds to a chart: the module opened and one chart
# stored in a fresh process (as orvel does at a chart's listing), one chart
# stored with the module already open, and the ways of keeping the chart in
# the one file beside the log an earlier orvel kept:
# cmake --build <dir> --target run-archive-bench
add_executable(archive_bench ${CMAKE_CURRENT_LIST_DIR}/archive_bench.cpp)
target_include_directories(archive_bench PRIVATE ${ORVEL_SOURCE_DIR}/src)
find_package(SQLite3 REQUIRED)
target_link_libraries(archive_bench PRIVATE ${CMAKE_DL_LIBS} SQLite::SQLite3)
add_custom_target(run-archive-bench
  COMMAND archive_bench $<TARGET_FILE:orvel_archive> 300
  DEPENDS archive_bench orvel_archive
  USES_TERMINAL)
