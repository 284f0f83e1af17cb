# Checks, saves, releases and release lists against the scripted ERP.
if(TARGET dorvane_erp)
  dorvane_add_test(tst_erpreplan SOURCES tst_erpreplan.cpp erptest.h LIBS dorvane_erp dorvane_testfixtures)
  dorvane_add_test(tst_erprelease SOURCES tst_erprelease.cpp erptest.h LIBS dorvane_erp dorvane_testfixtures)
endif()
