# One chart sheet written as the program writes it (the data filled from the
# chart state with the star file read, the page drawn by the sheet module,
# the document written), PDF and SVG; the first sheet of a run also opens
# the module and its fonts:
# cmake --build <dir> --target sheet_bench && <dir>/src/program/sheet_bench
# It stands beside orvel, where the program looks for its modules.
add_executable(sheet_bench ${CMAKE_CURRENT_LIST_DIR}/sheet_bench.cpp)
target_link_libraries(sheet_bench PRIVATE orvel_program benchmark::benchmark)
target_compile_definitions(sheet_bench PRIVATE ORVEL_STAR_CATALOGUE="${ORVEL_SOURCE_DIR}/data/DATA/0_z.dat")
set_target_properties(sheet_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/src/program)
add_dependencies(sheet_bench orvel_sheet)
