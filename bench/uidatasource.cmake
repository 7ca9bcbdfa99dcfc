# The data model of a seeded queue populated with the UI data source and
# without it, in one run, with the ratio printed: every settings edit pays it.
if(TARGET kqgui)
  kq_add_benchmark(uidatasource_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/UIDataSourceBench.cpp LIBS kqgui kqcore)
else()
  message(STATUS "kqgui not found: uidatasource_bench not built")
endif()
