# The picture writers' row coding beside libtiff's PackBits and plain libjpeg.
find_package(TIFF REQUIRED)
find_package(JPEG REQUIRED)
kq_add_benchmark(pcl_bench SOURCES PclCompressionBench.cpp LIBS kqutil_objects TIFF::TIFF JPEG::JPEG)
