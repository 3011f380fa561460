# orvel --import of 10,000 AAF records into a fresh archive and --export of
# those 10,000 charts as AAF, CSV and JSON, each run as the whole program:
# cmake --build <dir> --target run-exchange-bench
add_executable(exchange_bench ${CMAKE_CURRENT_LIST_DIR}/exchange_bench.cpp)
add_custom_target(run-exchange-bench
  COMMAND exchange_bench $<TARGET_FILE:orvel> ${ORVEL_SOURCE_DIR}/data/DATA/0_z.dat 5
  DEPENDS exchange_bench orvel orvel_archive
  USES_TERMINAL)
