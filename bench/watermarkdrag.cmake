# One drag step of the watermark editor's preview beside the generator's
# preview drawing of the same text watermark.
kq_add_benchmark(watermarkdrag_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/WatermarkDragBench.cpp LIBS kqgui kqutil)
