dorvane_add_test(tst_combobox SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_combobox.cpp LIBS dorvane_afx)
