# The UI rule handlers' share of a settings edit: population of a test data
# model and one change of "sides", with the UI manager's data sources and
# without them, the ratios printed.
if(TARGET kqgui AND TARGET kqtestuirules)
  kq_add_benchmark(uirules_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/UIRuleHandlersBench.cpp LIBS kqtestuirules kqgui kqcore)
else()
  message(STATUS "kqgui or the test support not found: uirules_bench not built")
endif()
