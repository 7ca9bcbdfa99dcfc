# The special-pages list rebuilt with 250 page exceptions and 250 inserts
# beside filling the same list view with 500 rows of fixed texts, with the
# ratio printed: the list is rebuilt on every change of the special pages.
if(TARGET kqgui)
  kq_add_benchmark(specialpages_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/SpecialPagesBench.cpp LIBS kqgui kqcore)
  kq_add_row_tables(specialpages_bench bench-pages)
else()
  message(STATUS "kqgui not found: specialpages_bench not built")
endif()
