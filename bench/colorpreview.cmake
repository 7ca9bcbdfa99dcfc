# The colour-adjustment preview's pixel transform beside copying the pixels.
kq_add_benchmark(colorpreview_bench SOURCES ColorPreviewBench.cpp LIBS kqgui)
