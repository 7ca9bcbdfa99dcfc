# A seeded queue of each device rule family populated through its device
# interface, the rows handed over to an engine alone, per row, and a thread's
# first use of the static context sets. No peer: the figures are the baseline.
# The rule test support and the seeded machine it shares with the tests
# (kqtestdevicerules, kqtestmachine: tests/support/) check with gtest.
if(TARGET kqtestdevicerules)
  kq_add_benchmark(devicerules_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/DeviceRulesBench.cpp
                   LIBS kqtestdevicerules kqtestmachine kqcore GTest::gtest)
else()
  message(STATUS "kqcore or gtest not found: devicerules_bench not built")
endif()
