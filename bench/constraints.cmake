# One user option change resolved by the second-generation engine on a
# populated data model against libcups' PPD conflict resolution of the same
# options and rules; prints the ratio libcups / ours.
find_package(Cups)
# The model's test support (kqtestrows, tests/support/): the product facts
# and the second-generation engine of a populated model.
if(TARGET kqtestrows AND CUPS_FOUND)
  kq_add_benchmark(constraints_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/ConstraintsBench.cpp
                   LIBS kqtestrows kqcore Cups::Cups)
else()
  message(STATUS "kqcore, gtest or libcups not found: constraints_bench not built")
endif()
