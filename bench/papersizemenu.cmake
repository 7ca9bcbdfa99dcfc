# Opening the paper size menu over every size of the page-size dictionary
# beside an unsorted popup menu of the same texts, the ratio printed.
if(TARGET kqgui)
  kq_add_benchmark(papersizemenu_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/PaperSizeMenuBench.cpp LIBS kqgui kqcore)
  kq_add_row_tables(papersizemenu_bench bench-pages)
else()
  message(STATUS "kqgui not found: papersizemenu_bench not built")
endif()
