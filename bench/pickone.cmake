# One combo-box choice on a page of forty pick-one molecules beside the same
# SetValue on the data model alone, in one run, with the ratio printed.
if(TARGET kqgui)
  kq_add_benchmark(pickone_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/PickOneBench.cpp LIBS kqgui kqcore)
  kq_add_row_tables(pickone_bench bench-pages)
else()
  message(STATUS "kqgui not found: pickone_bench not built")
endif()
