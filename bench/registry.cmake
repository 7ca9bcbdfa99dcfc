# The registry store against SQLite used directly.
find_package(SQLite3 REQUIRED)
kq_add_benchmark(registry_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/RegistryBench.cpp LIBS kqplatform SQLite::SQLite3)
