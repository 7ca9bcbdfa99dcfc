# Attribute bytes against libcups IPP encoding of the same attributes.
find_package(PkgConfig QUIET)
if(PKG_CONFIG_FOUND)
  pkg_check_modules(KQ_CUPS IMPORTED_TARGET cups)
endif()
if(TARGET PkgConfig::KQ_CUPS)
  kq_add_benchmark(attributebytes_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/AttributeBytesBench.cpp
                   LIBS kqutil PkgConfig::KQ_CUPS)
else()
  message(STATUS "libcups not found: attributebytes_bench not built")
endif()
