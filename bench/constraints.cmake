# One user option change resolved by the second-generation engine on a
# populated data model against libcups' PPD conflict resolution of the same
# options and rules; prints the ratio libcups / ours.
find_package(Cups)
if(TARGET kqcore AND CUPS_FOUND)
  kq_add_benchmark(constraints_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/ConstraintsBench.cpp
                   ${PROJECT_SOURCE_DIR}/tests/support/RowReader.cpp LIBS kqcore Cups::Cups)
else()
  message(STATUS "kqcore or libcups not found: constraints_bench not built")
endif()
