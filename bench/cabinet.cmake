# A cabinet of many files in one folder extracted by CCabFileMpt against
# cabextract extracting the same cabinet.
kq_add_benchmark(cabinet_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/CabinetExtractBench.cpp LIBS kqutil)
