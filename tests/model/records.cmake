dorvane_add_test(tst_records SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_records.cpp LIBS dorvane_model)
if(TARGET dorvane_model_combos)
  dorvane_add_test(tst_combohelpers SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_combohelpers.cpp LIBS dorvane_model_combos)
endif()
