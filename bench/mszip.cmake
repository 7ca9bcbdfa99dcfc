# MSZIP through CabCompressedBuffer against zlib raw deflate and inflate at the same level.
find_package(ZLIB REQUIRED)
kq_add_benchmark(mszip_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/MszipBench.cpp LIBS kqutil_objects ZLIB::ZLIB)
