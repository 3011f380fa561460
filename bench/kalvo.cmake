# kalvo against iconv on a generated 100 MB file: cmake --build <dir> --target run-kalvo-bench
add_executable(kalvo_bench ${CMAKE_CURRENT_LIST_DIR}/kalvo_bench.cpp)
add_custom_target(run-kalvo-bench
  COMMAND kalvo_bench $<TARGET_FILE:kalvo> 100
  DEPENDS kalvo_bench kalvo
  USES_TERMINAL)
