# Checks, saves and releases of the gateway against the real ERP server on a
# demo database.
if(TARGET dorvane_erp AND TARGET dorvane_erpadmin)
  dorvane_add_test(tst_erpchecks_endtoend SOURCES tst_erpchecks_endtoend.cpp erptest.h
    LIBS dorvane_erp dorvane_erpadmin dorvane_testfixtures)
endif()
