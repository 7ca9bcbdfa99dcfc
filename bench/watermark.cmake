# The three watermark picture writers on one A4 page beside plain libjpeg.
find_package(JPEG REQUIRED)
kq_add_benchmark(watermark_bench SOURCES WatermarkPictureBench.cpp LIBS kqutil_objects JPEG::JPEG)
