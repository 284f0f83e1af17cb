# Checks, saves, interrupt and proceed, releases and release lists.
target_sources(dorvane_erp PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/erpreplan.cpp ${CMAKE_CURRENT_LIST_DIR}/erpreplan.h
  ${CMAKE_CURRENT_LIST_DIR}/erprelease.cpp ${CMAKE_CURRENT_LIST_DIR}/erprelease.h
)
