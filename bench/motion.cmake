# Headless motion runs with the real engine and houses: a week in day steps
# (2520 steps with the houses and their log lines) and a year in day steps:
# cmake --build <dir> --target motion_bench && <dir>/bench/motion_bench
add_executable(motion_bench ${CMAKE_CURRENT_LIST_DIR}/motion_bench.cpp)
target_link_libraries(motion_bench PRIVATE orvel_program benchmark::benchmark)
