# orvel's start-up as a whole process beside swetest (two calls) and a small
# C++ program linked with libpng: bench/startup, or
# cmake --build <dir> --target run-startup-bench
find_package(PNG REQUIRED)
add_executable(startup_bench ${CMAKE_CURRENT_LIST_DIR}/startup_bench.cpp)
add_executable(startup_baseline ${CMAKE_CURRENT_LIST_DIR}/startup_baseline.cpp)
target_link_libraries(startup_baseline PRIVATE PNG::PNG)
add_custom_target(run-startup-bench
  COMMAND startup_bench $<TARGET_FILE:orvel> $<TARGET_FILE:startup_baseline>
          ${CMAKE_CURRENT_LIST_DIR}/answers 300
  DEPENDS startup_bench startup_baseline orvel
  USES_TERMINAL)
