# Loading libkqcore (dlopen, a fresh process each time) against loading
# libcups; the program links neither.
find_library(KQ_LOAD_CUPS_LIBRARY NAMES cups)
if(TARGET kqcore AND KQ_LOAD_CUPS_LIBRARY)
  kq_add_benchmark(library_load_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/LibraryLoadBench.cpp LIBS ${CMAKE_DL_LIBS})
  target_compile_definitions(library_load_bench PRIVATE KQ_CORE_LIBRARY="$<TARGET_FILE:kqcore>")
  add_dependencies(library_load_bench kqcore)
else()
  message(STATUS "kqcore or libcups not found: library_load_bench not built")
endif()
