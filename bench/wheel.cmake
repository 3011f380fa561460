# One complete still wheel drawn into the screen model (fixed screen,
# points, aspects, tables), beside the PNG encoding of the same screen:
# cmake --build <dir> --target wheel_bench && <dir>/bench/wheel_bench
add_executable(wheel_bench ${CMAKE_CURRENT_LIST_DIR}/wheel_bench.cpp)
target_link_libraries(wheel_bench PRIVATE orvel_program benchmark::benchmark)
