# A seeded queue of each device rule family populated through its device
# interface, the rows handed over to an engine alone, per row, and a thread's
# first use of the static context sets. No peer: the figures are the baseline.
# The rule test support it shares with the tests checks with gtest.
find_package(GTest)
if(TARGET kqcore AND GTest_FOUND)
  kq_add_benchmark(devicerules_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/DeviceRulesBench.cpp
                   ${PROJECT_SOURCE_DIR}/tests/support/DeviceRuleTestSupport.cpp
                   ${PROJECT_SOURCE_DIR}/tests/support/DefinitionText.cpp
                   ${PROJECT_SOURCE_DIR}/tests/support/RowReader.cpp
                   ${PROJECT_SOURCE_DIR}/tests/support/TestSupport.cpp LIBS kqcore GTest::gtest)
  target_compile_definitions(devicerules_bench PRIVATE KQ_DEVICE_RULES_DIR="${PROJECT_SOURCE_DIR}/deviceinterface/rules"
                             KQ_DEVICE_RULE_END_TO_END="${KQ_ROW_OUTPUT_DIR}/deviceinterface/DeviceRuleEndToEnd.tsv"
                             # The seeded queue's machine support (TestSupport.cpp) names the fuzz inputs too.
                             KQ_FUZZ_CORPUS_DIR="${PROJECT_SOURCE_DIR}/tests/fuzz/corpus")
else()
  message(STATUS "kqcore or gtest not found: devicerules_bench not built")
endif()
