# Attribute bytes against libcups IPP encoding of the same attributes, named
# by the features' keywords (kqcore's dictionary).
find_library(KQ_CUPS_LIBRARY NAMES cups)
find_path(KQ_CUPS_INCLUDE_DIR NAMES cups/ipp.h)
if(KQ_CUPS_LIBRARY AND KQ_CUPS_INCLUDE_DIR)
  kq_add_benchmark(attributebytes_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/AttributeBytesBench.cpp
                   LIBS kqutil kqcore ${KQ_CUPS_LIBRARY})
  target_include_directories(attributebytes_bench SYSTEM PRIVATE ${KQ_CUPS_INCLUDE_DIR})
else()
  message(STATUS "libcups not found: attributebytes_bench not built")
endif()
