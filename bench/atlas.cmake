# The atlas's cost in a fresh process: the module opened and one search, the
# module opened and the zone of one point, each as orvel makes it at the
# region prompt or after typed coordinates; and both with the atlas open:
# cmake --build <dir> --target run-atlas-bench
add_executable(atlas_bench ${CMAKE_CURRENT_LIST_DIR}/atlas_bench.cpp)
target_include_directories(atlas_bench PRIVATE ${ORVEL_SOURCE_DIR}/src)
target_link_libraries(atlas_bench PRIVATE ${CMAKE_DL_LIBS})
add_custom_target(run-atlas-bench
  COMMAND atlas_bench $<TARGET_FILE:orvel_atlas> ${ORVEL_SOURCE_DIR}/data/atlas 300
  DEPENDS atlas_bench orvel_atlas
  USES_TERMINAL)
