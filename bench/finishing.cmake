# The finishing UI's share of a finishing click: one staple choice on a
# multiple-finishing printer's data model with the finishing handler and
# without it, the ratio printed.
if(TARGET kqgui AND TARGET kqtestuirules)
  kq_add_benchmark(finishing_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/FinishingBench.cpp LIBS kqtestuirules kqgui kqcore)
else()
  message(STATUS "kqgui or the test support not found: finishing_bench not built")
endif()
