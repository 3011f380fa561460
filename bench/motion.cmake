# Headless motion runs with the real engines and houses, classic and precise:
# a week in day steps (2520 steps with the houses and their log lines) and a
# year in day steps:
# cmake --build <dir> --target motion_bench && <dir>/bench/motion_bench
add_executable(motion_bench ${CMAKE_CURRENT_LIST_DIR}/motion_bench.cpp)
target_link_libraries(motion_bench PRIVATE orvel_program benchmark::benchmark)
# The precise engine's module beside the bench, where the program looks for it.
add_dependencies(motion_bench orvel_sky)
add_custom_command(TARGET motion_bench POST_BUILD
                   COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:orvel_sky> $<TARGET_FILE_DIR:motion_bench>)
