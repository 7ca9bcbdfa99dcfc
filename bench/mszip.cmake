# The MSZIP block codec against zlib raw deflate and inflate at the same level.
find_package(ZLIB REQUIRED)
# The codec's own objects (kqcabinetformat, platform/CMakeLists.txt).
kq_add_benchmark(mszip_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/MszipBench.cpp
                 LIBS kqcabinetformat kqutil ZLIB::ZLIB)
