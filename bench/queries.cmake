# The board's query road through the gateway against the ERP server, beside
# a direct SQLite read of the same rows. Built, never run by the tests.
if(TARGET dorvane_erp AND TARGET dorvane_erpadmin)
  add_executable(bench_queries ${CMAKE_CURRENT_LIST_DIR}/bench_queries.cpp)
  target_link_libraries(bench_queries PRIVATE dorvane_erp dorvane_erpadmin SQLite::SQLite3)
endif()
