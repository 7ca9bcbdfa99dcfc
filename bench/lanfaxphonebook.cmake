# A personal phonebook of 1001 entries loaded and shown by the phonebook
# page (the source applied, as after the user's pause in typing) beside the
# phonebook library's load alone, with the ratio printed.
if(TARGET kqgui)
  kq_add_benchmark(lanfaxphonebook_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/LanFaxPhonebookBench.cpp LIBS kqgui kqcore)
  kq_add_row_tables(lanfaxphonebook_bench bench-pages)
else()
  message(STATUS "kqgui not found: lanfaxphonebook_bench not built")
endif()
