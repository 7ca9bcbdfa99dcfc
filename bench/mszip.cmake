# The MSZIP block codec against zlib raw deflate and inflate at the same level.
find_package(ZLIB REQUIRED)
kq_add_benchmark(mszip_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/MszipBench.cpp
                 ${PROJECT_SOURCE_DIR}/platform/src/CabinetFormat.cpp
                 LIBS kqutil ZLIB::ZLIB)
