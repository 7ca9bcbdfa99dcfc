# Support questions answered with the capabilities manager's support cache
# ("ours") against the same questions walking the contexts without it
# ("peer"), at context depths 0 to 4; and the fallback walk over 1 to 5
# components (no peer).
kq_add_benchmark(capabilities_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/CapabilitiesBench.cpp LIBS kqcore)
