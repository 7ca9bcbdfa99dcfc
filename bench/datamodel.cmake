# One data model for a seeded queue: creation with population, and one
# setting change with its notifications. No peer: the figures are the
# baseline.
if(TARGET kqcore)
  kq_add_benchmark(datamodel_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/DataModelBench.cpp LIBS kqcore)
else()
  message(STATUS "kqcore not found: datamodel_bench not built")
endif()
