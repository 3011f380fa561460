# The transits of one chart: a year with the classic and the precise engine,
# a hundred years with the classic one, the Moon left out as by default:
# cmake --build <dir> --target transits_bench && <dir>/bench/transits_bench
add_executable(transits_bench ${CMAKE_CURRENT_LIST_DIR}/transits_bench.cpp)
target_link_libraries(transits_bench PRIVATE orvel_program benchmark::benchmark)
# The precise engine's module beside the bench, where the program looks for it.
add_dependencies(transits_bench orvel_sky)
add_custom_command(TARGET transits_bench POST_BUILD
                   COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:orvel_sky> $<TARGET_FILE_DIR:transits_bench>)
