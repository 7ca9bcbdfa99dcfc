# One fill of the named paper list with 400 papers and every column shown,
# beside filling the same list view with 400 rows of fixed texts, in one
# run, with the ratio printed.
if(TARGET kqgui)
  kq_add_benchmark(namedpaper_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/NamedPaperBench.cpp LIBS kqgui kqcore)
  kq_add_row_tables(namedpaper_bench bench-pages)
else()
  message(STATUS "kqgui not found: namedpaper_bench not built")
endif()
