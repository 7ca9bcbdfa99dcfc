# The seeded queue's document sheet opened until its first page has painted,
# beside the population of its data model alone, the ratio printed.
# The seeded queue is the tests' (kqtestuirules, kqtestdevicerules,
# kqtestrows, kqtestmachine: tests/support/), checked with gtest.
if(TARGET kqgui AND TARGET kqtestuirules AND TARGET kqtestdevicerules)
  kq_add_benchmark(documentsheet_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/DocumentSheetBench.cpp
                   LIBS kqtestuirules kqtestdevicerules kqtestrows kqtestmachine kqgui kqcore GTest::gtest)
else()
  message(STATUS "kqgui or the test support not found: documentsheet_bench not built")
endif()
