# The device rule families handed over to an engine, per row, and a thread's
# first use of the static context sets. No peer: the figures are the baseline.
if(TARGET kqcore)
  kq_add_benchmark(devicerules_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/DeviceRulesBench.cpp
                   ${PROJECT_SOURCE_DIR}/tests/support/DeviceRuleTestSupport.cpp LIBS kqcore)
  target_compile_definitions(devicerules_bench PRIVATE KQ_DEVICE_RULES_DIR="${PROJECT_SOURCE_DIR}/deviceinterface/rules")
endif()
