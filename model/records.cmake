# Records, lists and code tables of the data model.
target_sources(dorvane_model PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/activityrecord.cpp
  ${CMAKE_CURRENT_LIST_DIR}/activityrecord.h
  ${CMAKE_CURRENT_LIST_DIR}/codetables.cpp
  ${CMAKE_CURRENT_LIST_DIR}/codetables.h
  ${CMAKE_CURRENT_LIST_DIR}/configurationrecord.cpp
  ${CMAKE_CURRENT_LIST_DIR}/configurationrecord.h
  ${CMAKE_CURRENT_LIST_DIR}/employeerecord.cpp
  ${CMAKE_CURRENT_LIST_DIR}/employeerecord.h
  ${CMAKE_CURRENT_LIST_DIR}/orderrecord.cpp
  ${CMAKE_CURRENT_LIST_DIR}/orderrecord.h
  ${CMAKE_CURRENT_LIST_DIR}/pairlists.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pairlists.h
  ${CMAKE_CURRENT_LIST_DIR}/plannedactivityrecord.cpp
  ${CMAKE_CURRENT_LIST_DIR}/plannedactivityrecord.h
  ${CMAKE_CURRENT_LIST_DIR}/recordlist.h
  ${CMAKE_CURRENT_LIST_DIR}/selection_records.cpp
  ${CMAKE_CURRENT_LIST_DIR}/servicecenterrecord.cpp
  ${CMAKE_CURRENT_LIST_DIR}/servicecenterrecord.h
  ${CMAKE_CURRENT_LIST_DIR}/textrecord.h
)

# The combo boxes of record codes; kept apart so that the model itself
# stays free of Qt.
if(TARGET dorvane_afx)
  add_library(dorvane_model_combos STATIC
    ${CMAKE_CURRENT_LIST_DIR}/combohelpers.cpp
    ${CMAKE_CURRENT_LIST_DIR}/combohelpers.h
  )
  target_link_libraries(dorvane_model_combos PUBLIC dorvane_model dorvane_afx)
endif()
